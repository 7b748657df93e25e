/*
 * Builds the input fields for lead forms and keeps their contents current. Each builder returns a
 * new widget without a parent, so the caller has to place it in a layout or give it one.
 * Drop-downs carry their value as item data beside the visible label, which lets labels change
 * language without touching the selection. The campaign box starts empty: fillLeadCampaigns()
 * loads it from the workspace state, and leadCampaignAt() turns an entry back into an id.
 */
#include "features/marketing/ui/lead_field_blocks.h"

#include "core/theme/app_theme.h"
#include "features/marketing/state/marketing_workspace_state.h"
#include "features/marketing/ui/lead_icons.h"

#include <QAction>
#include "shell/ui/choice_box.h"
#include "shell/ui/pressable_access.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {
constexpr int leadFieldHeight = 46;
// Used for the pixmap as well as for the placement, so the icon and the space kept free for it
// stay in step.
constexpr int leadIconSize = 20;

// Keeps a text box's leading icon at its start edge, and the text clear of it, in either direction.
class LeadingIconPlacer : public QObject {
  public:
    // The text box is the parent, so the placer lives exactly as long as the box it watches. The
    // first place() sets the icon without waiting for an event.
    LeadingIconPlacer(QPlainTextEdit* edit, QLabel* icon) : QObject(edit), m_edit(edit), m_icon(icon) {
        edit->installEventFilter(this);
        place();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
            place();
        // The event is only observed; returning true would keep the text box from handling its own
        // resize.
        return false;
    }

  private:
    void place() {
        const bool rtl = m_edit->layoutDirection() == Qt::RightToLeft;
        const int inset = 12;
        // In a box 300 px wide the icon stands at x = 12 left to right, and at 300 - 12 - 20 = 268
        // right to left. The padding is 32 px on the same side.
        m_icon->move(rtl ? m_edit->width() - inset - leadIconSize : inset, 13);
        const QString side = rtl ? QStringLiteral("right") : QStringLiteral("left");
        const QString sheet = QStringLiteral("QPlainTextEdit { padding-%1: %2px; }").arg(side).arg(inset + leadIconSize);
        // Replaces the box's whole style sheet, so other rules set on it directly would be lost. A
        // plain resize gives the same sheet and skips the restyling.
        if (m_edit->styleSheet() != sheet) m_edit->setStyleSheet(sheet);
    }

    QPlainTextEdit* m_edit;
    QLabel* m_icon;
};
}  // namespace

QLineEdit* leadIconEdit(const QString& icon) {
    auto* edit = new QLineEdit;
    markDecorativeIcon(edit->addAction(leadIcon(icon, 20, appTheme().colors.primary), QLineEdit::LeadingPosition));
    edit->setMinimumHeight(leadFieldHeight);
    return edit;
}

QPlainTextEdit* leadIconTextBox(const QString& icon) {
    auto* edit = new QPlainTextEdit;
    auto* mark = new QLabel(edit);
    mark->setObjectName(QStringLiteral("LeadingIcon"));
    mark->setPixmap(leadIconPixmap(icon, leadIconSize, appTheme().colors.primary));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    new LeadingIconPlacer(edit, mark);
    return edit;
}

QComboBox* leadChoiceBox(const std::vector<LeadChoice>& choices, const QString& selected) {
    auto* box = new QComboBox;
    box->setMinimumHeight(leadFieldHeight);
    for (const LeadChoice& choice : choices) box->addItem(choice.label(), QString::fromLatin1(choice.key));
    // A key that is not among the choices gives index -1, and the box then shows no selection.
    box->setCurrentIndex(box->findData(selected));
    return box;
}

// Labels are matched by position, so the choices must come in the order the box was filled with.
// Keys and selection stay as they are.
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
    // Clearing and refilling would otherwise emit index changes, and a listener could take them
    // for a choice by the user. The block lasts until the function returns, so the final selection
    // is silent too.
    const QSignalBlocker block(box);
    box->clear();
    // The invalid QVariant marks the default entry, and leadCampaignAt() reads it as no campaign.
    box->addItem(defaultLabel, QVariant());
    QFont bold = box->font();
    bold.setBold(true);
    for (const Campaign& campaign : state.campaigns) {
        box->addItem(campaign.name, QVariant::fromValue(campaign.id));
        box->setItemData(box->count() - 1, bold, Qt::FontRole);
    }
    showChosenId(box, chosen);
}

std::optional<qint64> leadCampaignAt(const QComboBox* box, int index) {
    // An index outside the box, such as -1 when nothing is selected, also gives an invalid value
    // and so no campaign.
    const QVariant id = box->itemData(index);
    return id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
}
