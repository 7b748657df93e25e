#pragma once

#include <QtGlobal>

#include <optional>

class QComboBox;

// After a box's entries were refilled (a reload), shows the chosen id again, or, when the new entries no longer
// hold it, forgets the choice and shows the box's "no choice": its entry without data, else nothing at all.
// The form thereby sends the choice it shows and never an id the user cannot see.
//   fill(m_campaigns, state.campaigns);
//   showChosenId(m_campaigns, m_campaignId);
void showChosenId(QComboBox* box, std::optional<qint64>& chosen);
