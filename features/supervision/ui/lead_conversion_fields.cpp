/*
 * Builds the shared controls of a lead conversion form and ties the confirm button to the
 * controller's submitting state. The caller gets plain pointers to widgets created on its sheet,
 * fills in the priorities and texts, and later reads the campaign back through
 * chosenLeadCampaign().
 */
#include "features/supervision/ui/lead_conversion_fields.h"

#include "features/supervision/state/users_outreach_controller.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "shell/ui/form_field.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

LeadConversionFields addLeadConversionFields(QWidget* sheet, QVBoxLayout* column, const QList<Campaign>& campaigns,
                                             const std::shared_ptr<UsersOutreachController>& controller) {
    LeadConversionFields fields;
    if (!campaigns.isEmpty()) {
        fields.campaign = new QComboBox(sheet);
        fields.campaign->setObjectName(QStringLiteral("OutreachCampaignMenu"));
        // The id travels as item data, so the choice is read back without relying on names or
        // positions.
        for (const Campaign& campaign : campaigns) fields.campaign->addItem(campaign.name, QVariant::fromValue(campaign.id));
        fields.campaignField = new FormField(fields.campaign, sheet);
        column->addWidget(fields.campaignField);
    }
    fields.priority = new QComboBox(sheet);
    fields.priority->setObjectName(QStringLiteral("OutreachPriorityMenu"));
    fields.priorityField = new FormField(fields.priority, sheet);
    column->addWidget(fields.priorityField);
    column->addSpacing(6);
    fields.confirm = outreachSheetButton(kBrandBlue, sheet);
    column->addWidget(fields.confirm);
    // The sheet keeps the controller alive, so the raw pointer outlives this connection.
    UsersOutreachController* source = controller.get();
    QPushButton* confirm = fields.confirm;
    auto syncButton = [source, confirm] { confirm->setEnabled(!source->state().isSubmitting); };
    // With sheet as the context object the connection ends when the sheet is destroyed.
    QObject::connect(source, &UsersOutreachController::stateChanged, sheet, syncButton);
    // The signal only reports later changes, so a submission already running has to be picked up
    // here.
    syncButton();
    return fields;
}

// Without the index test, a menu with nothing chosen would yield id 0 as if it were a campaign.
std::optional<qint64> chosenLeadCampaign(const QComboBox* campaign) {
    if (!campaign || campaign->currentIndex() < 0) return std::nullopt;
    return campaign->currentData().toLongLong();
}
