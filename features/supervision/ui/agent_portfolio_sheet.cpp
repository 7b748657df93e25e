/*
 * Shows one agent's portfolio in a drill-down frame: a contact card, four figures and a list of
 * recent visits. The constructor builds the empty widgets, startLoad() asks the controller for the
 * agent, and showOwnState() turns the resulting state into either a message or the content. fill()
 * writes a portfolio into the widgets and keeps it in m_shown, which the WhatsApp button, the
 * comparison with newer states and the language change all read. Until a first portfolio arrives,
 * m_shown is empty and the button does nothing.
 */
#include "features/supervision/ui/agent_portfolio_sheet.h"

#include "shell/home/shell_sheets.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/page.h"
#include "shell/ui/whatsapp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Makes a label whose style sheet also clears background and border, so it blends into the card it
// sits on. A later setStyleSheet() on the label replaces all of this, colour included.
QLabel* agentSheetLabel(QWidget* parent, int size, int weight, const char* color) {
    auto* label = new QLabel(parent);
    label->setFont(appFont(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(QLatin1String(color)));
    return label;
}

}  // namespace

// The id goes to the frame as text and is also kept as a number, which startLoad() needs.
AgentPortfolioSheet::AgentPortfolioSheet(qint64 agentId, QString title, QWidget* anchor, QWidget* parent)
    : DrilldownSheetFrame(std::move(title), DrilldownDimension::agent, QString::number(agentId), anchor, parent),
      m_agentId(agentId) {
    setObjectName(QStringLiteral("AgentPortfolioSheet"));
    m_skeletonRows = 4;
    setHeaderBadge(QStringLiteral("badge"));
    // Given as a function and not as finished text, so tr2() is evaluated whenever the function is
    // called.
    setSubtitle(
        [] { return tr2("Agent Field Portfolio & Live Field Logs", "محفظة الوكيل الميدانية والأنشطة والتحويلات"); });

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("AgentPortfolioContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 16, 20, 24);
    layout->setSpacing(16);

    auto* contact = new QWidget(column);
    contact->setObjectName(QStringLiteral("AgentContactCard"));
    contact->setAttribute(Qt::WA_StyledBackground, true);
    contact->setStyleSheet(QStringLiteral("#AgentContactCard { background: #F4F7FB; border-radius: 14px; }"));
    auto* contactRow = new QHBoxLayout(contact);
    contactRow->setContentsMargins(16, 12, 12, 12);
    auto* phoneIcon = new QLabel(contact);
    phoneIcon->setPixmap(shellIconPixmap(QStringLiteral("phone"), 20, QColor(0x00, 0x88, 0xFE)));
    contactRow->addWidget(phoneIcon);
    m_phone = agentSheetLabel(contact, 14, 700, "#1A1C1E");
    m_phone->setObjectName(QStringLiteral("AgentPhone"));
    contactRow->addWidget(m_phone, 1);
    m_whatsApp = new QPushButton(contact);
    m_whatsApp->setObjectName(QStringLiteral("AgentWhatsApp"));
    m_whatsApp->setStyleSheet(
        QStringLiteral("QPushButton { background: #25D366; color: white; border: none;"
                       " border-radius: 10px; padding: 8px 18px; font-weight: 700; }"));
    // The number and the name are taken from m_shown at click time, so the button follows the
    // latest portfolio without being connected again.
    connect(m_whatsApp, &QPushButton::clicked, this, [this] {
        if (m_shown) openWhatsApp(m_shown->agentPhone, whatsAppGreeting(*m_shown));
    });
    contactRow->addWidget(m_whatsApp);
    layout->addWidget(contact);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(10);
    // Four captions are fixed in fill(), so this count, the loop there and its two arrays must
    // change together.
    for (int i = 0; i < 4; ++i) {
        auto* figure = agentSheetLabel(column, 12, 700, "#1A1C1E");
        figure->setObjectName(QStringLiteral("AgentFigure"));
        figure->setAlignment(Qt::AlignCenter);
        // fill() writes HTML into these labels; naming the format outright spares Qt from guessing
        // it.
        figure->setTextFormat(Qt::RichText);
        figure->setMinimumHeight(76);
        // Replaces the sheet set by agentSheetLabel(). Its grey colours the caption, while the
        // number gets a darker colour from the HTML in fill().
        figure->setStyleSheet(
            QStringLiteral("#AgentFigure { background: white; border: 1px solid #E3E6EA;"
                           " border-radius: 14px; color: #5F6368; }"));
        figures->addWidget(figure, 1);
        m_figures.push_back(figure);
    }
    layout->addLayout(figures);

    m_visitsHeading = agentSheetLabel(column, 15, 800, "#1A1C1E");
    layout->addWidget(m_visitsHeading);
    m_noVisits = agentSheetLabel(column, 13, 400, "#8A8D91");
    m_noVisits->setObjectName(QStringLiteral("AgentNoVisits"));
    m_noVisits->setAlignment(Qt::AlignCenter);
    m_noVisits->setWordWrap(true);
    layout->addWidget(m_noVisits);
    // The cards have a layout of their own, so fill() can empty it without touching the heading or
    // the "no visits" line, and its count is the number of cards.
    m_visits = new QVBoxLayout;
    m_visits->setSpacing(10);
    layout->addLayout(m_visits);
    layout->addStretch(1);
    scroll->setWidget(column);
    setContent(scroll);

    bindRetranslate(this, [this] {
        m_whatsApp->setText(tr2("WhatsApp", "واتساب"));
        m_visitsHeading->setText(tr2("Recent Field Visits & Interactions", "أحدث الزيارات الميدانية المسجلة للوكيل"));
        m_noVisits->setText(tr2("No recent field activities logged.", "لا توجد زيارات مسجلة لهذا الوكيل مؤخراً."));
        // The figure captions are translated inside fill(), so a language change has to run it
        // again on the portfolio already shown.
        if (m_shown) fill(*m_shown);
        refresh();
    });
}

// Builds the opening message for the chat. It is Arabic whatever language the interface uses.
QString AgentPortfolioSheet::whatsAppGreeting(const AgentPortfolio& portfolio) {
    return QStringLiteral("مرحباً ") + portfolio.agentName +
           QStringLiteral("، نود متابعة أداء المحفظة التسويقية لليوم.");
}

void AgentPortfolioSheet::startLoad() { controller()->loadAgent(m_agentId); }

// An error takes precedence, even if the state still holds a portfolio.
void AgentPortfolioSheet::showOwnState(const SupervisorDrilldownState& state) {
    if (state.errorMessage) {
        showMessage(*state.errorMessage, true);
    } else if (!state.agentPortfolio) {
        // A refused load leaves no portfolio: say so instead of shimmering for ever.
        showMessage(tr2("Agent portfolio unavailable.", "ملف الوكيل غير متاح حالياً."), true);
    } else {
        // An equal portfolio is not filled in again, which avoids rebuilding the visit cards for a
        // state change that does not concern them.
        if (!m_shown || !(*m_shown == *state.agentPortfolio)) fill(*state.agentPortfolio);
        showContent();
    }
}

// Overwrites what an earlier portfolio left behind, so it can be called repeatedly. On a language
// change the argument is m_shown's own value.
void AgentPortfolioSheet::fill(const AgentPortfolio& portfolio) {
    m_shown = portfolio;
    m_phone->setText(ltr(portfolio.agentPhone));
    // Values and labels are paired by index and shown in this order: values[1], the won
    // conversions, goes with "Converted" in the second box.
    const qint64 values[] = {portfolio.totalAssignedLeads, portfolio.wonConversions, portfolio.doctorsCount,
                             portfolio.pharmaciesCount};
    const QString labels[] = {tr2("Total Leads", "إجمالي الأهداف"), tr2("Converted", "تحويلات ناجحة"),
                              tr2("Doctors", "أطباء"), tr2("Pharmacies", "صيدليات")};
    for (int i = 0; i < 4; ++i) {
        // Number and caption are escaped because the label reads its text as HTML.
        m_figures[static_cast<size_t>(i)]->setText(
            QStringLiteral("<div style='font-size:22px; font-weight:900; color:#1A1C1E'>%1</div><div>%2</div>")
                .arg(ltr(QString::number(values[i])).toHtmlEscaped(), labels[i].toHtmlEscaped()));
        // Keeps a plain version, such as "120", a line break and "Total Leads", for screen readers
        // and for figureTexts(), free of the markup.
        m_figures[static_cast<size_t>(i)]->setAccessibleName(QString::number(values[i]) + QLatin1Char('\n') +
                                                             labels[i]);
    }
    // takeAt(0) returns null once the layout is empty, which ends the loop. The layout item and
    // its card are separate objects and both have to go.
    while (QLayoutItem* item = m_visits->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    m_noVisits->setVisible(portfolio.recentActivities.empty());
    for (const AgentVisitRow& visit : portfolio.recentActivities) m_visits->addWidget(visitCard(visit));
}

// Returns a card without a parent; adding it to m_visits gives it one. The GPS badge and the notes
// are created just when the visit has them.
QWidget* AgentPortfolioSheet::visitCard(const AgentVisitRow& visit) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("AgentVisitCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QStringLiteral("#AgentVisitCard { background: white; border: 1px solid #E3E6EA;"
                       " border-radius: 14px; }"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* name = agentSheetLabel(card, 14, 700, "#1A1C1E");
    name->setObjectName(QStringLiteral("AgentVisitName"));
    name->setMinimumWidth(40);
    // With the Ignored policy a long name does not force the card wider; the label takes what room
    // the row leaves, down to 40 pixels.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The cut is measured with the label's own font, so it must come after the font is set. Names
    // wider than 420 pixels end in an ellipsis, and the tooltip keeps them whole.
    name->setText(name->fontMetrics().elidedText(visit.leadName, Qt::ElideRight, 420));
    name->setToolTip(visit.leadName);
    top->addWidget(name, 1);
    if (visit.isGpsVerified) {
        // A verified seal and "GPS", on a green tint.
        auto* badge = new QWidget(card);
        badge->setObjectName(QStringLiteral("AgentVisitGpsBadge"));
        badge->setAttribute(Qt::WA_StyledBackground, true);
        badge->setStyleSheet(QStringLiteral("#AgentVisitGpsBadge { background: rgba(22,198,12,0.12); border-radius: 8px; }"));
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(6, 2, 8, 2);
        badgeRow->setSpacing(4);
        auto* seal = new QLabel(badge);
        seal->setPixmap(leadIconPixmap(QStringLiteral("verified"), 14, QColor(0x16, 0xC6, 0x0C)));
        badgeRow->addWidget(seal);
        auto* gps = agentSheetLabel(badge, 10, 800, "#16C60C");
        gps->setObjectName(QStringLiteral("AgentVisitGps"));
        gps->setText(QStringLiteral("GPS"));
        badgeRow->addWidget(gps);
        top->addWidget(badge);
    }
    layout->addLayout(top);
    auto* when = agentSheetLabel(card, 12, 400, "#5F6368");
    when->setText(visit.visitType + QStringLiteral(" • ") + ltr(visit.scheduledDate));
    layout->addWidget(when);
    if (!visit.notes.isEmpty()) {
        auto* notes = agentSheetLabel(card, 12, 400, "#33475B");
        notes->setObjectName(QStringLiteral("AgentVisitNotes"));
        // Works on a copy of the label's font, so size and weight from agentSheetLabel() are kept
        // and italics are added.
        QFont italic = notes->font();
        italic.setItalic(true);
        notes->setFont(italic);
        notes->setWordWrap(true);
        notes->setText(visit.notes);
        notes->setStyleSheet(QStringLiteral("color: #33475B; background: #EAF5FF; border-radius: 8px; padding: 8px;"));
        layout->addWidget(notes);
    }
    return card;
}

// Gives number and caption of each figure in display order. Before the first fill() the strings
// are empty.
QStringList AgentPortfolioSheet::figureTexts() const {
    QStringList texts;
    for (const QLabel* figure : m_figures) texts << figure->accessibleName();
    return texts;
}

int AgentPortfolioSheet::visitCardCount() const { return m_visits->count(); }

// isHidden() reflects the flag that fill() sets on the label itself, so the answer does not depend
// on the sheet being on screen.
QString AgentPortfolioSheet::visitsEmptyText() const { return m_noVisits->isHidden() ? QString() : m_noVisits->text(); }

// The anchor is used twice: by the sheet's own frame and by the BottomSheet that opens over it.
BottomSheet* showAgentPortfolioSheet(QWidget* anchor, qint64 agentId, const QString& title) {
    return BottomSheet::open(anchor, new AgentPortfolioSheet(agentId, title, anchor),
                             {.fullHeight = true, .transparent = true});
}

// The agent's name becomes the sheet's title, and the returned frame is not passed on.
TRELLON_SHEET_OPENER(setAgentPortfolioOpener([](QWidget* anchor, qint64 agentId, const QString& agentName) {
    showAgentPortfolioSheet(anchor, agentId, agentName);
}));
