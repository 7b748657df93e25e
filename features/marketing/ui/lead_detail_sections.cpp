// The body sections of the lead detail and their texts.
#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/month_goals_grid.h"
#include "features/marketing/ui/pipeline_stage.h"
#include "shell/router/app_router.h"
#include "shell/ui/card.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/value_ring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One row describes one contact button. The key ties everything together: it names the button
// object, selects the action on click, and is what retranslate() matches to find the row's two
// captions again.
struct ContactLook {
    const char* key;
    const char* icon;
    QColor color;
    const char* english;
    const char* arabic;
};

// Row order is button order along the line. Each key must also have a branch in the click handler
// of buildContactAction(): a row added here alone would get a button and a caption, but clicking
// it would do nothing.
const ContactLook kContacts[] = {
    {"call", "phone", QColor(0x21, 0x96, 0xF3), "Call", "اتصال"},
    {"whatsapp", "chat", QColor(0x25, 0xD3, 0x66), "WhatsApp", "WhatsApp"},
    {"map", "directions_car", QColor(0xFF, 0x98, 0x00), "Map", "مسار"},
    {"copy", "content_copy", QColor(0x9E, 0x9E, 0x9E), "Copy", "نسخ"},
};

// Leaves the text empty, since retranslate() sets it for both buttons made here. The hover shade
// is derived from the base colour, lighter(110) being 10% brighter, so a caller picks just one
// colour.
QPushButton* filledButton(const QString& icon, const QColor& color) {
    auto* button = new QPushButton(leadIcon(icon, 20, Qt::white), QString());
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(50);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
                                         " font-weight: 700; font-size: 14px; padding: 0 16px; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(color.name(), color.lighter(110).name()));
    return button;
}

}  // namespace

QWidget* LeadDetailScreen::buildContactRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Tight enough that the first view of a 720 px window ends below the visit button, not through it.
    layout->setContentsMargins(8, 4, 8, 0);
    // Equal stretch gives each contact the same share of the width, whatever the length of its
    // caption.
    for (const ContactLook& look : kContacts)
        layout->addWidget(buildContactAction(QString::fromLatin1(look.key), QString::fromLatin1(look.icon), look.color), 1);
    return row;
}

// Builds one round button with its caption below and records both under the key. contactButton()
// and retranslate() work from those two lists, so a button left out of them could not be looked up
// and would stay without a caption or accessible name.
QWidget* LeadDetailScreen::buildContactAction(const QString& key, const QString& icon, const QColor& color) {
    auto* action = new QWidget;
    auto* column = new QVBoxLayout(action);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* button = new QPushButton(leadIcon(icon, 24, color), QString());
    button->setObjectName(QStringLiteral("Contact_") + key);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(56, 56);
    button->setCursor(Qt::PointingHandCursor);
    // Each arg() call fills every occurrence of the lowest marker left, so one red, green and blue
    // serve all three colours: 0x21, 0x96, 0xF3 gives rgba(33,150,243,0.1) for the fill, with 0.3
    // for the border and 0.2 on hover. The 28 px radius is half the 56 px side, which makes the
    // button a circle.
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(%1,%2,%3,0.1); border: 1.5px solid "
                                         "rgba(%1,%2,%3,0.3); border-radius: 28px; }"
                                         "QPushButton:hover { background: rgba(%1,%2,%3,0.2); }")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setFont(appFont(12, 600));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(label);
    m_contacts.emplace_back(key, button);
    m_contactLabels.emplace_back(key, label);
    // The lead is read at click time, so a button built once serves whichever lead is on screen.
    // It is copied first because the actions take references: were m_lead replaced while one runs,
    // a reference into it would no longer hold the clicked lead's data. The key is captured by
    // value since the parameter ends with this call.
    connect(button, &QPushButton::clicked, this, [this, key] {
        if (!m_lead) return;
        const Lead lead = *m_lead;
        if (key == QLatin1String("call")) callLead(lead.phoneNumber);
        if (key == QLatin1String("whatsapp")) openWhatsApp(lead.phoneNumber, lead.phyName);
        if (key == QLatin1String("map")) openMap(lead);
        if (key == QLatin1String("copy")) copyContact(lead);
    });
    return action;
}

// Gives null for an unknown key, and for any key before buildContactRow() has filled the list.
QPushButton* LeadDetailScreen::contactButton(const QString& key) const {
    for (const auto& [name, button] : m_contacts)
        if (name == key) return button;
    return nullptr;
}

// Creates the labels and the ring without their lead data. The heading and the class chip get
// their text in retranslate(); the stage and the score are left empty here. Just the hint has its
// final text from the start.
QWidget* LeadDetailScreen::buildStageCard() {
    m_stageFrame = new QWidget;
    m_stageFrame->setObjectName(QStringLiteral("StageFrame"));
    m_stageFrame->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(m_stageFrame);
    row->setContentsMargins(18, 10, 18, 10);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_stageHeading = new QLabel;
    m_stageHeading->setStyleSheet(QStringLiteral("color: #757575;"));
    m_stageText = new QLabel;
    m_stageText->setObjectName(QStringLiteral("StageText"));
    m_stageText->setFont(appFont(24, 900));
    m_classChip = new QLabel;
    m_classChip->setObjectName(QStringLiteral("ClassChip"));
    // The hint is English in both languages, so it always leans.
    m_stageHint = new QLabel(QStringLiteral("Tap to update stage"));
    QFont hint = appFont(12);
    hint.setItalic(true);
    m_stageHint->setFont(hint);
    m_stageHint->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    column->addWidget(m_stageHeading);
    column->addWidget(m_stageText);
    // The chip and the hint share a line.
    auto* chipLine = new QHBoxLayout;
    chipLine->setSpacing(12);
    chipLine->addWidget(m_classChip, 0, Qt::AlignVCenter);
    chipLine->addWidget(m_stageHint, 1, Qt::AlignVCenter);
    column->addLayout(chipLine);
    row->addLayout(column, 1);
    // The score as a whole number inside a ring filled to score / 100.
    m_ring = new ValueRing(64, 6);
    // The ring doubles as the parent of a layout without margins, so the score label covers it
    // fully and its centred text sits in the middle of the ring.
    auto* ringLayout = new QVBoxLayout(m_ring);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_scoreText = new QLabel;
    m_scoreText->setObjectName(QStringLiteral("ScoreText"));
    m_scoreText->setAlignment(Qt::AlignCenter);
    m_scoreText->setFont(appFont(16, 800));
    ringLayout->addWidget(m_scoreText);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
    // Two widgets make up the card: m_stageFrame is the content and m_stageCard the HoverCard
    // around it, which carries the action that opens the stage sheet.
    auto* card = new HoverCard(m_stageFrame, [this] { openStageSheet(); }, HoverCard::Options{.margin = QMargins(16, 4, 16, 4)});
    card->setObjectName(QStringLiteral("StageCard"));
    m_stageCard = card;
    return card;
}

QWidget* LeadDetailScreen::buildButtonRow() {
    auto* row = new QWidget;
    // The row keeps the buttons' height whatever the list it rises in gives it.
    row->setMinimumHeight(66);
    auto* layout = new QHBoxLayout(row);
    // With the 50 px buttons these margins need 4 + 50 + 8 = 62 px, which the row's minimum of 66
    // covers.
    layout->setContentsMargins(16, 4, 16, 8);
    layout->setSpacing(12);
    m_logVisit = filledButton(QStringLiteral("add_location"), appTheme().colors.primary);
    m_logVisit->setObjectName(QStringLiteral("LogFieldVisit"));
    connect(m_logVisit, &QPushButton::clicked, this, [this] {
        if (!m_lead) return;
        // The visit route is given the facility name, or phyName when the lead has no facility
        // name.
        const QString name = m_lead->facilityName.isEmpty() ? m_lead->phyName : m_lead->facilityName;
        if (AppRouter* router = AppRouter::of(this))
            router->push(QStringLiteral("/marketing/visit/") + encodePathSegment(m_id), name);
    });
    m_deploy = filledButton(QStringLiteral("bolt"), QColor(0x16, 0xC6, 0x0C));
    m_deploy->setObjectName(QStringLiteral("DeployTenant"));
    // Unlike the visit button, this one takes nothing from the lead: the route needs only m_id,
    // the id this screen was opened with. Without a router above this widget the click does
    // nothing.
    connect(m_deploy, &QPushButton::clicked, this, [this] {
        if (AppRouter* router = AppRouter::of(this))
            router->push(QStringLiteral("/marketing/convert/") + encodePathSegment(m_id));
    });
    // Both buttons have the same stretch, so they split the row evenly, and if one is hidden the
    // other takes the full width.
    layout->addWidget(m_logVisit, 1);
    layout->addWidget(m_deploy, 1);
    return row;
}

// Returns the wrapper and not the card, because the wrapper's layout holds the 12 px side margins.
// The total's text comes from retranslate().
QWidget* LeadDetailScreen::buildGoalsCard() {
    auto* card = new Card;
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    m_goalsHeading = new QLabel;
    m_goalsHeading->setFont(appFont(15, 700));
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("GoalsTotal"));
    m_total->setStyleSheet(QStringLiteral("QLabel { background: #E3F2FD; color: #0088FE; border-radius: 8px;"
                                          " padding: 2px 8px; font-weight: 700; }"));
    // The heading takes all spare width, which pushes the total to the far end of the line.
    heading->addWidget(m_goalsHeading, 1);
    heading->addWidget(m_total);
    column->addLayout(heading);
    m_goals = new MonthGoalsGrid;
    column->addWidget(m_goals);
    auto* wrap = new QWidget;
    auto* outer = new QVBoxLayout(wrap);
    outer->setContentsMargins(12, 0, 12, 0);
    outer->addWidget(card);
    return wrap;
}

// The stored failure text is shown exactly as it was kept, so a language switch changes just the
// two built-in messages.
void LeadDetailScreen::retranslateErrorText() {
    // A lead missing from a list whose load failed shows that failure, never that no lead matches.
    m_errorText->setText(m_leadsFailed
                             ? m_loadFailure.value_or(tr2("The leads could not be loaded. Refresh (F5) to try again.",
                                                          "تعذر تحميل العملاء. حدّث الصفحة (F5) للمحاولة مجدداً."))
                             : tr2("No leads match your criteria.", "لا توجد أهداف تطابق معايير البحث."));
}

// Sets the texts that depend on the language, including two that mix in lead data: the class chip
// and the goals total. It uses the widgets of both the error page and the lead page without
// checking them, so both must be built before it runs. It copes with having no lead.
void LeadDetailScreen::retranslate() {
    m_errorTitle->setText(tr2("Error", "خطأ"));
    m_errorRefresh->setToolTip(tr2("Refresh (F5)", "تحديث (F5)"));
    m_errorRefresh->setAccessibleName(tr2("Refresh", "تحديث"));
    retranslateErrorText();
    // Captions are matched by key, not by position, so the lists need not keep the order of the
    // table.
    for (const auto& [key, label] : m_contactLabels) {
        for (const ContactLook& look : kContacts)
            if (key == QLatin1String(look.key)) label->setText(tr2(look.english, look.arabic));
    }
    // The round buttons show only their icon; the label under each names it.
    for (const auto& [key, button] : m_contacts) {
        for (const ContactLook& look : kContacts)
            if (key == QLatin1String(look.key)) button->setAccessibleName(tr2(look.english, look.arabic));
    }
    m_stageHeading->setText(tr2("Current Pipeline Stage", "مرحلة المسار الحالية"));
    // The stage key and the hint are Latin: a plain label would stand them at the left in Arabic, away from the
    // heading above them.
    const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter | (isArabic() ? Qt::AlignRight : Qt::AlignLeft);
    // Qt mirrors left and right alignment in a right-to-left layout. AlignAbsolute turns that off;
    // without it the AlignRight chosen for Arabic would end up at the left.
    m_stageText->setAlignment(start);
    m_stageHint->setAlignment(start);
    m_classChip->setText(tr2("Priority Class", "فئة الأولوية") + QLatin1Char(' ') +
                         (m_lead ? m_lead->classification : QString()));
    m_logVisit->setText(tr2("Log Field Visit", "تسجيل زيارة ميدانية"));
    m_deploy->setText(tr2("Deploy Tenant OS", "نشر بيئة النظام المستقلة"));
    m_goalsTitle->setText(tr2("OS Onboarding Goals", "أهداف التسجيل بالمنظومة"));
    m_goalsHeading->setText(tr2("Annual Volume Distribution", "توزيع الحصص السنوية"));
    // A targetTotal of 12 reads "Total Today: 12" in English; without a lead the number is 0.
    m_total->setText(tr2("Total Today", "إجمالي اليوم") + QStringLiteral(": ") +
                     QString::number(m_lead ? m_lead->targetTotal : 0));
    m_timelineTitle->setText(tr2("Interaction Timeline", "الجدول الزمني للتفاعلات"));
    // The empty-timeline label has no member of its own, so it is found by object name, and a
    // missing one is skipped. Entries of a timeline with activities are not touched here.
    if (m_lead && m_lead->activities.empty()) {
        if (auto* empty = m_timeline->findChild<QLabel*>(QStringLiteral("TimelineEmpty")))
            empty->setText(tr2("No CRM activities logged yet.", "لم يتم تسجيل أي نشاطات CRM بعد."));
    }
}
