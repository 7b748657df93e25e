/*
 * Builds the earnings page once and then only rewrites its texts, so no widget is recreated when
 * the data or the language changes. The constructor lays out the cards and hands clicks on to the
 * caller's actions. The fixed wording comes from retranslate(), which the constructor runs last,
 * while amounts, percentages and ledger records come from render(). Both write the greeting, and
 * they share the stored user name so that either can rebuild it.
 */
#include "features/distribution/ui/earnings_tab.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/payout_ledger_list.h"
#include "shell/ui/flow_layout.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/responsive_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace dashboard_look;

namespace {

// One accent per card, in the order of m_cards. The fourth colours just its amount, as that card
// has no icon and its rate line takes the theme's primary colour.
const QColor kCardColors[4] = {QColor(0x21, 0x96, 0xF3), QColor(0x4C, 0xAF, 0x50), QColor(0xFF, 0x98, 0x00),
                               QColor(0x69, 0xF0, 0xAE)};

QString rateText(double percent) { return shortestRealText(percent) + QStringLiteral("% Rate"); }

}  // namespace

EarningsTab::EarningsTab(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("EarningsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the viewport's width, so wrapping labels and the grid reflow instead of being
    // cut off where no horizontal bar could reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, dashboard_look::kFloatingRoom);
    layout->setSpacing(16);
    scroll->setWidget(page);

    QFrame* header = headerCard(QStringLiteral("EarningsHeader"));
    m_badge = label(QStringLiteral("PartnerBadge"), 11, 700);
    m_badge->setStyleSheet(QStringLiteral("background: rgba(105,240,174,0.18); color: #69F0AE; border-radius: 8px; "
                                          "padding: 3px 10px;"));
    header->layout()->addWidget(m_badge);
    // Without an alignment the vertical layout would stretch the badge, and with it the tinted
    // background, across the whole header. Leading follows the layout direction, so it sits at the
    // right in Arabic.
    static_cast<QVBoxLayout*>(header->layout())->setAlignment(m_badge, Qt::AlignLeading);
    m_greeting = label(QStringLiteral("Greeting"), 22, 800);
    m_greeting->setWordWrap(true);
    header->layout()->addWidget(m_greeting);
    m_summary = label(QStringLiteral("Summary"), 13, 500);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(QStringLiteral("color: #CBD5E1;"));
    header->layout()->addWidget(m_summary);
    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(buttons, 10);
    m_recruit = filledButton(QStringLiteral("RecruitButton"), QStringLiteral("person_add"), QColor(0x21, 0x96, 0xF3));
    m_onboard = filledButton(QStringLiteral("OnboardPartnerButton"), QStringLiteral("domain"), QColor(0x16, 0xC6, 0x0C));
    flow->addWidget(m_recruit);
    flow->addWidget(m_onboard);
    header->layout()->addWidget(buttons);
    // Any action may be left empty, and calling an empty std::function throws, so each handler
    // tests its own first. The balance and network cards below do the same.
    connect(m_recruit, &QPushButton::clicked, this, [this] { if (m_actions.recruit) m_actions.recruit(); });
    connect(m_onboard, &QPushButton::clicked, this, [this] { if (m_actions.onboardPartner) m_actions.onboardPartner(); });
    layout->addWidget(header);

    m_gridHost = new QWidget;
    m_gridHost->setObjectName(QStringLiteral("CommissionGrid"));
    // Four columns put the cards on a single row, two columns make it two by two.
    m_grid = new ResponsiveGrid(m_gridHost, {.breakpoint = 800, .wideColumns = 4, .wideRatio = 1.5,
                                             .narrowColumns = 2, .narrowRatio = 1.1, .spacing = 12});
    for (int i = 0; i < 4; ++i) {
        auto* content = new QWidget;
        auto* cardLayout = new QVBoxLayout(content);
        cardLayout->setContentsMargins(14, 12, 14, 12);
        cardLayout->setSpacing(4);
        CommissionCard& card = m_cards[i];
        card.title = label(QStringLiteral("CardTitle%1").arg(i), 13, 600, appTheme().colors.onSurfaceVariant);
        card.amount = label(QStringLiteral("CardAmount%1").arg(i), 20, 800, kCardColors[i]);
        card.amount->setMinimumWidth(0);
        card.rate = label(QStringLiteral("CardRate%1").arg(i), 12, 700, i == 3 ? appTheme().colors.primary : kCardColors[i]);
        // The three commission cards carry icon and rate on top and the amount over its title at
        // the bottom. The balance card starts with its title and ends with the rate label, which
        // there holds the withdrawal hint. The stretch between the two groups pushes them to the
        // card's top and bottom edges.
        if (i < 3) {
            auto* top = new QHBoxLayout;
            auto* icon = new QLabel;
            icon->setPixmap(distributionPixmap(QStringLiteral("monetization_on"), 22, kCardColors[i]));
            top->addWidget(icon);
            top->addStretch(1);
            top->addWidget(card.rate);
            cardLayout->addLayout(top);
            cardLayout->addStretch(1);
            cardLayout->addWidget(card.amount);
            cardLayout->addWidget(card.title);
        } else {
            cardLayout->addWidget(card.title);
            cardLayout->addStretch(1);
            cardLayout->addWidget(card.amount);
            cardLayout->addWidget(card.rate);
        }
        // Of the four cards, just the balance card gets a click handler, the one that asks for a
        // withdrawal.
        HoverCard* hover = i == 3 ? new HoverCard(content, [this] { if (m_actions.withdraw) m_actions.withdraw(); })
                                  : new HoverCard(content);
        hover->setObjectName(QStringLiteral("CommissionCard%1").arg(i));
        if (i == 3) m_balanceCard = hover;
        m_grid->addWidget(hover);
    }
    layout->addWidget(m_gridHost);

    auto* network = new QWidget;
    auto* networkLayout = new QHBoxLayout(network);
    networkLayout->setContentsMargins(16, 14, 16, 14);
    networkLayout->setSpacing(14);
    auto* treeIcon = new QLabel;
    treeIcon->setPixmap(distributionPixmap(QStringLiteral("account_tree"), 30, appTheme().colors.primary));
    networkLayout->addWidget(treeIcon);
    auto* networkText = new QVBoxLayout;
    m_networkTitle = label(QStringLiteral("NetworkTitle"), 15, 700);
    m_networkLine = label(QStringLiteral("NetworkLine"), 12, 500, appTheme().colors.onSurfaceVariant);
    m_networkLine->setWordWrap(true);
    networkText->addWidget(m_networkTitle);
    networkText->addWidget(m_networkLine);
    networkLayout->addLayout(networkText, 1);
    auto* arrow = new QLabel;
    // retranslate() finds the arrow by this name, as no member keeps it; a rename has to be made
    // in both places.
    arrow->setObjectName(QStringLiteral("NetworkArrow"));
    networkLayout->addWidget(arrow);
    auto* networkCard = new HoverCard(network, [this] { if (m_actions.openNetwork) m_actions.openNetwork(); });
    networkCard->setObjectName(QStringLiteral("NetworkCard"));
    layout->addWidget(networkCard);

    m_ledgerHeading = label(QStringLiteral("LedgerHeading"), 17, 700);
    layout->addWidget(m_ledgerHeading);
    m_ledgerEmpty = emptyText(QStringLiteral("LedgerEmpty"));
    layout->addWidget(m_ledgerEmpty);
    m_ledger = new PayoutLedgerList;
    // The ledger starts without records; the first render() fills it and chooses between the list
    // and the empty text.
    m_ledger->setRecords({});
    layout->addWidget(m_ledger);
    // Takes up the spare height, so that on a tall window the sections stay together at the top
    // instead of spreading out.
    layout->addStretch(1);
    // Has to stay last: it writes to labels from every section above and looks up the arrow, so
    // all of them must exist by then.
    retranslate();
}

// Can run again whenever the language changes. It leaves the amounts and the first three rates as
// render() last wrote them, and uses the stored name, which is still empty on the constructor's
// call.
void EarningsTab::retranslate() {
    m_badge->setText(tr2("Franchise Partner Node", "شريك امتياز تشغيلي"));
    m_greeting->setText(tr2("Welcome, ", "مرحباً، ") + m_userName);
    m_summary->setText(tr2("Summary of active system deployments and calculated network overrides.",
                           "ملخص أداء وعمليات المنظومة الميدانية النشطة والعمولات المقدرة."));
    m_recruit->setText(tr2("Recruit Downline Agent", "توظيف وكيل جديد"));
    m_onboard->setText(tr2("Onboard B2B Partner", "تسجيل شريك B2B"));
    m_cards[0].title->setText(tr2("SaaS Commission", "عمولة الاشتراكات"));
    m_cards[1].title->setText(tr2("B2B Supplier Comm", "عمولة التوريد"));
    m_cards[2].title->setText(tr2("POS Cashier Comm", "عمولة الصناديق"));
    m_cards[3].title->setText(tr2("Available Balance", "رصيد السحب المتاح"));
    // Fixed wording in the rate label of the balance card, which is why render() stops at the
    // third rate.
    m_cards[3].rate->setText(tr2("Tap to withdraw", "انقر لطلب سحب الأرباح"));
    // A Latin amount would otherwise stand at the left in Arabic, away from its title and under Quick Actions.
    for (CommissionCard& card : m_cards)
        card.amount->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (isArabic() ? Qt::AlignRight : Qt::AlignLeft));
    m_networkTitle->setText(tr2("My Onboarded Network", "إدارة شبكة المستشفيات"));
    m_networkLine->setText(tr2("Proxy access to all deployed hospitals & clinics.",
                               "الوصول بنظام التحكّم الكامل للعيادات وتأسيس الفروع."));
    // The pixmap isn't mirrored along with the layout, so the icon is chosen by language: the
    // arrow points left in Arabic and right otherwise, towards the end of the line.
    findChild<QLabel*>(QStringLiteral("NetworkArrow"))
        ->setPixmap(distributionPixmap(isArabic() ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward"), 22,
                                       appTheme().colors.onSurfaceVariant));
    m_ledgerHeading->setText(tr2("Withdrawal Ledger History", "سجل السحوبات والمطالبات"));
    m_ledgerEmpty->setText(tr2("No withdrawal records found.", "لا يوجد طلبات سحب سابقة."));
}

void EarningsTab::render(const DistributorDashboardState& state, const QString& userName) {
    // The name is kept because retranslate() needs it to rebuild the greeting without a state at
    // hand.
    if (userName != m_userName) {
        m_userName = userName;
        m_greeting->setText(tr2("Welcome, ", "مرحباً، ") + m_userName);
    }
    // The order must match m_cards and the titles set in retranslate(): subscriptions, supply,
    // cashier, then the balance. The three rates below follow the same order.
    const double amounts[4] = {state.saasComm, state.supComm, state.posComm, state.availableBalance};
    // The default agreement merely lets the rates be read without a null check. Its percentages
    // are not shown: with no agreement the loop passes 0.0 for each of the three cards.
    const DistributorAgreement agreement = state.agreement.value_or(DistributorAgreement{});
    const double rates[3] = {agreement.saasCommissionPercent, agreement.supplierCommissionPercent,
                             agreement.posCommissionPercent};
    for (int i = 0; i < 4; ++i) {
        // An amount of 1500 reads "1,500 YER" in both languages; ltr() is there for the Latin unit
        // beside digits on a page that may run right to left.
        m_cards[i].amount->setText(ltr(groupedAmountText(amounts[i]) + QStringLiteral(" YER")));
        if (i < 3) m_cards[i].rate->setText(ltr(rateText(state.agreement ? rates[i] : 0.0)));
    }
    m_ledger->setRecords(state.payoutsLedger);
    // Exactly one of the two is shown: the empty text for a ledger without records, the list
    // otherwise.
    m_ledgerEmpty->setVisible(state.payoutsLedger.isEmpty());
    m_ledger->setVisible(!state.payoutsLedger.isEmpty());
}

// Returns the text as displayed, unit included. The card runs from 0 to 3 in the order of m_cards,
// and the index isn't checked.
QString EarningsTab::cardAmountText(int card) const { return m_cards[card].amount->text(); }
QString EarningsTab::cardRateText(int card) const { return m_cards[card].rate->text(); }
