#include "features/marketing/ui/lead_field_blocks.h"

#include "core/theme/app_theme.h"
#include "features/marketing/state/marketing_workspace_state.h"
#include "features/marketing/ui/lead_icons.h"

#include <QAction>
#include "shell/ui/choice_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
constexpr int leadFieldHeight = 46;
}

QLineEdit* leadIconEdit(const QString& icon) {
    auto* edit = new QLineEdit;
    edit->addAction(leadIcon(icon, 20, appTheme().colors.primary), QLineEdit::LeadingPosition);
    edit->setMinimumHeight(leadFieldHeight);
    return edit;
}

QComboBox* leadChoiceBox(const std::vector<LeadChoice>& choices, const QString& selected) {
    auto* box = new QComboBox;
    box->setMinimumHeight(leadFieldHeight);
    for (const LeadChoice& choice : choices) box->addItem(choice.label(), QString::fromLatin1(choice.key));
    box->setCurrentIndex(box->findData(selected));
    return box;
}

void relabelLeadChoices(QComboBox* box, const std::vector<LeadChoice>& choices) {
    for (int i = 0; i < box->count() && i < static_cast<int>(choices.size()); ++i)
        box->setItemText(i, choices[static_cast<size_t>(i)].label());
}

QComboBox* leadCampaignBox() {
    auto* box = new QComboBox;
    box->setMinimumHeight(leadFieldHeight);
    return box;
}

void fillLeadCampaigns(QComboBox* box, const MarketingWorkspaceState& state, std::optional<qint64>& chosen,
                       const QString& defaultLabel) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(defaultLabel, QVariant());
    for (const Campaign& campaign : state.campaigns) box->addItem(campaign.name, QVariant::fromValue(campaign.id));
    showChosenId(box, chosen);
}

std::optional<qint64> leadCampaignAt(const QComboBox* box, int index) {
    const QVariant id = box->itemData(index);
    return id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
}
