#include "shell/home/home_shell.h"

#include "core/l10n/bilingual.h"
#include "core/offline/sync_service.h"
#include "core/theme/app_theme.h"
#include "core/storage/session_generation.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/session_end.h"
#include "shell/home/drawer_reach.h"
#include "shell/home/nav_bars.h"
#include "shell/home/nav_item.h"
#include "shell/home/tenant_workspace_badge.h"
#include "shell/router/app_router.h"
#include "shell/router/router_entry.h"
#include "shell/router/shell_frame.h"
#include "shell/ui/caption_strip.h"
#include "shell/ui/one_time_dialog.h"
#include "shell/ui/page.h"
#include "shell/ui/page_viewport.h"
#include "shell/ui/session_overlays.h"
#include "shell/ui/snack_bar.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

HomeShell::HomeShell(QWidget* page, QString location, QWidget* parent)
    : QWidget(parent), m_page(page), m_location(std::move(location)) {
    setObjectName(QStringLiteral("HomeShell"));
    const AppTheme& theme = appTheme();
    const bool light = theme.brightness == Brightness::light;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption = new CaptionStrip(this);
    m_caption->setDark(true);
    m_badge = new TenantWorkspaceBadge(this);
    m_topBar = new ShellTopBar(theme.colors, light, this);
    m_strip = new NavItemStrip(theme.colors, light, this);
    layout->addWidget(m_caption);
    layout->addWidget(m_badge);
    layout->addWidget(m_topBar);
    if (page) {
        // The bars stay; a page taller or wider than the room between them scrolls.
        layout->addWidget(new PageViewport(page, this), 1);
    } else {
        layout->addStretch(1);
    }
    layout->addWidget(m_strip);

    connect(m_topBar, &ShellTopBar::itemSelected, this, &HomeShell::select);
    connect(m_strip, &NavItemStrip::itemSelected, this, &HomeShell::select);
    connect(&currentRoleEntry(), &CurrentRoleEntry::changed, this, [this] { rebuildItems(); });
    bindRetranslate(this, [this] {
        m_topBar->setTitle(tr2("Trellon CRM", "منظومة ترلون"));
        rebuildItems();
    });
    applyWidth(width());
    keepDrawerInReach(this);
}

void HomeShell::rebuildItems() {
    const auto items = navItemsForRole(currentRoleEntry().value(), isArabic());
    const int selected = selectedNavIndex(items, m_location);
    m_topBar->setItems(items, selected);
    m_strip->setItems(items, selected);
}

void HomeShell::select(int index) {
    const auto items = navItemsForRole(currentRoleEntry().value(), isArabic());
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    // "go" even to the selected item: it drops the query and any pages pushed on top.
    if (auto* router = AppRouter::of(this)) router->go(items[index].route);
}

void HomeShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void HomeShell::applyWidth(int width) {
    m_wide = width >= kWideBreakpoint;
    // The caption strip stays in the narrow layout too: the window is frameless once a strip has shown, and
    // without one it could no longer be moved, minimised or closed.
    m_topBar->setVisible(m_wide);
    m_strip->setVisible(!m_wide);
}

namespace {

QString heldSignOutText() {
    return tr2("An account is being created; its password is shown once. Sign out when it has been shown.",
               "يجري إنشاء حساب، وتظهر كلمة مروره مرة واحدة فقط. سجّل الخروج بعد أن تظهر.");
}

// Ends the session from any page: the login page replaces the whole stack, and the logout finishes behind it (a
// sign-in there waits for it to clear the stored session). False while a page holds one-time credentials or their
// dialog is open.
bool mayEndSession(AppRouter& router) {
    return router.mayEndSession() && !OneTimeDialog::isOpenIn(router.view());
}

bool endSession(AppRouter& router) {
    if (!mayEndSession(router)) return false;
    sessionEnd::noteSessionEnds();
    authEntry()->logout();
    // Whatever the session had open over its pages goes with it, wherever it was anchored: from the login page
    // nothing of the session can be reached. After the logout began, so that an opener resumed by its sheet's or
    // dialog's end finds the session over.
    closeSessionOverlays();
    router.endSession(QStringLiteral("/login"));
    // The signed-out account's messages go with its pages, also those still waiting for their turn.
    SnackBar::dismissAll();
    return true;
}

// The router on screen: the app's, or a test's own.
AppRouter* routerOnScreen() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        auto* view = qobject_cast<RouterView*>(top);
        if (!view) view = top->findChild<RouterView*>();
        if (view && view->router()) return view->router();
    }
    return nullptr;
}

// The server refused to renew the session: it ends here as a sign-out does, once a page issuing one-time
// credentials has shown them.
void endRefusedSession(SessionTicket since) {
    if (!since.holds() || !hasAuthEntry() || !authEntry()->state().isAuthenticated) return;
    AppRouter* router = routerOnScreen();
    if (!router) router = &routerEntry();
    if (!mayEndSession(*router)) {
        QTimer::singleShot(500, router, [since] { endRefusedSession(since); });
        return;
    }
    sessionEnd::noteEndedByServer(authEntry()->state().user);
    endSession(*router);
}

}  // namespace

bool HomeShell::signOut(AppRouter* router) {
    AppRouter& target = router ? *router : routerEntry();
    if (endSession(target)) return true;
    if (QWidget* page = target.currentPage()) SnackBar::showError(page, heldSignOutText());
    return false;
}

HomeShell* HomeShell::of(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* shell = qobject_cast<HomeShell*>(w)) return shell;
    }
    return nullptr;
}

void installHomeShellFrame() {
    installShellFrame([](QWidget* page, const QString& location, QWidget* parent) -> QWidget* {
        return new HomeShell(page, location, parent);
    });
    sessionGeneration::setRefusedHandler([] { endRefusedSession(SessionTicket::now()); });
    SyncService::setRefusalNotice(showRefusalNotice);
}

void showRefusalNotice(const QString& text, const SessionTicket& session) {
    if (!session.holds()) return;
    AppRouter* router = routerOnScreen();
    if (!router) router = &routerEntry();
    // A refused action is work the user believed saved: its notice stays 10 s, not a passing 4 s, and a click
    // closes it sooner.
    SnackBar::showError(router->view(), text)->holdUntilClosed(10000);
}

namespace {
[[maybe_unused]] const bool homeShellFrameInstalled = (installHomeShellFrame(), true);
}  // namespace
