/*
 * Shows one tenant's staff, departments and wards and lets the user add to them. The turnkey
 * controller is shared and holds one tenant at a time, so the page checks that the state belongs
 * to its own clinic id before displaying it. The first show queues loadTenant(), controller
 * changes arrive in onTurnkeyStateChanged(), and render() turns the state into a loading, failure
 * or tenant view. The three sheets collect input and pass it to the controller, with messages
 * routed through m_messages. Issued staff credentials open a dialog as soon as they appear in the
 * state.
 */
#include "features/partners/ui/tenant_proxy_screen.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/partners/state/turnkey_entry.h"
#include "features/partners/ui/facility_department_sheet.h"
#include "features/partners/ui/facility_hire_sheet.h"
#include "features/partners/ui/facility_ward_sheet.h"
#include "features/partners/ui/tenant_infrastructure_sheet.h"
#include "features/partners/ui/tenant_proxy_row_delegate.h"
#include "features/partners/ui/tenant_proxy_row_model.h"
#include "features/partners/ui/tenant_staff_credentials_dialog.h"
#include "features/partners/ui/turnkey_icons.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/visible_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TRELLON_ROUTE("/b2b/proxy/:clinicId", [](const RouteArgs& a) { return new TenantProxyScreen(a.param("clinicId")); });

namespace {

const QColor tenantProxyHeader(0x0F, 0x17, 0x2A);
const QColor tenantProxyGrey(0x64, 0x74, 0x8B);

}  // namespace

TenantProxyScreen::TenantProxyScreen(QString clinicId, QWidget* parent)
    : Page(parent), m_clinicId(std::move(clinicId)) {
    setObjectName(QStringLiteral("TenantProxyScreen"));
    m_turnkey = turnkeyEntry();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Pages must be added in the order of the View values (loading, failure, tenant), because
    // view() and render() cast between View and the stack index.
    m_views = new QStackedWidget(this);
    layout->addWidget(m_views);

    // Loading, the page keeps its way back: a load may hang.
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    m_loadingBar = new AppBar;
    m_loadingBar->setBackVisible(true);
    loadingLayout->addWidget(m_loadingBar);
    auto* spinner = new ProgressRing(40);
    spinner->setObjectName(QStringLiteral("ProxySpinner"));
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_views->addWidget(loading);

    auto* failure = new QWidget;
    auto* failureLayout = new QVBoxLayout(failure);
    failureLayout->setContentsMargins(0, 0, 0, 0);
    m_failureBar = new AppBar;
    m_failureBar->setBackVisible(true);
    failureLayout->addWidget(m_failureBar);
    failureLayout->addStretch(1);
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(turnkeyPixmap(QStringLiteral("error_outline"), 56, AppColors::errorRed));
    errorIcon->setAlignment(Qt::AlignCenter);
    failureLayout->addWidget(errorIcon);
    m_failureText = new QLabel;
    m_failureText->setObjectName(QStringLiteral("ProxyFailureText"));
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setContentsMargins(32, 8, 32, 8);
    m_failureText->setFont(appFont(14));
    failureLayout->addWidget(m_failureText);
    m_retry = turnkey_look::filledButton(QStringLiteral("ProxyRetry"), QStringLiteral("refresh"), appTheme().colors.primary, 44);
    // A retry takes the same path as the first load, so it gets a new load number and clears the
    // old failure text.
    connect(m_retry, &QPushButton::clicked, this, [this] { loadTenant(); });
    failureLayout->addWidget(m_retry, 0, Qt::AlignCenter);
    failureLayout->addStretch(2);
    m_views->addWidget(failure);
    m_views->addWidget(buildTenantView());

    // The clearing callback captures a controller reference of its own instead of this page, so it
    // does not touch page members.
    m_messages.emplace(this, m_turnkey.get(), HolderUse::shared, [t = operationRef(m_turnkey)] { t->clearMessages(); });
    // Paired with proxyClosed() in the destructor, which passes the same id.
    m_turnkey->proxyOpened(m_clinicId);
    // With this page as the receiver, Qt drops the connection when the page is destroyed.
    connect(m_turnkey.get(), &TurnkeyController::stateChanged, this, &TenantProxyScreen::onTurnkeyStateChanged);
    // A running hire is about to hand back the only copy of a password.
    new LeaveGuard(
        this, [this] { return !m_hires.isBusy() && !m_turnkey->state().newCredentials; },
        LeaveGuard::oneTimeCredentials);
    // Texts are set before the first render(), which may already find this tenant in the shared
    // state and show it without waiting for a load.
    retranslate();
    render();
}

TenantProxyScreen::~TenantProxyScreen() { m_turnkey->proxyClosed(m_clinicId); }

// Builds the header, the tab bar with its page stack, and the floating build button. All three tab
// pages are created here, but only two tabs; syncTabCount() adds the third once the tenant proves
// to be a hospital.
QWidget* TenantProxyScreen::buildTenantView() {
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("ProxyHeader"));
    header->setStyleSheet(QStringLiteral("QFrame#ProxyHeader { background: %1; }").arg(tenantProxyHeader.name()));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 10, 16, 10);
    m_back = new QToolButton;
    m_back->setObjectName(QStringLiteral("ProxyBack"));
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(22, 22));
    m_back->setCursor(Qt::PointingHandCursor);
    nameIconButton(m_back, QStringLiteral("Back"), QStringLiteral("رجوع"));
    // This header has its own back button, so it asks the router to close the page; outside a
    // router the click does nothing.
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    });
    headerRow->addWidget(m_back);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("ProxyTitle"));
    m_title->setFont(appFont(18, 800));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("ProxySubtitle"));
    QFont italic = appFont(12);
    italic.setItalic(true);
    m_subtitle->setFont(italic);
    m_subtitle->setStyleSheet(QStringLiteral("color: #CBD5E1;"));
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles, 1);
    layout->addWidget(header);

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("ProxyTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 12px 14px; font-weight: 700; border: none; "
                                         "border-bottom: 3px solid transparent; }"
                                         "QTabBar::tab:selected { border-bottom: 3px solid %1; color: %1; }")
                              .arg(turnkey_look::kHospitalBlue.name()));
    // Tabs start blank and get their labels in retranslate().
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    layout->addWidget(m_tabs);
    m_tabPages = new QStackedWidget;
    // The page order must match the Tab values, since the tab bar's index is passed unchanged to
    // this stack.
    m_tabPages->addWidget(buildTabPage(staffTab, QStringLiteral("groups")));
    m_tabPages->addWidget(buildTabPage(departmentsTab, QStringLiteral("domain")));
    m_tabPages->addWidget(buildTabPage(wardsTab, QStringLiteral("bed")));
    layout->addWidget(m_tabPages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_tabPages, &QStackedWidget::setCurrentIndex);

    m_build = turnkey_look::filledButton(QStringLiteral("BuildInfrastructure"), QStringLiteral("add"),
                                         turnkey_look::kHospitalBlue, 52);
    // The button is parented to the view but not added to its layout, so it floats above the lists
    // and placeBuilderButton() has to position it.
    m_build->setParent(view);
    // Depends on filledButton() writing exactly this radius text; if that text changes, the
    // replace does nothing. A radius of 26 is half the 52 px height, which gives round ends.
    m_build->setStyleSheet(m_build->styleSheet().replace(QStringLiteral("border-radius: 12px"),
                                                         QStringLiteral("border-radius: 26px")));
    connect(m_build, &QPushButton::clicked, this, &TenantProxyScreen::showInfrastructureBuilder);
    return view;
}

// Each tab body is a stack with the empty notice at index 0 and the list at index 1; showsEmpty()
// and render() rely on that order.
QWidget* TenantProxyScreen::buildTabPage(Tab tab, const QString& icon) {
    auto* body = new QStackedWidget;
    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new QLabel;
    emptyIcon->setPixmap(turnkeyPixmap(icon, 60, appTheme().colors.outline));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyIcon);
    m_emptyTexts[tab] = new QLabel;
    m_emptyTexts[tab]->setFont(appFont(16, 700));
    m_emptyTexts[tab]->setAlignment(Qt::AlignCenter);
    m_emptyTexts[tab]->setWordWrap(true);
    emptyLayout->addWidget(m_emptyTexts[tab]);
    emptyLayout->addStretch(2);
    body->addWidget(empty);
    auto* list = new QListView;
    list->setObjectName(QStringLiteral("ProxyList%1").arg(int(tab)));
    list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row and reuse the size for the rest, which holds because the
    // delegate gives each row the same fixed height.
    list->setUniformItemSizes(true);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The bottom padding keeps rows clear of the floating button, which takes 52 px of height plus
    // a 16 px margin, 68 px in all.
    list->setStyleSheet(QStringLiteral("QListView { padding-top: 8px; padding-bottom: 80px; }"));
    m_models[tab] = new TenantProxyRowModel(this);
    list->setModel(m_models[tab]);
    // The list is passed as the parent on purpose: the delegate's sizeHint() reads the viewport
    // width from it.
    list->setItemDelegate(new TenantProxyRowDelegate(list));
    body->addWidget(list);
    m_tabBodies[tab] = body;
    return body;
}

void TenantProxyScreen::retranslate() {
    m_failureBar->setTitle(tr2("Tenant Proxy", "إدارة المنشأة"));
    m_loadingBar->setTitle(tr2("Tenant Proxy", "إدارة المنشأة"));
    m_retry->setText(tr2("Retry", "إعادة المحاولة"));
    // Back points against the reading direction, so Arabic uses the forward arrow.
    m_back->setIcon(turnkeyIcon(isArabic() ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back"), 22, Qt::white));
    // Qt treats a single ampersand in a tab label as a shortcut marker, so labels containing one
    // pass through literalMnemonic().
    m_tabs->setTabText(staffTab, literalMnemonic(tr2("Staff & Personnel", "الكادر والموظفين")));
    m_tabs->setTabText(departmentsTab, tr2("Departments", "الأقسام الطبية"));
    // A clinic has only two tabs, so the ward label is set only when that tab exists.
    if (m_tabs->count() > wardsTab) m_tabs->setTabText(wardsTab, literalMnemonic(tr2("Wards & Beds", "الأجنحة وغرف المرضى")));
    m_emptyTexts[staffTab]->setText(tr2("No staff hired yet.", "لا يوجد موظفين مسجلين"));
    m_emptyTexts[departmentsTab]->setText(tr2("No departments created yet.", "لا يوجد أقسام مضافة"));
    m_emptyTexts[wardsTab]->setText(tr2("No wards generated yet.", "لا يوجد أجنحة سكنية للمرضى"));
    m_build->setText(tr2("BUILD INFRASTRUCTURE", "تأسيس البنية التحتية"));
    // The translated label changes the button's width, so its size and corner position are worked
    // out again.
    placeBuilderButton();
}

void TenantProxyScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    placeBuilderButton();
    // Later shows reload only when nothing is loading and the shared state holds another tenant or
    // none; otherwise the data at hand is kept.
    if (m_opened) {
        // Back on top after another tenant's proxy took the shared slot: this tenant is loaded again.
        const TurnkeyState& s = m_turnkey->state();
        if (!s.isLoading && !s.holdsTenant(m_clinicId)) QTimer::singleShot(0, this, [this] { loadTenant(); });
        return;
    }
    // Set before the load is queued, so a second show event cannot count as the first. The zero
    // timer lets the show event finish before loading starts.
    m_opened = true;
    QTimer::singleShot(0, this, [this] { loadTenant(); });
}

void TenantProxyScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    placeBuilderButton();
}

void TenantProxyScreen::placeBuilderButton() {
    // The button sits outside any layout, so its size must be set by hand: the hinted width plus
    // 16 px, and 52 px of height.
    m_build->setMinimumSize(m_build->sizeHint().width() + 16, 52);
    placeInVisibleCorner(m_build, 16);
}

TenantProxyScreen::View TenantProxyScreen::view() const { return static_cast<View>(m_views->currentIndex()); }

bool TenantProxyScreen::showsEmpty(Tab tab) const { return m_tabBodies[tab]->currentIndex() == 0; }

QString TenantProxyScreen::titleText() const { return m_title->text(); }
QString TenantProxyScreen::subtitleText() const { return m_subtitle->text(); }

bool TenantProxyScreen::isHospital() const {
    const TurnkeyState& s = m_turnkey->state();
    // The order matters: facility is dereferenced only after the state is known to hold this
    // tenant.
    return s.holdsTenant(m_clinicId) && s.facility->isHospital();
}

void TenantProxyScreen::syncTabCount(bool hospital) {
    const int wanted = hospital ? 3 : 2;
    // Leaving early when the count is right keeps the user's selected tab across ordinary renders.
    if (m_tabs->count() == wanted) return;
    // With signals blocked, the tab bar cannot switch the page stack while tabs come and go, so
    // both indexes are reset together below.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > wanted) m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < wanted) m_tabs->addTab(QString());
    m_tabs->setCurrentIndex(0);
    m_tabPages->setCurrentIndex(0);
    // Newly added tabs have empty labels until this call fills them in.
    retranslate();
}

// Rebuilds what is visible from the controller state and m_loadFailure alone, so it can be called
// after any change.
void TenantProxyScreen::render() {
    const TurnkeyState& s = m_turnkey->state();
    if (s.isLoading || !s.holdsTenant(m_clinicId)) {
        // A failure is shown only once loading has stopped and a message is stored. Without a
        // message the page stays on the spinner, for example before the first load has begun.
        const bool failed = !s.isLoading && m_loadFailure.has_value();
        if (failed) m_failureText->setText(*m_loadFailure);
        m_views->setCurrentIndex(static_cast<int>(failed ? View::failure : View::loading));
        return;
    }
    const DeployedFacility& f = *s.facility;
    m_title->setText(QStringLiteral("Proxy: ") + f.name);
    // The leading left-to-right mark keeps the parts of the address in order when the surrounding
    // layout is right-to-left.
    m_subtitle->setText(QChar(0x200E) + f.subdomain + turnkey_look::tenantDomain());
    // Runs before the lists are filled, as a change of tenant kind adds or removes the ward tab
    // and returns to the first one.
    syncTabCount(f.isHospital());

    QList<TenantProxyRow> staff;
    for (const FacilityStaffMember& m : s.staff) {
        // The avatar colour carries the member's status, green for active and red for inactive,
        // while the tag names the department.
        staff.append({QStringLiteral("person"), m.isActive ? AppColors::successGreen : AppColors::errorRed, m.fullName,
                      m.roleDisplay + QStringLiteral(" • ") + m.phone, m.departmentName, turnkey_look::kHospitalBlue});
    }
    QList<TenantProxyRow> departments;
    for (const FacilityDepartment& d : s.departments) {
        departments.append({QStringLiteral("domain"), turnkey_look::kHospitalBlue, d.name,
                            QStringLiteral("ID Code: ") + d.code,
                            d.isClinical ? QStringLiteral("CLINICAL") : QStringLiteral("ADMIN"),
                            d.isClinical ? AppColors::successGreen : tenantProxyGrey});
    }
    QList<TenantProxyRow> wards;
    for (const FacilityWard& w : s.wards) {
        wards.append({QStringLiteral("bed"), turnkey_look::kHospitalBlue, w.name,
                      QStringLiteral("Floor: ") + w.floor + QStringLiteral(" • Capacity: ") + QString::number(w.totalCapacity),
                      QString::number(w.totalBeds) + QStringLiteral(" BEDS"), turnkey_look::kHospitalBlue});
    }
    // Unchanged rows make setRows() return at once, so a render caused by an unrelated state
    // change does not reset the lists.
    m_models[staffTab]->setRows(std::move(staff));
    m_models[departmentsTab]->setRows(std::move(departments));
    m_models[wardsTab]->setRows(std::move(wards));
    for (Tab tab : {staffTab, departmentsTab, wardsTab}) {
        m_tabBodies[tab]->setCurrentIndex(m_models[tab]->rowCount() == 0 ? 0 : 1);
    }
    // Switches to the tenant view only after its title, tabs and lists are filled, so no stale
    // content shows.
    m_views->setCurrentIndex(static_cast<int>(View::tenant));
    placeBuilderButton();
}

QCoro::Task<void> TenantProxyScreen::loadTenant() {
    // The page may be deleted while the load is awaited; the guarded pointer turns null then, and
    // the coroutine stops before touching a member.
    QPointer<TenantProxyScreen> self(this);
    // No lease of the page's own rides in the wait: a page gone while its load hangs must let the tenant world
    // go with it (the load keeps its controller alive by itself).
    const QString tenant = m_clinicId;
    // Numbers each load so that only the newest may report. If load 1 is still waiting when a
    // retry starts load 2, load 1 resumes, finds 1 != 2 and leaves quietly.
    const quint64 load = ++m_tenantLoads;
    m_loadFailure.reset();
    // The load's failure is this page's: once the page has gone it tells nobody.
    const OwnedOperation owned = m_messages->ownLoad();
    const Outcome loaded = co_await m_turnkey->loadProxyDashboard(tenant);
    // The page pointer has to be tested first, because m_tenantLoads is itself a member of the
    // page.
    if (!self || load != m_tenantLoads) co_return;
    const auto& turnkey = m_turnkey;
    // Only this page's own load failing is its failure: another load's message is not about this tenant.
    // A failed first load keeps its message on the page, also once the snack bar has cleared it.
    if (!loaded && !loaded.superseded && !turnkey->state().holdsTenant(tenant)) {
        m_loadFailure = loaded.message;
        // Needed because the failure text is not part of the controller state: a state change
        // rendered before it was stored would have left the spinner up.
        render();
    }
}

void TenantProxyScreen::onTurnkeyStateChanged(const TurnkeyState& previous, const TurnkeyState& current) {
    // Once this tenant is held, an earlier failure is out of date and must not reappear if the
    // slot is lost later.
    if (current.holdsTenant(m_clinicId)) m_loadFailure.reset();
    render();
    // Another tenant took the shared slot while this page is on screen: this page loads its own tenant again
    // rather than wait under a spinner for a reply that is not coming.
    if (m_opened && isVisible() && !current.isLoading && current.proxyTenantId != previous.proxyTenantId &&
        current.proxyTenantId && *current.proxyTenantId != m_clinicId)
        QTimer::singleShot(0, this, [self = QPointer(this)] {
            // Checked again because the state may have changed between queuing and running: a load
            // may have started or this tenant may have come back.
            if (self && !self->m_turnkey->state().isLoading && !self->m_turnkey->state().holdsTenant(self->m_clinicId))
                self->loadTenant();
        });
    // Opens the dialog only when the credentials differ from the previous state, so later changes
    // that still carry the same login do not open it twice.
    if (current.newCredentials && current.newCredentials != previous.newCredentials) {
        showStaffCredentialsDialog(*current.newCredentials);
    }
    // Passes old and new values of both messages, so a fresh message can be told from one that was
    // already there.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.error, current.error});
}

void TenantProxyScreen::showInfrastructureBuilder() {
    TenantInfrastructureSheet::Actions actions{
        .hire = [this] { showHireStaffSheet(); },
        .department = [this] { showDepartmentSheet(); },
        .ward = {},
    };
    // Decided each time the menu opens; leaving ward empty is what makes the sheet omit that
    // entry.
    if (isHospital()) actions.ward = [this] { showWardSheet(); };
    BottomSheet::open(this, new TenantInfrastructureSheet(std::move(actions)));
}

FacilityWardSheet* TenantProxyScreen::showWardSheet() {
    // The sheet receives the departments as they stand now, taken from the shared state at the
    // moment of opening.
    auto* sheet = new FacilityWardSheet(m_turnkey->state().departments);
    // The handler captures the raw sheet pointer, which works because the click comes from a
    // button belonging to that sheet.
    connect(sheet->submitButton(), &QPushButton::clicked, this, [this, sheet] { submitWard(sheet); });
    BottomSheet::open(this, sheet, {.fullHeight = true});
    return sheet;
}

FacilityDepartmentSheet* TenantProxyScreen::showDepartmentSheet() {
    auto* sheet = new FacilityDepartmentSheet;
    connect(sheet->submitButton(), &QPushButton::clicked, this, [this, sheet] { submitDepartment(sheet); });
    BottomSheet::open(this, sheet, {.fullHeight = true});
    return sheet;
}

FacilityHireSheet* TenantProxyScreen::showHireStaffSheet() {
    auto* sheet = new FacilityHireSheet(m_turnkey->state().departments);
    connect(sheet->submitButton(), &QPushButton::clicked, this, [this, sheet] { submitStaffHire(sheet); });
    BottomSheet::open(this, sheet);
    return sheet;
}

void TenantProxyScreen::submitWard(FacilityWardSheet* sheet) {
    // Input is read before the frame closes, since closing may take the sheet's fields with it.
    // Input that cannot be submitted returns early and leaves the sheet open for correction.
    const WardInput input = sheet->input();
    if (!canSubmit(input)) return;
    if (BottomSheet* frame = BottomSheet::of(sheet)) frame->close();
    // The request body is built when the lambda is created, so the operation no longer depends on
    // the sheet.
    m_messages->tell([this, body = wardBody(input)] { return m_turnkey->addWard(m_clinicId, body); });
}

void TenantProxyScreen::submitDepartment(FacilityDepartmentSheet* sheet) {
    const DepartmentInput input = sheet->input();
    if (!canSubmit(input)) return;
    if (BottomSheet* frame = BottomSheet::of(sheet)) frame->close();
    m_messages->tell([this, body = departmentBody(input)] { return m_turnkey->addDepartment(m_clinicId, body); });
}

void TenantProxyScreen::submitStaffHire(FacilityHireSheet* sheet) {
    const StaffHireInput input = sheet->input();
    if (!canSubmit(input)) return;
    if (BottomSheet* frame = BottomSheet::of(sheet)) frame->close();
    // A hire goes through runHire() rather than tell(), so that the page counts as busy until the
    // reply is in.
    runHire(staffHireBody(input));
}

QCoro::Task<void> TenantProxyScreen::runHire(nlohmann::ordered_json body) {
    // The hold lives in the coroutine frame until the hire ends, and the leave guard reads it
    // through m_hires.isBusy(). Dropping it early would let the user leave before the password
    // arrives.
    const BusyGuard::Hold hire = m_hires.join();
    // These locals stay in the coroutine frame across the wait, so the lambda below may capture
    // them, and the body, by reference.
    const auto turnkey = operationRef(m_turnkey);
    const QString tenant = m_clinicId;
    // The login opens its dialog from the published state (this page stays until then); the text is told here.
    co_await m_messages->telling([&] { return turnkey->hireStaff(tenant, std::move(body)); });
}

void TenantProxyScreen::showStaffCredentialsDialog(const IssuedCredentials& credentials) {
    TenantStaffCredentialsDialog::show(this, credentials);
}
