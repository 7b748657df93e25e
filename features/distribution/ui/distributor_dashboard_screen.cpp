/*
 * Puts the distributor's home together: a tab strip over a stack of four pages, with a spinner in
 * their place during the first load. Data flows one way: a controller announces a new state, the
 * page renders it into the tabs, and then the message watches get the old and new texts. Actions
 * flow back through small coroutines that mark an item as busy, await the controller and clear the
 * mark. These coroutines may outlive the page, so they check that it still exists before they
 * touch it again.
 */
#include "features/distribution/ui/distributor_dashboard_screen.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/commission_cut_cap.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/adjust_cut_dialog.h"
#include "features/distribution/ui/clinics_tab.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/earnings_tab.h"
#include "features/distribution/ui/franchise_outcome.h"
#include "features/distribution/ui/franchise_tree_view.h"
#include "features/distribution/ui/partner_category_sheet.h"
#include "features/distribution/ui/recruit_agent_sheet.h"
#include "features/distribution/ui/suppliers_tab.h"
#include "features/distribution/ui/withdrawal_dialog.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the widgets first, then the message watches, then the connections. The order matters
// because the state handlers use both: a change that arrived earlier would reach a page without
// its tabs or watches.
DistributorDashboardScreen::DistributorDashboardScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("DistributorDashboardScreen"));
    m_distributor = distributorEntry();
    // Reading the franchise entry the first time starts its matrix and tree loads.
    m_franchise = franchiseEntry();
    holdWhileHiring(this, m_franchise);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The shell's frame for a home: the bar's menu opens the drawer, the quick actions float at the end edge.
    m_scaffold = new PageScaffold({.bell = false, .quickActions = true}, this);
    outer->addWidget(m_scaffold);
    // The bar's refresh reloads the dashboard on every tab; the tree tab has a pull of its own for the tree.
    m_refresh = addRefreshAffordance(this, [this] { return m_distributor->load(); });
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    m_scaffold->appBar()->addAction(m_refresh);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The icons follow the Tab enum: analytics is earnings at 0, domain is clinics at 1,
    // local_shipping is suppliers at 2 and account_tree is downline at 3. The texts come later,
    // from retranslate().
    m_tabs = dashboard_look::iconTabBar(content, QStringLiteral("DashboardTabs"),
                                        {"analytics", "domain", "local_shipping", "account_tree"});
    m_tabs->setExpanding(true);
    layout->addWidget(m_tabs);

    // Index 0 is the spinner and index 1, added further down, is the stack of tab pages. render()
    // and showsSpinner() rely on these two numbers.
    m_body = new QStackedWidget(content);
    m_body->addWidget(progressRingPage(QStringLiteral("DashboardSpinner")));

    // The pages are added in the order of the Tab enum, because the tab index is used unchanged as
    // the page index. A new tab needs the same place in the enum, the icon list and this stack.
    m_pages = new QStackedWidget;
    // The tab gets callbacks and so needs to know neither the router nor the sheets. The router is
    // looked up at the click; if there is none, the click does nothing.
    m_earnings = new EarningsTab({.recruit = [this] { openRecruitSheet(); },
                                  .onboardPartner = [this] { openPartnerCategories(); },
                                  .withdraw = [this] { openWithdrawal(); },
                                  .openNetwork = [this] { if (auto* r = AppRouter::of(this)) r->push(QStringLiteral("/b2b/network")); }});
    m_pages->addWidget(m_earnings);
    m_clinics = new ClinicsTab([this] { if (auto* r = AppRouter::of(this)) r->push(QStringLiteral("/distributor/onboard/clinic")); },
                               [this](const QString& id) { runToggleClinic(id); });
    m_pages->addWidget(m_clinics);
    m_suppliers = new SuppliersTab([this] { openPartnerCategories(); }, [this](qint64 id) { runToggleSupplier(id); });
    m_pages->addWidget(m_suppliers);

    auto* downline = new QWidget;
    downline->setObjectName(QStringLiteral("DownlineTab"));
    auto* downLayout = new QVBoxLayout(downline);
    // The tree ends above the floating quick actions, which would cover the last card's menu.
    downLayout->setContentsMargins(16, 16, 16, dashboard_look::kFloatingRoom);
    downLayout->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    m_downlineTitle = dashboard_look::label(QStringLiteral("DownlineTitle"), 18, 800);
    m_downlineTitle->setWordWrap(true);
    titleRow->addWidget(m_downlineTitle, 1);
    m_hire = dashboard_look::filledButton(QStringLiteral("HireSubAgent"), QStringLiteral("person_add"));
    connect(m_hire, &QPushButton::clicked, this, [this] { openRecruitSheet(); });
    titleRow->addWidget(m_hire);
    m_treeRefresh = addRefreshAffordance(downline, [this] { return m_franchise->loadTree(); });
    // The name sets this button apart from the app bar's refresh, which comes from the same
    // helper.
    m_treeRefresh->setObjectName(QStringLiteral("TreeRefresh"));
    titleRow->addWidget(m_treeRefresh);
    downLayout->addLayout(titleRow);
    m_tree = new FranchiseTreeView;
    // The status the view passes is ignored: the request only says toggle, and nullopt leaves the
    // cut out of it.
    m_tree->onToggleStatus = [this](qint64 id, bool) { manageAgent(id, AgentAction::toggle, std::nullopt); };
    m_tree->onEditCut = [this](qint64 id, const QString& name, double cut) {
        // The dialog may be saved after this page has gone; the save then goes nowhere.
        AdjustCutDialog::open(this, id, name, cut, [self = QPointer(this)](qint64 agentId, double newCut) {
            if (!self) return true;
            // False reports that the save wasn't started, because another change to this agent is
            // still running. Without this check runManage() would drop the new cut without a word.
            if (self->m_managing.contains(agentId)) return false;
            self->manageAgent(agentId, AgentAction::updateCut, newCut);
            return true;
        });
    };
    downLayout->addWidget(m_tree, 1);
    m_pages->addWidget(downline);
    m_body->addWidget(m_pages);
    layout->addWidget(m_body, 1);
    m_scaffold->setContent(content);

    // Tab strip and stack both start at index 0, so they agree although they are connected only
    // now.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_distributorMessages.emplace(this, m_distributor.get(), HolderUse::thisPage,
                                  [d = operationRef(m_distributor)] { d->clearMessages(); });
    presentLoginsInDialog(this, *m_distributorMessages);
    m_franchiseMessages.emplace(this, m_franchise.get(), HolderUse::thisPage,
                                [f = operationRef(m_franchise)] { f->clearMessages(); });
    // With the page as receiver, Qt drops these connections when it is destroyed, so a controller
    // that lives longer doesn't call into a dead page.
    connect(m_distributor.get(), &DistributorController::stateChanged, this,
            &DistributorDashboardScreen::onDistributorChanged);
    connect(m_franchise.get(), &FranchiseController::stateChanged, this, &DistributorDashboardScreen::onFranchiseChanged);
    // The earnings tab shows the user's name, so a change of the signed-in user has to render
    // again too.
    connect(authEntry().get(), &AuthController::stateChanged, this, [this] { render(); });

    retranslate();
    render();
}

DistributorDashboardScreen::~DistributorDashboardScreen() = default;

// Sets the fixed texts, with the tabs addressed by enum value, and passes the change on to the
// three tab widgets. The closing render() gives them the current state again; the tree gets its
// root again only if it has changed or is null.
void DistributorDashboardScreen::retranslate() {
    m_scaffold->setTitle(tr2("Distributor Command Board", "لوحة قيادة الشريك التشغيلي"));
    m_tabs->setTabText(earnings, tr2("Earnings", "الأرباح"));
    m_tabs->setTabText(clinics, tr2("Clinics", "المستشفيات"));
    m_tabs->setTabText(suppliers, tr2("Suppliers", "الشركات"));
    m_tabs->setTabText(downline, tr2("My Downline", "شبكة الوكلاء"));
    m_downlineTitle->setText(tr2("Endless Franchise Hierarchy", "هيكلة شبكة الموزعين والامتياز"));
    m_hire->setText(tr2("Hire Sub-Agent", "توظيف وكيل"));
    m_earnings->retranslate();
    m_clinics->retranslate();
    m_suppliers->retranslate();
    render();
}

void DistributorDashboardScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // Later shows, such as a return to this page, don't load again. The flag is set before the
    // timer is queued, so a second show in between can't start a second load.
    if (m_opened) return;
    m_opened = true;
    // After the first frame, and only while the screen is still open.
    QTimer::singleShot(0, this, [this] {
        m_distributor->load();
        m_franchise->loadTree();
    });
}

// Moves the strip only; its currentChanged signal then switches the page.
void DistributorDashboardScreen::selectTab(Tab tab) { m_tabs->setCurrentIndex(tab); }

bool DistributorDashboardScreen::showsSpinner() const { return m_body->currentIndex() == 0; }

// Empty while nobody is signed in.
QString DistributorDashboardScreen::userName() const {
    const AuthState& auth = authEntry()->state();
    return auth.user ? auth.user->fullName : QString();
}

// Brings the whole page in line with both controllers' states, whichever of them changed, so it
// can be called at any time after construction. The spinner needs a running load and no agreement
// yet. A reload with an agreement keeps the figures, and a load that ended without one shows the
// tabs as well.
void DistributorDashboardScreen::render() {
    const DistributorDashboardState& d = m_distributor->state();
    const FranchiseState& f = m_franchise->state();
    // The spinner covers only the first load: later loads keep the figures on screen.
    m_body->setCurrentIndex(d.isLoading && !d.agreement ? 0 : 1);
    m_earnings->render(d, userName());
    m_clinics->render(d.clinics);
    m_suppliers->render(SuppliersTab::partnersOf(d));
    // The address of the last tree shown is kept as a property, so changes that don't concern the
    // tree don't set its root again. This works as long as a new tree comes as a new object; one
    // changed in place would go unnoticed. The unset property reads as 0, so the first real tree
    // gets through. A null tree is passed on each time.
    if (m_tree->property("shownTree").value<quintptr>() != reinterpret_cast<quintptr>(f.tree.get()) || !f.tree) {
        m_tree->setProperty("shownTree", QVariant::fromValue(reinterpret_cast<quintptr>(f.tree.get())));
        m_tree->setRoot(f.tree);
    }
}

void DistributorDashboardScreen::onDistributorChanged(const DistributorDashboardState& previous,
                                                      const DistributorDashboardState& current) {
    // Renders before the message appears, so the figures behind it are already the new ones.
    render();
    m_distributorMessages->show({previous.successMessage, current.successMessage}, {previous.error, current.error});
}

void DistributorDashboardScreen::onFranchiseChanged(const FranchiseState& previous, const FranchiseState& current) {
    render();
    showFranchiseOutcome(this, *m_franchiseMessages, previous, current);
}

void DistributorDashboardScreen::openRecruitSheet() {
    // The cap is worked out from both states when the sheet opens, and the sheet gets that value.
    RecruitAgentSheet::open(this, isArabic(), commissionCutCap(m_franchise->state(), m_distributor->state()), m_franchise);
}

void DistributorDashboardScreen::openWithdrawal() {
    // The dialog gets the balance as it stands at this moment.
    WithdrawalDialog::open(this, m_distributor->state().availableBalance,
                           tellingPayout(this, operationRef(m_distributor)));
}

void DistributorDashboardScreen::openPartnerCategories() { PartnerCategorySheet::open(this); }

// Starts the coroutine without waiting for it. It runs at once up to its first real wait, so the
// agent is already marked busy when this returns.
void DistributorDashboardScreen::manageAgent(qint64 agentId, QString action, std::optional<double> cut) {
    runManage(agentId, std::move(action), cut);
}

// Runs one change for an agent at a time, whether toggle or new cut: while agent 7 is busy a
// second request for 7 is dropped, but one for 9 starts. The parameters are taken by value because
// the coroutine goes on after the caller's arguments are gone.
QCoro::Task<void> DistributorDashboardScreen::runManage(qint64 agentId, QString action, std::optional<double> cut) {
    if (m_managing.contains(agentId)) co_return;
    QPointer<DistributorDashboardScreen> self(this);
    auto franchise = operationRef(m_franchise);
    m_managing.insert(agentId);
    m_tree->setBusyAgents(m_managing);
    // The lambda refers to locals of the coroutine, which stay alive during the wait, and reaches
    // the controller through the local reference rather than the page's member.
    co_await m_franchiseMessages->telling([&] { return franchise->manageAgent(agentId, std::move(action), cut); });
    // The page may have been closed during the wait; from here on its members can be used only if
    // it still exists.
    if (!self) co_return;
    m_managing.remove(agentId);
    m_tree->setBusyAgents(m_managing);
}

// The same pattern as runManage(), keyed by the clinic's text id. The tab gets the full set of
// pending ids before and after the call, so several clinics can be pending together.
QCoro::Task<void> DistributorDashboardScreen::runToggleClinic(QString id) {
    if (m_pendingClinics.contains(id)) co_return;
    QPointer<DistributorDashboardScreen> self(this);
    auto distributor = operationRef(m_distributor);
    m_pendingClinics.insert(id);
    m_clinics->setPending(m_pendingClinics);
    co_await m_distributorMessages->telling([&] { return distributor->toggleClinic(id); });
    if (!self) co_return;
    m_pendingClinics.remove(id);
    m_clinics->setPending(m_pendingClinics);
}

// Suppliers have a set of their own, so a pending clinic never blocks a supplier. A second click
// on the same supplier is dropped until the first has finished.
QCoro::Task<void> DistributorDashboardScreen::runToggleSupplier(qint64 id) {
    if (m_pendingSuppliers.contains(id)) co_return;
    QPointer<DistributorDashboardScreen> self(this);
    auto distributor = operationRef(m_distributor);
    m_pendingSuppliers.insert(id);
    m_suppliers->setPending(m_pendingSuppliers);
    co_await m_distributorMessages->telling([&] { return distributor->toggleSupplier(id); });
    if (!self) co_return;
    m_pendingSuppliers.remove(id);
    m_suppliers->setPending(m_pendingSuppliers);
}

// The route takes no arguments into account and builds a new page each time it is called.
TRELLON_ROUTE("/distributor/dashboard", [](const RouteArgs&) { return new DistributorDashboardScreen; });
