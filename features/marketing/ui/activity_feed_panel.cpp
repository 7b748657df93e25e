/*
 * Turns a list of activity entries into a column of cards, with a text box in their place when the
 * list is empty. setEntries stores the entries and rebuild makes every card afresh from them; a
 * change of language takes the same way. The panel opens nothing itself: clicks on a card leave as
 * discussionRequested or leadRequested, for the owner to act on.
 */
#include "features/marketing/ui/activity_feed_panel.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {
// Drawn pointing right; buildCard mirrors it for right-to-left layouts.
const char* const kForwardArrow = R"(<path d="M4 12h15.5"/><path d="M13.5 6l6 6-6 6"/>)";
const char* const kChat =
    R"(<path d="M20 15a2 2 0 0 1-2 2H8l-4 4V5a2 2 0 0 1 2-2h12a2 2 0 0 1 2 2z"/><path d="M8 8.5h8M8 12h5"/>)";
}  // namespace

ActivityFeedPanel::ActivityFeedPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActivityFeedPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The cards have a layout of their own, so rebuild can empty it completely without touching
    // the empty box that follows in the outer layout.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(4);
    layout->addLayout(m_cards);

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("NoActivitiesBox"));
    m_empty->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box, so that its border and fill do not spread to the label inside.
    m_empty->setStyleSheet(QStringLiteral("#NoActivitiesBox { border: 1px solid %1; border-radius: 16px; background: %2; }")
                               .arg(appTheme().colors.outlineVariant.name(), appTheme().colors.surface.name()));
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setContentsMargins(20, 28, 20, 28);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("NoActivitiesText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(appFont(13, 600));
    m_emptyText->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(appTheme().colors.onSurfaceVariant.name()));
    emptyLayout->addWidget(m_emptyText);
    layout->addWidget(m_empty);

    // The cards take their button texts and arrow direction when they are built, so a new language
    // needs a rebuild and not just a new text for the empty box.
    bindRetranslate(this, [this] {
        m_emptyText->setText(tr2("No recent field activities logged.", "لا توجد أنشطة مسجلة حديثاً."));
        rebuild();
    });
}

void ActivityFeedPanel::setEntries(std::vector<dashboard::ActivityEntry> entries) {
    m_entries = std::move(entries);
    rebuild();
}

// Reads the layout rather than the child widgets: cards that rebuild has taken out but Qt has not
// yet deleted are not listed.
QList<QWidget*> ActivityFeedPanel::cards() const {
    QList<QWidget*> list;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (QWidget* w = m_cards->itemAt(i)->widget()) list << w;
    }
    return list;
}

void ActivityFeedPanel::rebuild() {
    // takeAt gives null once the layout is empty, which ends the loop, and passes ownership of the
    // item to the caller, hence the delete. The card itself goes through deleteLater because
    // rebuild may run inside a click of one of its own buttons, when a slot of discussionRequested
    // or leadRequested calls setEntries.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (const auto& entry : m_entries) m_cards->addWidget(buildCard(entry));
    m_empty->setVisible(m_entries.empty());
}

// Builds one card from top to bottom: the lead with the date, the notes if there are some, then
// the two actions. Nothing in it is updated later; a changed entry gets a new card.
QWidget* ActivityFeedPanel::buildCard(const dashboard::ActivityEntry& entry) {
    const ColorScheme& colors = appTheme().colors;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 14, 12, 12);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* label = new ElidedLabel(1, content);
    label->setObjectName(QStringLiteral("ActivityLead"));
    label->setFont(appFont(14, 700));
    label->setColor(colors.onSurface);
    label->setText(entry.leadLabel);
    // The stretch gives the lead's label all the spare width, so a long name is shortened while
    // the date stays whole.
    top->addWidget(label, 1);
    auto* date = new QLabel(ltr(entry.record.scheduledDate), content);
    date->setObjectName(QStringLiteral("ActivityDate"));
    date->setFont(appFont(11));
    date->setStyleSheet(QStringLiteral("color: %1;").arg(colors.outline.name()));
    top->addWidget(date, 0, Qt::AlignVCenter);
    column->addLayout(top);

    // An entry without notes gets no label at all, so its card has no blank row.
    if (!entry.record.notes.isEmpty()) {
        auto* notes = new ElidedLabel(2, content);
        notes->setObjectName(QStringLiteral("ActivityNotes"));
        // The slant is decided by the text of each note and not by the interface language, so an
        // English note is italic in an Arabic interface as well.
        QFont italic = appFont(12);
        // Cairo has no Arabic italics: an Arabic note stays upright.
        italic.setItalic(!entry.record.notes.isRightToLeft());
        notes->setFont(italic);
        notes->setColor(colors.onSurfaceVariant);
        notes->setText(entry.record.notes);
        column->addWidget(notes);
    }

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* discuss = new QPushButton(tr2("Open Discussion", "فتح المناقشة والتوجيه"), content);
    discuss->setObjectName(QStringLiteral("OpenDiscussion"));
    discuss->setCursor(Qt::PointingHandCursor);
    discuss->setFont(appFont(12, 700));
    discuss->setIcon(strokeIcon(kChat, colors.primary, 16));
    discuss->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 10px;"
                                          " padding: 6px 12px; } QPushButton:hover { background: %3; }")
                               .arg(colors.primary.name(), styleSheetRgba(withOpacity(colors.primary, 0.08)),
                                    styleSheetRgba(withOpacity(colors.primary, 0.16))));
    // The entry is captured by copy. The reference points into m_entries, which setEntries
    // replaces, while the card and its connection live on until the deferred deletion.
    connect(discuss, &QPushButton::clicked, this, [this, entry] { emit discussionRequested(entry); });
    actions->addWidget(discuss);
    actions->addStretch(1);
    auto* open = new QToolButton(content);
    open->setObjectName(QStringLiteral("OpenLead"));
    nameIconButton(open, QStringLiteral("Open lead"), QStringLiteral("فتح العميل"));
    open->setAutoRaise(true);
    open->setCursor(Qt::PointingHandCursor);
    // The direction is read while the card is being built, so a later switch between left-to-right
    // and right-to-left shows only after a rebuild.
    QPixmap arrow = strokeIconPixmap(kForwardArrow, colors.primary, 20, 2.0);
    // The arrow points onwards, to the end edge, in both directions.
    if (layoutDirection() == Qt::RightToLeft) arrow = arrow.transformed(QTransform().scale(-1, 1));
    // Set after the mirroring, so both directions end up with the same pixel ratio.
    arrow.setDevicePixelRatio(2.0);
    open->setIcon(QIcon(arrow));
    open->setIconSize(QSize(20, 20));
    open->setFixedSize(36, 36);
    connect(open, &QToolButton::clicked, this, [this, id = entry.leadId] { emit leadRequested(id); });
    actions->addWidget(open);
    column->addLayout(actions);

    auto* card = new HoverCard(content);
    card->setObjectName(QStringLiteral("ActivityCard"));
    // Lets a card be matched with its activity without keeping a pointer to the entry.
    card->setProperty("activityId", entry.record.id);
    return card;
}
