/*
 * Runs the real application against a development backend in the same process, and drives it
 * through its widgets as a user would. App puts the storage and connectivity fakes in first,
 * starts the backend, points the settings at its server, registers the services and only then
 * shows the root window. Much of this state is process-wide, so the destructor unwinds it step by
 * step, and two App objects must not be alive together. The free functions work on whichever
 * router is current and wait by running the event loop.
 */
#include "tests/support/ui/e2e_app.h"

#include "core/settings/app_settings.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "core/startup/start_up_sequence.h"
#include "core/storage/local_store.h"
#include "core/storage/session_store.h"
#include "core/theme/root_app.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/home/home_shell.h"
#include "shell/home/shell_drawer.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/router/app_router.h"
#include "shell/router/router_entry.h"
#include "shell/home/primary_app_bar.h"
#include "shell/ui/window_overlay.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/ui_test_env.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"
#include "tools/dev-backend/route_registry.h"
#include "tools/dev-backend/shell_routes.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace e2e {

void settle(int rounds) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents();
}

bool waitFor(const std::function<bool()>& done, int milliseconds) { return QTest::qWaitFor(done, milliseconds); }

// The drawer appears some time after the click, so the overlay host is looked up again on every
// poll. Visible drawers are searched from the last child backwards: with an old one still closing
// and a new one opening after it, the new one is returned.
ShellDrawer* openDrawerFromMenu(AppRouter& router, int milliseconds) {
    QWidget* page = router.currentPage();
    auto* bar = page ? page->findChild<PrimaryAppBar*>() : nullptr;
    if (!bar || !bar->leadingButton()->isVisible()) return nullptr;
    QTest::mouseClick(bar->leadingButton(), Qt::LeftButton);
    ShellDrawer* drawer = nullptr;
    waitFor(
        [&] {
            QWidget* host = WindowOverlay::hostOf(page);
            if (!host) return false;
            const auto drawers = host->findChildren<ShellDrawer*>();
            for (auto it = drawers.rbegin(); it != drawers.rend() && !drawer; ++it)
                if ((*it)->isVisible()) drawer = *it;
            return drawer != nullptr;
        },
        milliseconds);
    return drawer;
}

// Sends a list request straight to dispatch() with a token issued for the account, so neither the
// app nor the HTTP server takes part. An unknown account or a reply without "data" gives an empty
// list.
std::vector<nlohmann::ordered_json> backendLeads(DevBackend& backend, const QString& name, const QString& account) {
    std::vector<nlohmann::ordered_json> found;
    DevAccount* rep = backend.findAccount(account);
    if (!rep) return found;
    DevRequest request;
    request.method = "GET";
    request.path = QStringLiteral("marketing/leads/");
    request.query.addQueryItem(QStringLiteral("search"), name);
    request.headers["authorization"] = "Bearer " + backend.issueTokens(*rep).access.toUtf8();
    const DevReply reply = backend.dispatch(std::move(request));
    // With exceptions turned off, a body that is not JSON comes back as a discarded value, which
    // the is_object() check below turns away.
    const auto body = nlohmann::ordered_json::parse(reply.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("data")) return found;
    // Only an exact phy_name counts, whatever else the search brought back.
    for (const auto& lead : body["data"].value("results", nlohmann::ordered_json::array()))
        if (lead.value("phy_name", std::string()) == name.toStdString()) found.push_back(lead);
    return found;
}

Backend::Backend(const Options& options) {
    DevBackendSettings settings;
    settings.signingSecret = options.signingSecret;
    settings.accountPassword = options.accountPassword;
    backend_ = std::make_unique<DevBackend>(settings);
    seedAccounts(*backend_);
    registerDevBackendRoutes(*backend_);
    // The notifications route stands for the whole set of shell routes: if it is there, the
    // program has linked them in and they are not registered a second time.
    if (options.shellRoutes && !backend_->hasRoute("GET", QStringLiteral("marketing/notifications/")))
        registerShellRoutes(*backend_);
    server_ = options.makeServer ? options.makeServer(*backend_) : std::make_unique<DevBackendServer>(*backend_);
}

// The server was built on a reference to the backend, so it has to go first.
Backend::~Backend() {
    server_.reset();
    backend_.reset();
}

namespace {

// The storage and the connectivity go in before the backend, as the app's own start-up has them first.
std::shared_ptr<FakeConnectivity> installDeviceFakes(const std::shared_ptr<SecureStorage>& storage) {
    SecureStorage::install(storage ? storage : std::make_shared<InMemorySecureStorage>());
    return FakeConnectivity::install(true);
}

}  // namespace

App::App(const Options& options)
    : accountPassword_(options.accountPassword),
      resetFeatures_(options.resetFeatures),
      connectivity_(installDeviceFakes(options.storage)),
      backend_({.signingSecret = options.signingSecret,
                .accountPassword = options.accountPassword,
                .shellRoutes = options.shellRoutes,
                .makeServer = options.makeServer}) {
    // Set before registerServices() runs, so the services are registered with the settings already
    // naming this backend and its secret.
    AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, backend_.server().origin());
    AppSettings::instance().setForTesting(AppSettings::Key::signingSecret, options.signingSecret);

    resetAuthEntryForTesting();
    if (resetFeatures_) resetFeatures_();
    SessionStore::instance().resetMemoryForTesting();
    if (options.offlineQueue) {
        storeFolder_ = std::make_unique<QTemporaryDir>();
        // The store is a process-wide object, so it is closed before being moved to the new folder
        // and opened there.
        LocalStore::instance().close();
        LocalStore::instance().setDirectory(storeFolder_->path());
        QCoro::waitFor(initLocalStoreAdapters(LocalStore::instance()));
    }
    ServiceLocator::instance().resetForTesting();
    QCoro::waitFor(registerServices());
    registerAuthServices(ServiceLocator::instance());
    installHomeShellFrame();
    installRouterAsRootContent();
    if (options.appLook) useAppLookForTests();
    // The window comes last, when the services, the home frame and the router content it shows are
    // all in place.
    root_ = std::make_unique<RootApp>();
    root_->resize(options.windowSize);
    root_->show();
}

// The window goes first and the event loop gets a few rounds, so calls it left queued run while
// the services still exist. The backend is a member and is destroyed only after this body, so it
// is there throughout the teardown.
App::~App() {
    root_.reset();
    settle();
    resetNotificationsEntry();
    resetAuthEntryForTesting();
    if (resetFeatures_) resetFeatures_();
    ServiceLocator::instance().resetForTesting();
    AppSettings::instance().resetForTesting();
    FakeConnectivity::uninstall();
    connectivity_.reset();
    if (storeFolder_) {
        // Closed before storeFolder_ is reset, because that deletes the directory and the files in
        // it.
        LocalStore::instance().close();
        LocalStore::instance().setDirectory({});
        storeFolder_.reset();
    }
    SecureStorage::install(nullptr);
}

AppRouter& App::router() { return routerEntry(); }

bool App::reachesLogin() {
    return waitFor([this] { return router().location() == QStringLiteral("/login"); });
}

// Works with real key and mouse events on the page's own fields. A refused sign-in is noticed only
// when the wait runs out, after 30 seconds by default.
QString signInThroughLoginPage(const QString& username, const QString& password) {
    AppRouter& router = routerEntry();
    auto* login = qobject_cast<LoginScreen*>(router.currentPage());
    if (!login) return {};
    QSignalSpy loaded(login, &LoginScreen::savedCredentialsLoaded);
    // Gives the page time to load its saved credentials, so that they do not land in the fields
    // after the typing. The result is ignored: if the signal came earlier or never comes, this
    // costs half a second and the sign-in goes on.
    loaded.wait(500);
    login->identifierField()->clear();
    QTest::keyClicks(login->identifierField(), username);
    login->passwordField()->clear();
    QTest::keyClicks(login->passwordField(), password);
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    // Both conditions are needed, since the router could leave the login page with no user signed
    // in.
    if (!waitFor([&] { return router.location() != QStringLiteral("/login") && authEntry()->state().user; }))
        return {};
    return router.location();
}

void App::signIn(const QString& username, const QString& expectedHome) {
    AppRouter& router = routerEntry();
    ASSERT_NE(qobject_cast<LoginScreen*>(router.currentPage()), nullptr) << router.location().toStdString();
    // The returned page is not used, as the next assertion waits for the expected home and reports
    // where the router stopped.
    signInThroughLoginPage(username, accountPassword_);
    ASSERT_TRUE(waitFor([&] { return router.location() == expectedHome; })) << router.location().toStdString();
    settle();
}

}  // namespace e2e
