#pragma once

#include "core/models/campaign.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class FormField;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class QWidget;
class UsersOutreachController;

// What every conversion of users into target leads asks: the campaign (only when campaigns are loaded), the
// priority class, and the confirming button, which is off while the controller submits.
struct LeadConversionFields {
    // Null when no campaign list was loaded, as is its field.
    QComboBox* campaign = nullptr;
    FormField* campaignField = nullptr;
    QComboBox* priority = nullptr;
    FormField* priorityField = nullptr;
    QPushButton* confirm = nullptr;
};

// Adds the fields and the button to column; the sheet fills the priority menu and sets the texts.
LeadConversionFields addLeadConversionFields(QWidget* sheet, QVBoxLayout* column, const QList<Campaign>& campaigns,
                                             const std::shared_ptr<UsersOutreachController>& controller);
// The chosen campaign's id; none without a campaign menu or choice.
std::optional<qint64> chosenLeadCampaign(const QComboBox* campaign);
