/*
 * Builds the overview page of the matrix: a hero card with action buttons, four figures and the
 * balance that can be withdrawn. The constructor creates the widgets once; afterwards show()
 * stores the matrix and the balance, hides or reveals the whole content, and hands over to
 * retranslate(). That method writes both the translated texts and the figures, so a language
 * change redraws everything from the stored data without a new show(). Clicks go out through the
 * callbacks in m_actions, and one left empty is skipped.
 */
#include "features/distribution/ui/matrix_overwatch_tab.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/matrix_rules.h"
#include "features/distribution/ui/matrix_tiles.h"
#include "shell/ui/flow_layout.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/responsive_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

MatrixOverwatchTab::MatrixOverwatchTab(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("MatrixOverwatchTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    m_content = new QWidget;
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(16, 16, 16, dashboard_look::kFloatingRoom);
    layout->setSpacing(16);
    scroll->setWidget(m_content);

    QFrame* hero = dashboard_look::headerCard(QStringLiteral("OverwatchHero"));
    // The cast is unchecked, so it depends on headerCard() giving its card a QVBoxLayout; with
    // another layout type the calls below would be undefined behaviour.
    auto* heroLayout = static_cast<QVBoxLayout*>(hero->layout());
    m_badge = dashboard_look::label(QStringLiteral("OverwatchBadge"), 11, 800, dashboard_look::kCyanAccent);
    m_heading = dashboard_look::label(QStringLiteral("OverwatchHeading"), 22, 800, Qt::white);
    m_heading->setWordWrap(true);
    m_line = dashboard_look::label(QStringLiteral("OverwatchLine"), 13, 500, QColor(255, 255, 255, 190));
    m_line->setWordWrap(true);
    heroLayout->addWidget(m_badge);
    heroLayout->addWidget(m_heading);
    heroLayout->addWidget(m_line);
    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(buttons, 12);
    flow->setContentsMargins(0, 8, 0, 0);
    m_recruit = dashboard_look::filledButton(QStringLiteral("HireSubDistributor"), QStringLiteral("person_add"));
    m_partner = dashboard_look::filledButton(QStringLiteral("OnboardPartner"), QStringLiteral("add_box"), dashboard_look::kGreen);
    m_dispatch = dashboard_look::filledButton(QStringLiteral("DispatchDirective"), QStringLiteral("campaign"), dashboard_look::kOrange);
    for (QPushButton* b : {m_recruit, m_partner, m_dispatch}) flow->addWidget(b);
    // Calling an empty std::function throws, so each handler tests its callback first.
    connect(m_recruit, &QPushButton::clicked, this, [this] { if (m_actions.recruit) m_actions.recruit(); });
    connect(m_partner, &QPushButton::clicked, this, [this] { if (m_actions.onboardPartner) m_actions.onboardPartner(); });
    connect(m_dispatch, &QPushButton::clicked, this, [this] { if (m_actions.dispatch) m_actions.dispatch(); });
    heroLayout->addWidget(buttons);
    layout->addWidget(hero);

    auto* gridHost = new QWidget;
    // Four tiles fill both arrangements without a gap: one row at four columns, two rows at two
    // columns.
    m_grid = new ResponsiveGrid(gridHost, {.breakpoint = 900, .wideColumns = 4, .wideRatio = 1.35, .narrowColumns = 2,
                                           .narrowRatio = 1.35, .spacing = 16});
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The position in this table becomes the index in m_tiles, and retranslate() fills the tiles
    // by that index. Reordering the rows without changing it there would put figures under the
    // wrong icon and colour.
    const std::pair<const char*, QColor> tiles[] = {{"monetization_on", appTheme().colors.primary},
                                                    {"payments", dashboard_look::kGreen},
                                                    {"domain", dashboard_look::kBlue},
                                                    {"medical_services", dashboard_look::kOrange}};
    // The count matches both the table above and the fixed size of m_tiles; a fifth tile needs all
    // three changed, as well as a text in retranslate().
    for (int i = 0; i < 4; ++i) {
        m_tiles[i] = new MatrixKpiTile(QString::fromLatin1(tiles[i].first), tiles[i].second, gridHost);
        m_grid->addWidget(m_tiles[i]);
    }
    layout->addWidget(gridHost);

    auto* wallet = new QWidget;
    auto* walletRow = new QHBoxLayout(wallet);
    walletRow->setContentsMargins(16, 16, 16, 16);
    auto* icon = new QLabel;
    icon->setPixmap(distributionPixmap(QStringLiteral("wallet"), 32, dashboard_look::kGreen));
    walletRow->addWidget(icon);
    auto* walletTexts = new QVBoxLayout;
    m_balanceLabel = dashboard_look::label(QStringLiteral("BalanceLabel"), 12, 600, appTheme().colors.onSurfaceVariant);
    m_balanceLabel->setWordWrap(true);
    m_balance = dashboard_look::label(QStringLiteral("BalanceValue"), 20, 800);
    walletTexts->addWidget(m_balanceLabel);
    walletTexts->addWidget(m_balance);
    walletRow->addLayout(walletTexts, 1);
    m_withdraw = dashboard_look::filledButton(QStringLiteral("Withdraw"), QStringLiteral("payments"), dashboard_look::kGreen);
    connect(m_withdraw, &QPushButton::clicked, this, [this] { if (m_actions.withdraw) m_actions.withdraw(); });
    walletRow->addWidget(m_withdraw);
    // The card's own callback and the button inside it run the same withdraw action, so a change
    // to one belongs in the other too.
    layout->addWidget(new HoverCard(wallet, [this] { if (m_actions.withdraw) m_actions.withdraw(); }));
    layout->addStretch(1);
    // Every label, button and tile must exist by now, because retranslate() writes to them without
    // testing the pointers.
    retranslate();
    // Starting with no matrix hides the content until the first real show().
    show(nullptr, 0);
}

// Keeps a shared reference to the matrix, which holds the data alive for later calls of
// retranslate(). A null matrix is allowed and hides the content; the balance is stored in that
// case too.
void MatrixOverwatchTab::show(std::shared_ptr<const SupervisorMatrix> matrix, double availableBalance) {
    m_matrix = std::move(matrix);
    m_balance_value = availableBalance;
    m_content->setVisible(m_matrix != nullptr);
    // The figures are written there together with the texts, so this call is what brings new data
    // onto the page.
    retranslate();
}

void MatrixOverwatchTab::retranslate() {
    m_badge->setText(QStringLiteral("REGIONAL OVERWATCH ENGINE"));
    m_heading->setText(tr2("Override Matrix Active", "مصفوفة الرقابة والأرباح الإشرافية"));
    m_line->setText(tr2("Tracking downline distributor performance and your override commissions.",
                        "تتبع أداء فريق المبيعات والأرباح التراكمية في شبكتك."));
    m_recruit->setText(tr2("HIRE SUB-DISTRIBUTOR", "توظيف وكيل إقليمي"));
    m_partner->setText(tr2("ONBOARD B2B PARTNER", "تسجيل شريك B2B"));
    m_dispatch->setText(tr2("DISPATCH DIRECTIVE", "إرسال توجيه فوري"));
    // Without a matrix an empty object stands in, so the readers below find no key and fall back
    // to zero: moneyKpi() returns 0 and plainKpi() returns "0". This also lets the constructor
    // call this method before there is data.
    const nlohmann::ordered_json kpis = m_matrix ? m_matrix->kpis : nlohmann::ordered_json::object();
    using namespace matrix_rules;
    // Amounts are read as numbers and then formatted with grouping and the currency. Text that
    // does not parse as a number therefore shows as a zero amount.
    m_tiles[0]->setTexts(moneyText(moneyKpi(kpis, "total_override_profit_yer")),
                         tr2("Your Override Profit", "إجمالي أرباحك الإشرافية"));
    m_tiles[1]->setTexts(moneyText(moneyKpi(kpis, "total_network_revenue_yer")),
                         tr2("Network Gross Revenue", "إيراد الشبكة العام"));
    // Counts skip the numeric reading, so a text from the server appears unchanged, for example
    // "40+" stays "40+".
    m_tiles[2]->setTexts(plainKpi(kpis, "total_clinics_hospitals"), tr2("Network Facilities", "إجمالي المنشآت"));
    m_tiles[3]->setTexts(plainKpi(kpis, "total_doctors_reached"), tr2("Doctors Reached", "أطباء الشبكة"));
    m_balanceLabel->setText(tr2("Available Withdrawal Balance", "الرصيد القابل للسحب الفوري"));
    // The tiles apply ltr() to their value while painting; a plain label draws what it is given,
    // so it is applied here.
    m_balance->setText(ltr(moneyText(m_balance_value)));
    m_withdraw->setText(tr2("WITHDRAW", "طلب سحب"));
}
