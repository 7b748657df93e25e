// The Linux host program on a real X server (Xvfb): what reaches the screen, grabbed from the server itself,
// with keys typed through the XTEST extension as a user types them. The host shows the application's content
// as a native child window, so an overlay that lands beneath it is in the widget tree but never on screen.
#include "tests/runner/on_screen/host_session.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/ui/e2e_app.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace onscreen;

TEST(HostOnScreen, ARefusedSignInShowsItsRedBarOverTheHostWindow) {
    VirtualScreen screen;
    if (!screen.start()) GTEST_SKIP() << "no Xvfb here";
    auto x = XClient::open(screen.display());
    if (!x) GTEST_SKIP() << "no X client libraries with XTEST here";

    FakeRestService service;
    service.route("POST", QStringLiteral("token/"),
                  FakeResponse::json(401, {{"status", "error"}, {"message", "No active account found"}}));

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(screen.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_FRAMES"), QStringLiteral("1"));
    env.remove(QStringLiteral("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME"));
    env.insert(QStringLiteral("TRELLON_SERVER_ORIGIN"), service.origin());
    env.insert(QStringLiteral("TRELLON_SIGNING_SECRET"), QStringLiteral("on-screen-test-secret"));
    // A run of its own: no settings, store or language of the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    // Without a session bus of the test's own, no bus at all: the keyring fails at once instead of launching one.
    if (!env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));

    QProcess host;
    host.setProcessEnvironment(env);
    host.setWorkingDirectory(home.path());
    host.start(QStringLiteral(TRELLON_BUNDLE_DIR "/vantora_field_app"), {});
    ASSERT_TRUE(host.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            out += host.readAllStandardOutput();
            return out.contains("first frame:") || host.state() == QProcess::NotRunning;
        },
        60000))
        << host.readAllStandardError().toStdString();
    ASSERT_TRUE(out.contains("first frame: visible before 0, after 1")) << out.toStdString();

    // Sign in with a wrong password as a user would; the form may still be on its way in, so type again until
    // the refusal shows. With the keyring of the test's session the server refuses it; without one the app
    // refuses it before sending: either way a red bar must reach the screen.
    x->movePointer(kHostWindow.center());
    EXPECT_LT(countPixels(x->grab(kHostWindow), kErrorRed), 500) << "red before any refusal";
    int red = 0;
    for (int attempt = 0; attempt < 10 && red <= 5000; ++attempt) {
        QTest::qWait(1000);
        x->type("nobody");
        x->pressKey(kReturn);
        x->type("wrongpassword");
        x->pressKey(kReturn);
        (void)QTest::qWaitFor(
            [&] {
                red = countPixels(x->grab(kHostWindow), kErrorRed);
                return red > 5000;
            },
            2500);
    }
    const QString picture = QDir::current().filePath(QStringLiteral("host_on_screen.png"));
    if (red <= 5000) x->grab(kHostWindow).save(picture);
    EXPECT_GT(red, 5000) << "no refusal's bar on screen; the screen is in " << picture.toStdString();

    host.terminate();
    if (!host.waitForFinished(10000)) host.kill(), host.waitForFinished();
}

// On a 1280x900 screen, a signed-in partner's hub (a page that needs about 810 px of its own, more than the window
// leaves it below the bars) scrolls inside the host's 1280x720 window: nothing is drawn below the window, before
// or after the sign-in.
TEST(HostOnScreen, ASignedInPageThatNeedsMoreRoomLeavesTheWindowItsSize) {
    VirtualScreen screen;
    if (!screen.start(QStringLiteral("1280x900x24"))) GTEST_SKIP() << "no Xvfb here";
    auto x = XClient::open(screen.display());
    if (!x) GTEST_SKIP() << "no X client libraries with XTEST here";
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no keyring for the session";

    const QString secret = QStringLiteral("on-screen-window-secret");
    const QString password = QStringLiteral("on-screen-window-password");
    NotingBackendServer* server = nullptr;
    e2e::Backend backend(e2e::Backend::Options{.signingSecret = secret,
                                               .accountPassword = password,
                                               .shellRoutes = true,
                                               .makeServer = [&](DevBackend& dev) {
                                                   auto made = std::make_unique<NotingBackendServer>(dev);
                                                   server = made.get();
                                                   return made;
                                               }});

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(screen.display()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_FRAMES"), QStringLiteral("1"));
    env.remove(QStringLiteral("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME"));
    env.insert(QStringLiteral("TRELLON_SERVER_ORIGIN"), backend.server().origin());
    env.insert(QStringLiteral("TRELLON_SIGNING_SECRET"), secret);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), home.path());

    QProcess host;
    host.setProcessEnvironment(env);
    host.setWorkingDirectory(home.path());
    host.start(QStringLiteral(TRELLON_BUNDLE_DIR "/vantora_field_app"), {});
    ASSERT_TRUE(host.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            out += host.readAllStandardOutput();
            return out.contains("first frame:") || host.state() == QProcess::NotRunning;
        },
        60000))
        << host.readAllStandardError().toStdString();

    const QRect below(0, kHostWindow.bottom() + 2, 1280, 900 - kHostWindow.bottom() - 2);
    x->movePointer(kHostWindow.center());
    QTest::qWait(1500);
    const QImage before = x->grab(below);
    ASSERT_FALSE(before.isNull());

    const auto signedIn = [&] {
        return server->wasServed("GET", QStringLiteral("dashboard"));
    };
    for (int attempt = 0; attempt < 5 && !signedIn(); ++attempt) {
        x->type("pharmacy");
        x->pressKey(kReturn);
        x->type(password.toLatin1());
        x->pressKey(kReturn);
        (void)QTest::qWaitFor(signedIn, 8000);
    }
    if (!signedIn()) x->grab(QRect(0, 0, 1280, 900)).save(QDir::current().filePath(QStringLiteral("host_sign_in.png")));
    ASSERT_TRUE(signedIn()) << "the partner's hub never loaded; requests:" << server->servedList().toStdString();
    QTest::qWait(3000);
    const QImage after = x->grab(below);
    // The whole screen, for a person to look at.
    const QString picture = QDir::current().filePath(QStringLiteral("host_window_size.png"));
    x->grab(QRect(0, 0, 1280, 900)).save(picture);
    EXPECT_TRUE(after == before) << "the window grew below its 720 px; the screen is in " << picture.toStdString();

    host.terminate();
    if (!host.waitForFinished(10000)) host.kill(), host.waitForFinished();
}

}  // namespace
