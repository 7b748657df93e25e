#pragma once

#include "tests/runner/on_screen/x_client.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace onscreen {

// A private X server for one test; it picks a free display number itself.
class VirtualScreen {
public:
    bool start(const QString& size = QStringLiteral("1400x900x24"));
    // Whether Xvfb is installed at all, and why an installed one did not start.
    bool installed() const { return m_installed; }
    const QString& failure() const { return m_failure; }
    // Starts a window manager (openbox) on the screen and waits until it manages windows; false when none is
    // installed or it did not come up.
    bool startWindowManager();
    ~VirtualScreen();
    const QByteArray& display() const { return m_display; }

private:
    QProcess m_windowManager;
    QProcess m_server;
    QByteArray m_display;
    bool m_installed = false;
    QString m_failure;
};

// One request the backend served.
struct Served {
    QByteArray method;
    QString path;
    QByteArray body;
};

// The development backend, noting what it served.
class NotingBackendServer : public DevBackendServer {
public:
    using DevBackendServer::DevBackendServer;
    std::vector<Served> served;

    bool wasServed(const QByteArray& method, const QString& pathPart) const;
    int countServed(const QByteArray& method, const QString& pathPart) const;
    QString servedList() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
};

// The host program `vantora_field_app` of the bundle, on a virtual screen, in a home of its own (settings, store,
// cache), started against `origin`.
class HostProgram {
public:
    struct Options {
        QByteArray display;
        QString origin;
        QString signingSecret;
        // Extra environment, such as a missing system bus.
        QProcessEnvironment extra;
        // Use the test's session bus (and its keyring); without one the host gets no bus at all.
        bool sessionBus = true;
    };

    explicit HostProgram(const Options& options);
    ~HostProgram();

    // Waits for the host's report of its first frame; false when it ended or never reported.
    bool waitForFirstFrame(int milliseconds = 60000);
    const QByteArray& output();
    // What the host wrote to its error stream so far (the application's log in a debug build).
    const QByteArray& log();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    void stop();

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_log;
};

// Screenshots of a test's steps, numbered in order, under <screenshots>/host_on_screen/.
class StepShots {
public:
    StepShots(XClient& x, QString test);
    // Saves the whole screen; returns the file's path.
    QString save(const QString& step);

private:
    XClient& m_x;
    QString m_test;
    int m_next = 1;
};

// Clears what a host keeps in the session's keyring (its session, the remembered account, the language, the store's
// key), so that the next host starts as on a first run whatever the last one left; false when the keyring did not
// answer in time.
bool clearHostKeyring(int milliseconds = 20000);

// Runs the event loop (the backend serves meanwhile) until done() holds; true when it did in time.
bool waitUntil(const std::function<bool()>& done, int milliseconds);

// Waits until `rect` differs from `before` in more than `pixels` pixels.
bool waitForChange(XClient& x, const QRect& rect, const QImage& before, int pixels, int milliseconds = 20000);
// Waits until rect shows more than `pixels` pixels of `colour`; the count seen last goes to `seen`.
bool waitForColour(XClient& x, const QRect& rect, QRgb colour, int pixels, int milliseconds, int* seen = nullptr);
// The centre of the pixels of `colour` in rect (screen coordinates), when there are at least `pixels` of them.
std::optional<QPoint> centreOfColour(XClient& x, const QRect& rect, QRgb colour, int pixels = 20);

// Where the host puts its window (logical pixels, no window manager to move it).
inline const QRect kHostWindow(10, 10, 1280, 720);
// Waits until the login page takes input: its SIGN IN button where the wide layout puts it, in its own blue over
// most of its face. A busy or disabled button is lighter and a card still fading in is blended with the page, so the
// exact colour is there only once the form is shown and ready.
// `window` is where the host's window shows its content (kHostWindow without a window manager).
bool waitForLoginPage(XClient& x, int milliseconds = 60000, const QRect& window = kHostWindow);
// Waits until at least `share` (0 to 1) of rect shows `colour`.
bool waitForShare(XClient& x, const QRect& rect, QRgb colour, double share, int milliseconds);
// The box around the pixels of `colour` in rect (screen coordinates); an empty one when there are fewer than
// `pixels` of them.
QRect boxOfColour(const QImage& shown, const QRect& rect, QRgb colour, int pixels);

// Waits until `colour` shows in the rect that `region` gives on each read as a box of at least `pixels` pixels that
// `fits` takes, the same box on two reads at least `gap` ms apart: a control that slides or rises in, or a page
// built again, shows another box or none from one read to the next until it stands where it will be pressed. The
// box on the screen.
std::optional<QRect> waitForSteadyBox(XClient& x, const std::function<QRect()>& region, QRgb colour, int pixels,
                                      const std::function<bool(const QRect&)>& fits, int milliseconds, int gap = 100);
// Waits until the login page's SIGN IN stands in its own blue (lighter while busy, blended while the card fades in)
// and gives the middle of the identifier field, which has no look of its own to be found by: it stands a fixed way
// above SIGN IN. `window` as for waitForLoginPage.
std::optional<QPoint> waitForLoginIdentifier(XClient& x, int milliseconds = 60000, const QRect& window = kHostWindow);
// The login page's SIGN IN button, from the window's top left (wide layout): most of its face, the size of its
// whole face, and its colour.
inline const QRect kLoginSignInButton(812, 535, 296, 42);
inline const QSize kLoginSignInFace(306, 52);
inline const QRgb kPrimaryBlue = qRgb(0x00, 0x88, 0xFE);
inline constexpr unsigned long kReturn = 0xFF0D;
inline constexpr unsigned long kEscape = 0xFF1B;
inline const QRgb kErrorRed = qRgb(0xD6, 0x3B, 0x3B);
inline const QRgb kSuccessGreen = qRgb(0x16, 0xC6, 0x0C);

}  // namespace onscreen
