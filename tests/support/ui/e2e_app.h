#pragma once

#include <QSize>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

class AppRouter;
class DevBackend;
class DevBackendServer;
class FakeConnectivity;
class QTemporaryDir;
class RootApp;
class SecureStorage;

class AppRouter;
class DevBackend;
class ShellDrawer;

namespace e2e {

// Lets the event loop run a few rounds, for layouts and queued calls to land.
void settle(int rounds = 8);
// Runs the event loop until done() holds or the time is up; true when it held.
bool waitFor(const std::function<bool()>& done, int milliseconds = 30000);

// Presses the current page's menu button, as a user opens the drawer, and returns the drawer that came in: the
// newest one on screen (one closed a moment ago may still be on its way out). Null when the page has no menu button
// on screen or no drawer came within the time.
ShellDrawer* openDrawerFromMenu(AppRouter& router, int milliseconds = 10000);

// The backend's own leads whose doctor is `name`, as its list route answers `account`: asked past the app, what a
// second device of the account would see.
std::vector<nlohmann::ordered_json> backendLeads(DevBackend& backend, const QString& name,
                                                 const QString& account = QStringLiteral("med_rep"));

// The development backend with the seeded accounts and every route, served over HTTP.
class Backend {
  public:
    struct Options {
        QString signingSecret;
        QString accountPassword;
        // Adds the shell's routes when the program has not linked them in with the rest.
        bool shellRoutes = false;
        // Serves the backend through a server of the test's own; a plain DevBackendServer when empty.
        std::function<std::unique_ptr<DevBackendServer>(DevBackend&)> makeServer;
    };

    explicit Backend(const Options& options);
    ~Backend();

    DevBackend& backend() { return *backend_; }
    DevBackendServer& server() { return *server_; }

  private:
    std::unique_ptr<DevBackend> backend_;
    std::unique_ptr<DevBackendServer> server_;
};

// The whole application against the development backend: secure storage and connectivity of the tests, the real
// services registered as at start-up, the home shell and the router in a shown root window that starts on its
// way to the login page. The destructor takes it all down again and leaves the process's services empty.
// Types the user name and password into the login page on screen and presses Sign In: the page reached once the
// router has left the login page with a user signed in, or an empty text when there is no login page or no
// sign-in came of it.
QString signInThroughLoginPage(const QString& username, const QString& password);

class App {
  public:
    struct Options {
        QString signingSecret;
        QString accountPassword;
        QSize windowSize{1280, 800};
        // The session's storage; a fresh in-memory one when empty.
        std::shared_ptr<SecureStorage> storage;
        // As for Backend.
        bool shellRoutes = false;
        std::function<std::unique_ptr<DevBackendServer>(DevBackend&)> makeServer;
        // Clears state held by the features' entries (their controllers); runs before the services are registered
        // and again on the way down.
        std::function<void()> resetFeatures;
        // The app's theme and fonts on the test application.
        bool appLook = false;
        // The process's local store in a folder of its own with the offline queue open, as start-up leaves it,
        // so that writes made offline are queued and flushed.
        bool offlineQueue = false;
    };

    explicit App(const Options& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    DevBackend& backend() { return backend_.backend(); }
    DevBackendServer& server() { return backend_.server(); }
    RootApp* root() { return root_.get(); }
    // The device's connection: setOnline() switches it as the platform would report it.
    FakeConnectivity& connectivity() { return *connectivity_; }
    AppRouter& router();

    // Waits until the router shows the login page.
    bool reachesLogin();
    // Signs in through the login page's own fields and waits until the router shows the role's home.
    // Reports through gtest: wrap the call in ASSERT_NO_FATAL_FAILURE.
    void signIn(const QString& username, const QString& expectedHome);

  private:
    QString accountPassword_;
    std::function<void()> resetFeatures_;
    std::shared_ptr<FakeConnectivity> connectivity_;
    std::unique_ptr<QTemporaryDir> storeFolder_;
    Backend backend_;
    std::unique_ptr<RootApp> root_;
};

}  // namespace e2e
