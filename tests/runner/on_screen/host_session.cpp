/*
 * Runs the host program on a virtual X display and judges it from outside, by its printed output,
 * its requests to a local backend and the pixels it shows. The display has to start first, because
 * the window manager and the host are both given its number through DISPLAY. The waiting helpers
 * poll through QTest::qWaitFor, which keeps the event loop turning, so objects in the test's own
 * thread go on working meanwhile. The pixel helpers return screen coordinates, translated back
 * from the grabbed rectangle, so their results can be used for further grabs or pointer positions.
 */
#include "tests/runner/on_screen/host_session.h"

#include "tests/support/ui/screenshot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QStandardPaths>
#include <QTest>

#include <qt6keychain/keychain.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>

namespace onscreen {

bool VirtualScreen::start(const QString& size) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) return false;
    // Set before the launch, so a false return with this flag still unset means the server is not
    // installed, while one with it set is a failure described in m_failure.
    m_installed = true;
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output, so parallel runs need not agree on one.
    m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // A busy machine may take its time to start a server; one that is installed and does not come up is a failure
    // of the run, not a reason to skip it.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    if (!m_server.waitForStarted(60000)) {
        m_failure = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Ends on a complete line, after a minute, or as soon as the server exits. Waiting for a whole
    // line keeps a number that arrives in pieces from being read half.
    while (!m_server.canReadLine() && clock.elapsed() < 60000 && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(200);
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty()) {
        m_failure = QStringLiteral("Xvfb gave no display within a minute: ") +
                    QString::fromLocal8Bit(m_server.readAllStandardError().right(2000));
        return false;
    }
    // The server writes a bare number: "99" becomes ":99", the form DISPLAY needs.
    m_display = ":" + number;
    return true;
}

// Needs a successful start() before it, since m_display is empty until then. A missing program and
// a failed launch both give false, and m_failure is left untouched.
bool VirtualScreen::startWindowManager() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty() || m_display.isEmpty()) return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    m_windowManager.setProcessEnvironment(environment);
    // The start-up command runs once openbox manages the screen; its word on the shared output says so.
    m_windowManager.start(program, {QStringLiteral("--startup"), QStringLiteral("echo window-manager-ready")});
    if (!m_windowManager.waitForStarted(5000)) return false;
    QElapsedTimer clock;
    clock.start();
    // The output is gathered across reads because the awaited word may arrive split between two of
    // them.
    QByteArray said;
    while (!said.contains("window-manager-ready") && clock.elapsed() < 15000 &&
           m_windowManager.state() == QProcess::Running) {
        m_windowManager.waitForReadyRead(200);
        said += m_windowManager.readAllStandardOutput();
    }
    return said.contains("window-manager-ready");
}

// The window manager is a client of the display, so it goes first; stopping the server before it
// would cut its connection. Each process gets five seconds to end politely before it is killed.
VirtualScreen::~VirtualScreen() {
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000)) m_windowManager.kill(), m_windowManager.waitForFinished();
    }
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) m_server.kill(), m_server.waitForFinished();
}

namespace {

QByteArray methodText(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        default:
            return "OTHER";
    }
}

}  // namespace

// The request is noted before the base class handles it, so the list also holds requests for which
// the base returns false.
bool NotingBackendServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    served.push_back({methodText(request.method()), request.url().path(), request.body()});
    return DevBackendServer::handleRequest(request, socket);
}

bool NotingBackendServer::wasServed(const QByteArray& method, const QString& pathPart) const {
    return countServed(method, pathPart) > 0;
}

// The path matches by substring, so "/visits" also counts "/visits/7", and an empty pathPart
// counts every request of that method. The method must match exactly, in the upper-case form
// methodText gives; methods it does not list are counted under "OTHER".
int NotingBackendServer::countServed(const QByteArray& method, const QString& pathPart) const {
    int count = 0;
    for (const Served& one : served) count += one.method == method && one.path.contains(pathPart);
    return count;
}

QString NotingBackendServer::servedList() const {
    QString list;
    for (const Served& one : served) list += QLatin1Char(' ') + QString::fromLatin1(one.method) + QLatin1Char(' ') + one.path;
    return list;
}

HostProgram::HostProgram(const Options& options) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(options.display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_FRAMES"), QStringLiteral("1"));
    // The test's own environment is inherited, so a value set there has to be taken out
    // explicitly.
    env.remove(QStringLiteral("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME"));
    // The GUI thread's stalls after the first frame, told at the end of each case (they explain a slow step).
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_STALLS"), QStringLiteral("50"));
    env.insert(QStringLiteral("TRELLON_SERVER_ORIGIN"), options.origin);
    env.insert(QStringLiteral("TRELLON_SIGNING_SECRET"), options.signingSecret);
    // A run of its own: no settings, store or language of the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), m_home.path());
    // Without a session bus of the test's own, no bus at all: the keyring fails at once instead of launching one.
    if (!options.sessionBus || !env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("no-bus")));
    // Applied last, so a caller's extra value overrides any setting made above, the private
    // folders and the bus address included.
    for (const QString& key : options.extra.keys()) env.insert(key, options.extra.value(key));

    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_home.path());
    m_process.start(QStringLiteral(TRELLON_BUNDLE_DIR "/vantora_field_app"), {});
    // The constructor reports no result; after a failed start, waitForFirstFrame returns false
    // because the expected text never appears.
    m_process.waitForStarted(10000);
}

HostProgram::~HostProgram() { stop(); }

// Any "first frame:" text or the end of the program stops the wait, but only the exact counts
// pass: "first frame: visible before 1, after 1" gives false at once instead of using up the time.
bool HostProgram::waitForFirstFrame(int milliseconds) {
    (void)QTest::qWaitFor([&] { return output().contains("first frame:") || !running(); }, milliseconds);
    return output().contains("first frame: visible before 0, after 1");
}

// Adds what has arrived since the last call to everything read before, so a search covers the
// whole run. The reference is to the growing member, and its contents change with later calls.
const QByteArray& HostProgram::output() {
    m_output += m_process.readAllStandardOutput();
    return m_output;
}

const QByteArray& HostProgram::log() {
    m_log += m_process.readAllStandardError();
    return m_log;
}

// Does nothing once the program has ended, so the destructor may follow an explicit call.
void HostProgram::stop() {
    if (!running()) return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) m_process.kill(), m_process.waitForFinished();
    // Read after the exit, so that lines written during shutdown are kept too.
    output();
    log();
    QByteArray stalls;
    for (const QByteArray& line : m_output.split('\n'))
        if (line.startsWith("stall: ")) stalls += "  " + line + '\n';
    if (!stalls.isEmpty()) std::cout << "the host's GUI thread stalled:\n" << stalls.toStdString() << std::flush;
}

// A parameterised test's name holds a slash; the pictures stay in one folder.
StepShots::StepShots(XClient& x, QString test) : m_x(x), m_test(test.replace(QLatin1Char('/'), QLatin1Char('_'))) {}

QString StepShots::save(const QString& step) {
    const QString dir = screenshotDir() + QStringLiteral("/host_on_screen");
    QDir().mkpath(dir);
    // The number is padded to two digits so that files sort in step order: test "Login/0", number
    // 3 and step "open" give "Login_0_03_open.png".
    const QString path =
        dir + QStringLiteral("/%1_%2_%3.png").arg(m_test).arg(m_next++, 2, 10, QLatin1Char('0')).arg(step);
    m_x.grabScreen().save(path);
    return path;
}

// The button's rectangle is relative to the window, so it is shifted by the window's corner before
// the screen is grabbed.
bool waitForLoginPage(XClient& x, int milliseconds, const QRect& window) {
    const QRect button = kLoginSignInButton.translated(window.topLeft());
    // Most of the button's face: its label covers the rest.
    return waitForShare(x, button, kPrimaryBlue, 0.5, milliseconds);
}

bool waitForShare(XClient& x, const QRect& rect, QRgb colour, double share, int milliseconds) {
    // The share becomes a pixel count, rounded down: 200 by 40 at 0.5 asks for 4000 pixels. An
    // empty rectangle asks for 0 and passes on the first look.
    const int pixels = static_cast<int>(rect.width() * rect.height() * share);
    return QTest::qWaitFor([&] { return countPixels(x.grab(rect), colour, 2) >= pixels; }, milliseconds);
}

// The image must be the grab of rect, in a 32-bit format, since rows are read as QRgb. Both
// corners are inclusive: matches in columns 10 to 19 with rect starting at x 100 give a box from
// 110 to 119, 10 wide. Pass at least 1 for pixels, because the starting limits form no usable box
// when nothing matches.
QRect boxOfColour(const QImage& shown, const QRect& rect, QRgb colour, int pixels) {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int px = 0; px < shown.width(); ++px) {
            const QRgb p = row[px];
            // Each channel may differ by 2, so 100 matches 98 to 102; alpha is ignored.
            if (std::abs(qRed(p) - qRed(colour)) > 2 || std::abs(qGreen(p) - qGreen(colour)) > 2 ||
                std::abs(qBlue(p) - qBlue(colour)) > 2)
                continue;
            left = std::min(left, px), right = std::max(right, px), top = std::min(top, y), bottom = std::max(bottom, y);
            ++count;
        }
    }
    if (count < pixels) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(rect.topLeft());
}

// Returns a box only after it has stayed identical for gap milliseconds, so a caller does not aim
// at something still moving. The time limit has to exceed gap, since the first sighting merely
// starts the clock.
std::optional<QRect> waitForSteadyBox(XClient& x, const std::function<QRect()>& region, QRgb colour, int pixels,
                                      const std::function<bool(const QRect&)>& fits, int milliseconds, int gap) {
    QRect last;
    QElapsedTimer seen;
    std::optional<QRect> steady;
    (void)QTest::qWaitFor([&] {
        // Asked anew on every poll, so the search can follow a region that moves.
        const QRect where = region();
        QRect box = where.isEmpty() ? QRect() : boxOfColour(x.grab(where), where, colour, pixels);
        // A box that does not fit is treated like no box at all, so it also restarts the steady
        // period.
        if (!box.isEmpty() && fits && !fits(box)) box = QRect();
        // An empty box never equals a found one, so the clock has been started before its elapsed
        // time is read. With a gap of 300, a box that shifts by one pixel at 100 ms is accepted at
        // 400 ms at the earliest.
        if (box.isEmpty() || box != last) {
            last = box;
            seen.start();
            return false;
        }
        if (seen.elapsed() < gap) return false;
        steady = box;
        return true;
    }, milliseconds);
    return steady;
}

std::optional<QPoint> waitForLoginIdentifier(XClient& x, int milliseconds, const QRect& window) {
    constexpr int kIdentifierAboveSignIn = 186;
    // The margin finds a button drawn up to 24 pixels away from its expected place.
    const QRect around = kLoginSignInButton.adjusted(-24, -24, 24, 24).translated(window.topLeft());
    const std::optional<QRect> face = waitForSteadyBox(
        x, [&] { return around; }, kPrimaryBlue, 5000,
        [](const QRect& box) {
            // The size check turns away a patch of the same blue that is larger or smaller, such
            // as a button only partly visible.
            return std::abs(box.width() - kLoginSignInFace.width()) <= 4 &&
                   std::abs(box.height() - kLoginSignInFace.height()) <= 4;
        },
        milliseconds);
    if (!face) return std::nullopt;
    // Measured from the face actually found, not the expected one, so the point moves with the
    // layout: a top edge at 600 gives y 414.
    return QPoint(face->center().x(), face->top() - kIdentifierAboveSignIn);
}

// The earlier image should be a grab of the same rectangle. More than pixels must differ, so 0 is
// met by a single changed pixel.
bool waitForChange(XClient& x, const QRect& rect, const QImage& before, int pixels, int milliseconds) {
    return QTest::qWaitFor([&] { return countChangedPixels(before, x.grab(rect)) > pixels; }, milliseconds);
}

bool waitForColour(XClient& x, const QRect& rect, QRgb colour, int pixels, int milliseconds, int* seen) {
    int count = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            count = countPixels(x.grab(rect), colour, 2);
            return count > pixels;
        },
        milliseconds);
    // Holds the count of the last look, on a timeout as well, so a failing test can tell how close
    // it came.
    if (seen) *seen = count;
    return shown;
}

// Looks once, without waiting, and returns the mean position of the matches: columns 10, 11 and 15
// give 12. For a hollow or curved shape that point may lie off the colour. Pass at least 1 for
// pixels, since the sums are divided by the count.
std::optional<QPoint> centreOfColour(XClient& x, const QRect& rect, QRgb colour, int pixels) {
    const QImage shown = x.grab(rect);
    // The sums are 64-bit because a fully matching 2560 by 1440 grab adds up to about 4.7 billion,
    // beyond a 32-bit int.
    qint64 sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int px = 0; px < shown.width(); ++px) {
            const QRgb p = row[px];
            if (std::abs(qRed(p) - qRed(colour)) > 2 || std::abs(qGreen(p) - qGreen(colour)) > 2 ||
                std::abs(qBlue(p) - qBlue(colour)) > 2)
                continue;
            sumX += px, sumY += y, ++count;
        }
    }
    if (count < pixels) return std::nullopt;
    return rect.topLeft() + QPoint(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
}

// The time limit is shared by all entries, not given to each. The first failure ends the run, and
// entries deleted before it stay deleted.
bool clearHostKeyring(int milliseconds) {
    // The host's names (organisation/application) name its entries.
    const QString service = QStringLiteral("Trellon/vantora_field_app");
    // Only the names listed here are deleted, so a new entry the host stores has to be added.
    static const char* const kEntries[] = {
        "access_token",    "refresh_token",      "tenant_id", "tenant_org_id", "tenant_org_name", "tenant_clinic_id",
        "tenant_clinic_name", "user_role",       "user_id",   "device_id",     "saved_username",  "saved_password",
        "biometric_enabled", "enterprise_app_language", "vantora_store_key", "last_sync_timestamp"};
    QElapsedTimer clock;
    clock.start();
    for (const char* entry : kEntries) {
        QKeychain::DeletePasswordJob job(service);
        // The job lives on the stack, so it must not delete itself when it finishes.
        job.setAutoDelete(false);
        // Without the fallback, an unreachable keyring is reported as an error instead of the job
        // turning to plain settings storage.
        job.setInsecureFallback(false);
        job.setKey(QString::fromLatin1(entry));
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
        job.start();
        // At least 1 ms is left for each entry: with 5000 allowed and 5200 spent, the wait is 1
        // rather than -200.
        if (!QTest::qWaitFor([&] { return finished; }, std::max<qint64>(1, milliseconds - clock.elapsed()))) return false;
        // An entry that is not there counts as deleted, so an already empty keyring succeeds.
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) return false;
    }
    return true;
}

bool waitUntil(const std::function<bool()>& done, int milliseconds) { return QTest::qWaitFor(done, milliseconds); }

}  // namespace onscreen
