#pragma once

#include "features/marketing/ui/lead_form_options.h"

#include <QString>

#include <optional>
#include <vector>

struct MarketingWorkspaceState;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The field pieces the lead form and the Quick Add sheet are both built from, so the two look and read alike.

// A 46 px line edit with the lead icon in the brand colour at its start.
QLineEdit* leadIconEdit(const QString& icon);
// A several-line text box with the same leading icon.
QPlainTextEdit* leadIconTextBox(const QString& icon);
// A drop-down of choices, their keys as item data, with selected shown.
QComboBox* leadChoiceBox(const std::vector<LeadChoice>& choices, const QString& selected);
// The labels again, in the language in force.
void relabelLeadChoices(QComboBox* box, const std::vector<LeadChoice>& choices);
// The campaign drop-down: the default entry (no id) first, then the workspace's campaigns; chosen stays shown
// while it is still offered, else the default.
QComboBox* leadCampaignBox();
void fillLeadCampaigns(QComboBox* box, const MarketingWorkspaceState& state, std::optional<qint64>& chosen,
                       const QString& defaultLabel);
// The campaign of an entry; none for the default.
std::optional<qint64> leadCampaignAt(const QComboBox* box, int index);
