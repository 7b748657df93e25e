/*
 * Builds the supervisor's home page: four tabs fed by two controllers, one for the franchise
 * matrix and tree, the other for the distributor's balance and clinics. The constructor wires the
 * tabs' callbacks and the state signals, and the first show starts refreshAll(). A state change of
 * either controller runs render(), which hands the current states to the tabs, and then goes to
 * that controller's message watch. Actions in the tabs open sheets, dialogs and routes, or run
 * runManageAgent() and runToggleClinic(), which drop a second request for an id that is still
 * pending.
 */
#include "features/distribution/ui/supervisor_matrix_screen.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "features/distribution/state/commission_cut_cap.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/adjust_cut_dialog.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/downline_agent_model.h"
#include "features/distribution/ui/franchise_outcome.h"
#include "features/distribution/ui/matrix_analytics_tab.h"
#include "features/distribution/ui/matrix_downline_tab.h"
#include "features/distribution/ui/matrix_network_tab.h"
#include "features/distribution/ui/matrix_overwatch_tab.h"
#include "features/distribution/ui/matrix_rules.h"
#include "features/distribution/ui/partner_category_sheet.h"
#include "features/distribution/ui/recruit_agent_sheet.h"
#include "features/distribution/ui/withdrawal_dialog.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_sheets.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/icons.h"
#include "shell/ui/external_links.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"

#include <QPointer>
#include <QToolButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

SupervisorMatrixScreen::SupervisorMatrixScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("SupervisorMatrixScreen"));
    m_distributor = distributorEntry();
    m_franchise = franchiseEntry();
    holdWhileHiring(this, m_franchise);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The shell's frame for a home: the bar's menu opens the drawer, the quick actions float at the end edge.
    m_scaffold = new PageScaffold({.bell = false, .quickActions = true}, this);
    outer->addWidget(m_scaffold);
    QToolButton* refresh = addRefreshAffordance(this, [this] { return refreshAll(); });
    refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    m_scaffold->appBar()->addAction(refresh);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = dashboard_look::iconTabBar(content, QStringLiteral("MatrixTabs"), {"radar", "insights", "account_tree", "domain"});
    // Tabs keep their natural width and their full text instead of being stretched or shortened.
    m_tabs->setExpanding(false);
    m_tabs->setElideMode(Qt::ElideNone);
    layout->addWidget(m_tabs);

    m_body = new QStackedWidget(content);
    // The spinner has to be added first: render() and showsSpinner() count on it being index 0,
    // with the tab pages at index 1.
    m_body->addWidget(progressRingPage(QStringLiteral("MatrixSpinner")));

    m_pages = new QStackedWidget;
    // The tabs only report what was pressed; opening sheets, dialogs and routes is done here, with
    // this screen as the anchor.
    m_overwatch = new MatrixOverwatchTab({.recruit = [this] { openRecruitSheet(); },
                                          .onboardPartner = [this] { PartnerCategorySheet::open(this); },
                                          .dispatch = [this] { openDispatchDirectiveSheet(this); },
                                          .withdraw = [this] { openWithdrawal(); }});
    // The geography callback receives the title before the key, the reverse of the two above it.
    // All are QString, so the compiler won't notice a swap.
    m_analytics = new MatrixAnalyticsTab(
        {.sector = [this](const QString& key, const QString& title) { openAudienceDrilldownSheet(this, {key, title}); },
         .specialty = [this](const QString& key, const QString& title) { openSpecialtyDrilldownSheet(this, {key, title}); },
         .geography = [this](const QString& title, const QString& key) { openGeographyDrilldownSheet(this, {title, key}); }});
    m_downline = new MatrixDownlineTab(
        {.hire = [this] { openRecruitSheet(); },
         .menu = [this](const QString& key, const FranchiseAgentNode& node) { onAgentMenuAction(key, node); },
         .open = [this](const FranchiseAgentNode& node) { openAgentPortfolioSheet(this, node.id, node.name); }});
    m_network = new MatrixNetworkTab(
        {.onboard = [this] { if (auto* r = AppRouter::of(this)) r->push(QStringLiteral("/distributor/onboard/clinic")); },
         .toggle = [this](const QString& id) { runToggleClinic(id); },
         .open = [this](const QString& id) {
             // The id is encoded as one path segment; a slash in it would otherwise split the
             // route.
             if (auto* r = AppRouter::of(this)) r->push(QStringLiteral("/b2b/proxy/") + encodePathSegment(id));
         }});
    // The order must match the tab bar's icons and the Tab values, since the bar's index is passed
    // straight to m_pages. The casts give the list a single element type, which the loop needs.
    for (QWidget* page : {static_cast<QWidget*>(m_overwatch), static_cast<QWidget*>(m_analytics),
                          static_cast<QWidget*>(m_downline), static_cast<QWidget*>(m_network)})
        m_pages->addWidget(page);
    m_body->addWidget(m_pages);
    layout->addWidget(m_body, 1);
    m_scaffold->setContent(content);

    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // Both watches are created before the state signals are connected, because the handlers
    // dereference these optionals. The clearing callback holds its own controller reference and
    // doesn't go through this screen.
    m_distributorMessages.emplace(this, m_distributor.get(), HolderUse::thisPage,
                                  [d = operationRef(m_distributor)] { d->clearMessages(); });
    presentLoginsInDialog(this, *m_distributorMessages);
    m_franchiseMessages.emplace(this, m_franchise.get(), HolderUse::thisPage,
                                [f = operationRef(m_franchise)] { f->clearMessages(); });
    connect(m_distributor.get(), &DistributorController::stateChanged, this, &SupervisorMatrixScreen::onDistributorStateChanged);
    connect(m_franchise.get(), &FranchiseController::stateChanged, this, &SupervisorMatrixScreen::onFranchiseStateChanged);
    // The signals tell only of later changes, so the texts and the present state are put in once
    // by hand.
    retranslate();
    render();
}

SupervisorMatrixScreen::~SupervisorMatrixScreen() = default;

void SupervisorMatrixScreen::retranslate() {
    m_scaffold->setTitle(tr2("Sovereign Regional Command Node", "القيادة الإقليمية والمصفوفة السيادية"));
    // The Tab values serve as tab indexes here, as in selectTab().
    m_tabs->setTabText(overwatch, tr2("Overwatch Matrix", "مصفوفة الرقابة والأرباح"));
    m_tabs->setTabText(analytics, tr2("Network Analytics", "تحليلات الشبكة"));
    m_tabs->setTabText(downline, tr2("Downline Hierarchy", "هيكلة التوزيع"));
    m_tabs->setTabText(directNetwork, tr2("Direct Network", "الشبكة المباشرة"));
    m_overwatch->retranslate();
    m_analytics->retranslate();
    m_downline->retranslate();
    m_network->retranslate();
}

void SupervisorMatrixScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // A page gets a show event each time it appears again; the flag limits the automatic load to
    // the first one.
    if (m_firstShown) return;
    m_firstShown = true;
    // After the first frame, and only while the screen is still open.
    QTimer::singleShot(0, this, [this] { refreshAll(); });
}

// A QCoro task starts running when it is called, so all three loads are under way before the first
// co_await. Awaiting each call directly would run them one after another. After the first await
// only locals are used, so the screen may be gone by then.
QCoro::Task<void> SupervisorMatrixScreen::refreshAll() {
    // The three loads run side by side; the refresh has ended when the last one has.
    QCoro::Task<void> matrix = m_franchise->loadMatrix();
    QCoro::Task<void> tree = m_franchise->loadTree();
    QCoro::Task<void> dashboard = m_distributor->load();
    co_await std::move(matrix);
    co_await std::move(tree);
    co_await std::move(dashboard);
}

void SupervisorMatrixScreen::selectTab(Tab tab) { m_tabs->setCurrentIndex(tab); }

bool SupervisorMatrixScreen::showsSpinner() const { return m_body->currentIndex() == 0; }

void SupervisorMatrixScreen::render() {
    const FranchiseState& f = m_franchise->state();
    const DistributorDashboardState& d = m_distributor->state();
    // The spinner is for the first load only: a reload with a matrix at hand keeps the tabs
    // visible. If loading ends without a matrix the tabs are shown too, so they have to cope with
    // an empty one.
    m_body->setCurrentIndex(f.isLoading && !f.matrix ? 0 : 1);
    m_overwatch->show(f.matrix, d.availableBalance);
    m_analytics->show(f.matrix);
    // Remembers the address of the last tree given to the tab and skips setTree() while it is the
    // same, so a change of the balance alone doesn't reset the list. An unset property reads as 0,
    // the same as a null tree, so a missing tree is passed on each time. A changed tree has to
    // arrive as a new object to be noticed.
    if (m_downline->property("shownTree").value<quintptr>() != reinterpret_cast<quintptr>(f.tree.get()) || !f.tree) {
        m_downline->setProperty("shownTree", QVariant::fromValue(reinterpret_cast<quintptr>(f.tree.get())));
        m_downline->setTree(f.tree);
    }
    m_network->show(d.clinics, m_pendingClinics);
}

void SupervisorMatrixScreen::onDistributorStateChanged(const DistributorDashboardState& previous,
                                                       const DistributorDashboardState& next) {
    // render() reads both controllers afresh; previous and next serve only the messages.
    render();
    m_distributorMessages->show({previous.successMessage, next.successMessage}, {previous.error, next.error});
}

void SupervisorMatrixScreen::onFranchiseStateChanged(const FranchiseState& previous, const FranchiseState& next) {
    render();
    showFranchiseOutcome(this, *m_franchiseMessages, previous, next);
}

void SupervisorMatrixScreen::openRecruitSheet() {
    // The ceiling is worked out at the press and copied into the sheet, so later state changes
    // don't move it while the sheet is open.
    RecruitAgentSheet::open(this, isArabic(), commissionCutCap(m_franchise->state(), m_distributor->state()), m_franchise);
}

void SupervisorMatrixScreen::openWithdrawal() {
    WithdrawalDialog::open(
        this, m_distributor->state().availableBalance,
        tellingPayout(this, operationRef(m_distributor)),
        {.titleEnglish = QStringLiteral("Initiate Override Payout"),
         .titleArabic = QStringLiteral("طلب سحب أرباح إشرافية"),
         .submitArabic = QStringLiteral("تأكيد السحب")});
}

void SupervisorMatrixScreen::onAgentMenuAction(const QString& key, const FranchiseAgentNode& node) {
    // Handled before the root check, so the root can still be messaged from its card. A key that
    // matches none of the branches does nothing.
    if (key == QLatin1String("whatsapp")) {
        openWhatsApp(node.phone);
        return;
    }
    // The root is never managed from its own card, whatever the list shows.
    if (m_downline->model()->isRoot(node)) return;
    if (key == QLatin1String("edit_cut")) {
        // The dialog may be saved after this page has gone; the save then goes nowhere. The suspend of the same
        // agent may still run: the dialog then keeps the cut and says so.
        AdjustCutDialog::open(this, node.id, node.name, node.cutPercentage,
                              [self = QPointer(this)](qint64 agentId, double cut) {
                                  if (!self) return true;
                                  // Asked here as well because runManageAgent() drops a busy
                                  // request silently, and the dialog needs the answer.
                                  if (self->m_managingAgents.isBusy(QString::number(agentId))) return false;
                                  self->runManageAgent(agentId, AgentAction::updateCut, cut);
                                  return true;
                              });
    } else if (key == QLatin1String("toggle")) {
        // A toggle carries no cut, hence the empty value. The returned task is dropped on purpose:
        // the coroutine goes on without it.
        runManageAgent(node.id, AgentAction::toggle, std::nullopt);
    }
}

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first suspension.
QCoro::Task<void> SupervisorMatrixScreen::runManageAgent(qint64 agentId, QString action, std::optional<double> cut) {
    // One request per agent until its answer: a second press sends nothing.
    BusyGuard::Hold hold = m_managingAgents.tryHold(QString::number(agentId));
    // The hold is a local of the coroutine, so it lasts through the await below and goes when the
    // coroutine ends.
    if (!hold) co_return;
    auto franchise = operationRef(m_franchise);
    co_await m_franchiseMessages->telling([&] { return franchise->manageAgent(agentId, std::move(action), cut); });
}

QCoro::Task<void> SupervisorMatrixScreen::runToggleClinic(QString id) {
    if (m_pendingClinics.contains(id)) co_return;
    // The screen may be closed while the request runs, so self is checked after the await, before
    // any member is touched again.
    QPointer<SupervisorMatrixScreen> self(this);
    auto distributor = operationRef(m_distributor);
    m_pendingClinics.insert(id);
    // Redrawn at once, without waiting for the answer, so the tab knows that this clinic is
    // pending.
    m_network->show(distributor->state().clinics, m_pendingClinics);
    co_await m_distributorMessages->telling([&] { return distributor->toggleClinic(id); });
    if (!self) co_return;
    m_pendingClinics.remove(id);
    // Reads the clinics again, since the state may have changed during the await, and shows the
    // clinic as no longer pending.
    m_network->show(distributor->state().clinics, m_pendingClinics);
}

// Each call of the factory builds a new screen, with its own pending sets and first-show flag; the
// route arguments are not used.
TRELLON_ROUTE("/supervisor/matrix", [](const RouteArgs&) { return new SupervisorMatrixScreen; });
