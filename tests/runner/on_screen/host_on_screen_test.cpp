// The Linux host program on a real X server (Xvfb): what reaches the screen, grabbed from the server itself,
// with keys typed through the XTEST extension as a user types them. The host shows the application's content
// as a native child window, so an overlay that lands beneath it is in the widget tree but never on screen.
#include "tests/support/fake_rest_service.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QDir>
#include <QHttpServerRequest>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <memory>

namespace {

// The few Xlib and XTEST calls the test needs, loaded at run time: the build has the libraries but not their
// development headers.
class XClient {
public:
    struct Image {  // the leading fields of Xlib's XImage
        int width, height, xoffset, format;
        char* data;
        int byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, depth, bytesPerLine, bitsPerPixel;
    };

    static std::unique_ptr<XClient> open(const QByteArray& display) {
        auto client = std::unique_ptr<XClient>(new XClient);
        client->m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        client->m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!client->m_x11 || !client->m_xtst || !client->resolve()) return nullptr;
        client->m_display = client->m_openDisplay(display.constData());
        if (!client->m_display) return nullptr;
        return client;
    }

    ~XClient() {
        if (m_display) m_closeDisplay(m_display);
        if (m_xtst) dlclose(m_xtst);
        if (m_x11) dlclose(m_x11);
    }

    void movePointer(int x, int y) {
        m_fakeMotion(m_display, -1, x, y, 0);
        m_sync(m_display, 0);
    }

    void pressKey(unsigned long keysym) {
        const unsigned code = m_keysymToKeycode(m_display, keysym);
        m_fakeKey(m_display, code, 1, 0);
        m_fakeKey(m_display, code, 0, 0);
        m_sync(m_display, 0);
    }

    void type(const char* text) {
        for (const char* c = text; *c; ++c) {
            pressKey(static_cast<unsigned char>(*c));
            QTest::qWait(15);
        }
    }

    // What the screen shows in rect.
    QImage grab(const QRect& rect) {
        const unsigned long allPlanes = ~0UL;
        const int zPixmap = 2;
        auto* image = static_cast<Image*>(m_getImage(m_display, m_defaultRoot(m_display), rect.x(), rect.y(),
                                                     rect.width(), rect.height(), allPlanes, zPixmap));
        if (!image) return {};
        QImage out;
        if (image->bitsPerPixel == 32) {
            out = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height, image->bytesPerLine,
                         QImage::Format_RGB32)
                      .copy();
        }
        m_free(image->data);
        m_free(image);
        return out;
    }

    // The pixels of rect on the screen with exactly this colour.
    int countPixels(const QRect& rect, QRgb colour) {
        const QImage shown = grab(rect);
        if (shown.isNull()) return -1;
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) count += (row[x] & 0xFFFFFFu) == (colour & 0xFFFFFFu);
        }
        return count;
    }

private:
    XClient() = default;

    template <class F>
    bool load(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(library, name));
        return out != nullptr;
    }

    bool resolve() {
        return load(m_x11, "XOpenDisplay", m_openDisplay) && load(m_x11, "XCloseDisplay", m_closeDisplay) &&
               load(m_x11, "XDefaultRootWindow", m_defaultRoot) && load(m_x11, "XKeysymToKeycode", m_keysymToKeycode) &&
               load(m_x11, "XSync", m_sync) && load(m_x11, "XGetImage", m_getImage) && load(m_x11, "XFree", m_free) &&
               load(m_xtst, "XTestFakeKeyEvent", m_fakeKey) && load(m_xtst, "XTestFakeMotionEvent", m_fakeMotion);
    }

    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_display = nullptr;
    void* (*m_openDisplay)(const char*) = nullptr;
    int (*m_closeDisplay)(void*) = nullptr;
    unsigned long (*m_defaultRoot)(void*) = nullptr;
    unsigned char (*m_keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*m_sync)(void*, int) = nullptr;
    void* (*m_getImage)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*m_free)(void*) = nullptr;
    int (*m_fakeKey)(void*, unsigned, int, unsigned long) = nullptr;
    int (*m_fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
};

constexpr unsigned long kReturn = 0xFF0D;

// The development backend, noting the paths it served.
class NotingBackendServer : public DevBackendServer {
public:
    using DevBackendServer::DevBackendServer;
    QStringList served;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        served << request.url().path();
        return DevBackendServer::handleRequest(request, socket);
    }
};
const QRgb kErrorRed = qRgb(0xD6, 0x3B, 0x3B);
// Where the host puts its window (logical pixels, no window manager to move it).
const QRect kHostWindow(10, 10, 1280, 720);

// A private X server for one test; it picks a free display number itself.
class VirtualScreen {
public:
    bool start(const QString& size = QStringLiteral("1400x900x24")) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return false;
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                 QStringLiteral("0"), size, QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp")});
        if (!m_server.waitForStarted(5000)) return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && clock.elapsed() < 10000) m_server.waitForReadyRead(200);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty()) return false;
        m_display = ":" + number;
        return true;
    }

    ~VirtualScreen() {
        if (m_server.state() == QProcess::NotRunning) return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) m_server.kill(), m_server.waitForFinished();
    }

    const QByteArray& display() const { return m_display; }

private:
    QProcess m_server;
    QByteArray m_display;
};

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
    x->movePointer(kHostWindow.center().x(), kHostWindow.center().y());
    EXPECT_LT(x->countPixels(kHostWindow, kErrorRed), 500) << "red before any refusal";
    int red = 0;
    for (int attempt = 0; attempt < 10 && red <= 5000; ++attempt) {
        QTest::qWait(1000);
        x->type("nobody");
        x->pressKey(kReturn);
        x->type("wrongpassword");
        x->pressKey(kReturn);
        (void)QTest::qWaitFor(
            [&] {
                red = x->countPixels(kHostWindow, kErrorRed);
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
    x->movePointer(kHostWindow.center().x(), kHostWindow.center().y());
    QTest::qWait(1500);
    const QImage before = x->grab(below);
    ASSERT_FALSE(before.isNull());

    const auto signedIn = [&] {
        for (const QString& path : server->served)
            if (path.contains(QLatin1String("dashboard"))) return true;
        return false;
    };
    for (int attempt = 0; attempt < 5 && !signedIn(); ++attempt) {
        x->type("pharmacy");
        x->pressKey(kReturn);
        x->type(password.toLatin1().constData());
        x->pressKey(kReturn);
        (void)QTest::qWaitFor(signedIn, 8000);
    }
    if (!signedIn()) x->grab(QRect(0, 0, 1280, 900)).save(QDir::current().filePath(QStringLiteral("host_sign_in.png")));
    std::string asked;
    for (const QString& path : server->served) asked += " " + path.toStdString();
    ASSERT_TRUE(signedIn()) << "the partner's hub never loaded; requests:" << asked;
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
