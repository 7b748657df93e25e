// The native plug-ins' implementations, against the interfaces that core declares.
#include "core/async/async_helpers.h"
#include "core/offline/connectivity_monitor.h"
#include "core/offline/server_reachability.h"
#include "core/platform/file_open_dialog.h"
#include "core/platform/geolocation.h"
#include "core/platform/local_user_verification.h"
#include "core/platform/url_launcher.h"
#include "core/platform/window_control.h"
#include "core/storage/secure_storage.h"
#include "platform/services/qt_connectivity_monitor.h"
#include "platform/services/server_probe.h"
#include "platform/plugins/file_open_dialog/qt_file_open_dialog.h"
#include "platform/plugins/image_picker/camera_library.h"
#include "platform/plugins/image_picker/qt_image_picker.h"
#include "platform/services/qt_geolocation.h"
#include "platform/plugins/local_user_verification/unavailable_user_verification.h"
#include "platform/plugins/native_plugins.h"
#include "platform/plugins/url_launcher/desktop_url_launcher.h"
#include "platform/plugins/window_control/qt_window_control.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/file_dialog_answer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QDesktopServices>
#include <QNmeaPositionInfoSource>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// True when the task fails with E. Awaited inside a coroutine, so a task that fails before its first wait is
// handled like any other.
template <class E, class T>
bool failsWith(QCoro::Task<T> task) {
    // The task comes in as a parameter, so it is moved into the coroutine's own frame and stays
    // alive there until the wait ends.
    return QCoro::waitFor([](QCoro::Task<T> inner) -> QCoro::Task<bool> {
        try {
            co_await std::move(inner);
        } catch (const E&) {
            // Only E, or a type derived from it, counts as the expected failure.
            co_return true;
        } catch (...) {
        }
        // Reached when the task succeeds and also when it throws something other than E. The empty
        // catch-all keeps such an exception from leaving the helper, so the caller's expectation
        // fails instead.
        co_return false;
    }(std::move(task)));
}

// Takes the place of the desktop's link handlers. QDesktopServices calls the slot by its name,
// "open", through the meta-object, so the class needs Q_OBJECT and the .moc include at the end of
// this file.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    // In the order opened; the test clears it before each case, so its size is the count for one
    // link.
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST(UrlLauncherPlugin, OpensOnlyWebTelephoneAndMailLinks) {
    UrlRecorder recorder;
    const QStringList schemes = {"http", "https", "tel", "mailto", "file", "javascript", "whatsapp", "ftp"};
    // The refused schemes get the recorder too, so a link that slips past the launcher's check is
    // counted here instead of opening a real program.
    for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    struct Case {
        const char* url;
        bool launched;
    };
    // The wa.me row passes because its scheme is https, while whatsapp itself is refused. The
    // upper-case row passes because QUrl lower-cases the scheme when it parses. The empty text
    // gives a URL with no scheme at all.
    const Case cases[] = {
        {"https://wa.me/967771234567?text=Hello", true},
        {"http://example.com/", true},
        {"tel:+967771234567", true},
        {"mailto:support@example.com", true},
        {"HTTPS://MAPS.EXAMPLE.COM/maps/search/?api=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"whatsapp://send?phone=967", false},
        {"ftp://example.com/file", false},
        {"", false},
    };
    DesktopUrlLauncher launcher;
    for (const Case& c : cases) {
        recorder.opened.clear();
        const bool launched = QCoro::waitFor(launcher.launchExternal(QUrl(QString::fromUtf8(c.url))));
        // The answer and the effect are checked apart: a refused link must report false and must
        // also have opened nothing.
        EXPECT_EQ(launched, c.launched) << c.url;
        EXPECT_EQ(recorder.opened.size(), c.launched ? 1 : 0) << c.url;
    }
    // The handlers hold a plain pointer to the recorder, a local object, so they have to go before
    // this test returns.
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

TEST(WindowControlPlugin, ActsOnTheWindowOfTheMomentAndIgnoresNone) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    QWidget* target = &window;
    // The control gets a function, not a window. It captures target by reference, so assigning
    // target below changes what the next call acts on without a new control.
    QtWindowControl control([&target] { return target; });

    control.maximize();
    EXPECT_TRUE(control.isMaximized());
    control.restore();
    EXPECT_FALSE(control.isMaximized());
    control.minimize();
    EXPECT_TRUE(window.isMinimized());
    // Brings the window back from minimised before the frame is changed.
    control.restore();

    control.setFrameless(true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt hides a widget when its window flags change, so the control has to show the window again
    // for this to hold.
    EXPECT_TRUE(window.isVisible()) << "changing the frame keeps a shown window shown";
    control.close();
    EXPECT_FALSE(window.isVisible());

    // From here the function gives null, as when there is no window. Each call has to notice that
    // by itself, and the question about the maximised state answers false.
    target = nullptr;
    control.maximize();
    control.startDrag();
    control.close();
    EXPECT_FALSE(control.isMaximized());
}

TEST(LocalUserVerificationPlugin, ReportsNotAvailable) {
    UnavailableUserVerification verification;
    EXPECT_FALSE(QCoro::waitFor(verification.isDeviceSupported()));
    // Carries the error's code out of the coroutine as an ordinary result. A call that returns
    // without throwing gives "passed", so the comparison below fails with a readable text.
    const QString code = QCoro::waitFor([&]() -> QCoro::Task<QString> {
        try {
            co_await verification.authenticate(QStringLiteral("Login with Biometrics"), {});
        } catch (const LocalUserVerificationError& error) {
            co_return error.code();
        }
        co_return QStringLiteral("passed");
    }());
    EXPECT_EQ(code, QString::fromLatin1(LocalUserVerificationError::notAvailable));
}

// A recorded position: 48.1173 N, 11.516667 E.
constexpr char kRecordedFix[] =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// Builds the factory that QtGeolocation calls for its position source. The source belongs to the
// parent it is given and the buffer belongs to the source, so both are deleted with that parent.
QtGeolocation::SourceFactory nmeaSource(QByteArray recording) {
    // The recording is captured by value, because the factory runs after this function has
    // returned and its parameter is gone.
    return [recording](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
        auto* device = new QBuffer(source);
        // The data goes in before the open; QBuffer ignores setData while it is open.
        device->setData(recording);
        device->open(QIODevice::ReadOnly);
        source->setDevice(device);
        return source;
    };
}

TEST(GeolocationPlugin, ReadsOnePositionFromTheSource) {
    QtGeolocation geolocation(nmeaSource(kRecordedFix));
    EXPECT_TRUE(QCoro::waitFor(geolocation.isLocationServiceEnabled()));
    EXPECT_EQ(QCoro::waitFor(geolocation.checkPermission()), LocationPermission::whileInUse);
    const GeoPosition position = QCoro::waitFor(geolocation.currentPosition(15s));
    // NMEA writes degrees and minutes run together: 4807.038 is 48 + 7.038 / 60 = 48.1173, and
    // 01131.000 is 11 + 31 / 60 = 11.516667. A reader that took the figures as decimal degrees
    // would miss by far more than the tolerance.
    EXPECT_NEAR(position.latitude, 48.1173, 1e-4);
    EXPECT_NEAR(position.longitude, 11.516667, 1e-4);
}

TEST(GeolocationPlugin, FailsWithTimeoutOrWithoutSource) {
    // An empty recording gives a source that exists but has no position to deliver, so only the
    // 200 ms limit can end the wait.
    QtGeolocation silent(nmeaSource(QByteArray()));
    EXPECT_TRUE(failsWith<TimeoutError>(silent.currentPosition(200ms)));

    // A factory may return null. The location service then reads as disabled, and a request fails
    // with GeolocationError even though it was given no time limit.
    QtGeolocation none([](QObject*) -> QGeoPositionInfoSource* { return nullptr; });
    EXPECT_FALSE(QCoro::waitFor(none.isLocationServiceEnabled()));
    EXPECT_TRUE(failsWith<GeolocationError>(none.currentPosition(std::nullopt)));
}

TEST(FileOpenDialogPlugin, GivesTheChosenFileOrNoneWhenCancelled) {
    EXPECT_EQ(QtFileOpenDialog::nameFilter(imageFileRequest()), "Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)");
    // A request that names no file types gives an empty filter, not one with empty brackets.
    EXPECT_EQ(QtFileOpenDialog::nameFilter(FileOpenRequest{}), "");

    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("stamp.png"));
    // Opening for writing creates the empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(picture).open(QIODevice::WriteOnly);
    QtFileOpenDialog dialogs({});
    // The test answers Qt's own dialog; a desktop portal's dialog would be out of its reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);

    // The answer is arranged before the dialog opens, because the wait below does not return until
    // the dialog has closed. Each answer serves one dialog, so the second call needs its own.
    answerNextFileDialog(picture);
    FileOpenRequest request = imageFileRequest(QStringLiteral("Logo"));
    EXPECT_EQ(QCoro::waitFor(dialogs.openFile(request)), std::optional<QString>(picture));
    answerNextFileDialog(std::nullopt);
    EXPECT_EQ(QCoro::waitFor(dialogs.openFile(request)), std::nullopt);
}

// The test program has no camera library beside it, as a bundle that lost it: a picture asked of the camera
// comes from the file dialog, and the log says once why the camera never shows.
TEST(ImagePickerPlugin, ACameraLibraryThatCannotOpenIsLoggedOnceAndTheFileDialogServes) {
    // A dialog that shows nothing: it answers with a fixed path and counts how often it was asked.
    class ChosenFile : public FileOpenDialog {
      public:
        QCoro::Task<std::optional<QString>> openFile(FileOpenRequest) override {
            ++asked;
            co_return QStringLiteral("/pictures/stamp.png");
        }
        int asked = 0;
    };
    LogCapture log;
    auto dialog = std::make_shared<ChosenFile>();
    // The picker gets a function that returns the shared dialog, while the test keeps its own
    // pointer to read the count afterwards.
    QtImagePicker picker([dialog] { return dialog; });
    EXPECT_FALSE(QtImagePicker::hasCamera());
    EXPECT_EQ(QCoro::waitFor(picker.pickImage(ImageSource::camera, {})), std::optional<QString>("/pictures/stamp.png"));
    EXPECT_EQ(QCoro::waitFor(picker.pickImage(ImageSource::camera, {})), std::optional<QString>("/pictures/stamp.png"));
    // Both requests reached the dialog, so the second one was not dropped after the first failure
    // to open the library.
    EXPECT_EQ(dialog->asked, 2);
    const QStringList told = log.lines().filter(QStringLiteral("The camera library could not be opened: "));
    // One line after two requests: the failure is logged the first time only. This is an ASSERT
    // because front() below needs a line to be there.
    ASSERT_EQ(told.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.front().contains(QLatin1String(kCameraLibraryFile))) << told.front().toStdString();
}

TEST(ConnectivityPlugin, MapsTheNetworkStateToConnectionKinds) {
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case {
        R reachability;
        M medium;
        ConnectivityResult expected;
    };
    // The first row keeps WiFi as its medium to show that a disconnected state wins over the
    // medium. Site and Local reach less than the whole internet, yet they count as connected and
    // the medium decides the kind.
    const Case cases[] = {
        {R::Disconnected, M::WiFi, ConnectivityResult::none},
        {R::Online, M::WiFi, ConnectivityResult::wifi},
        {R::Online, M::Ethernet, ConnectivityResult::ethernet},
        {R::Site, M::Cellular, ConnectivityResult::mobile},
        {R::Local, M::Bluetooth, ConnectivityResult::bluetooth},
        // Unknown states read as a connection, so requests are tried and fail on their own.
        {R::Unknown, M::Unknown, ConnectivityResult::other},
        {R::Online, M::Unknown, ConnectivityResult::other},
    };
    for (const Case& c : cases) {
        // The result is a list, and each state must give exactly one kind.
        EXPECT_EQ(QtConnectivityMonitor::fromNetworkState(c.reachability, c.medium),
                  QList<ConnectivityResult>{c.expected})
            << connectivityResultText(c.expected).toStdString();
    }
}

TEST(ConnectivityPlugin, AsksTheSystemOnlyOnFirstUse) {
    // Made before the first frame; the system's backend waits for a question or a listener.
    QtConnectivityMonitor listened;
    EXPECT_FALSE(listened.backendRequested());
    QObject receiver;
    // Connecting a listener is enough to ask for the backend; no signal has to be sent first.
    QObject::connect(&listened, &ConnectivityMonitor::connectivityChanged, &receiver, [] {});
    EXPECT_TRUE(listened.backendRequested());

    QtConnectivityMonitor asked;
    EXPECT_FALSE(asked.backendRequested());
    const QList<ConnectivityResult> results = async::waitFor(asked.checkConnectivity());
    EXPECT_TRUE(asked.backendRequested());
    // Even where no backend can be loaded the answer names at least one kind.
    EXPECT_FALSE(results.isEmpty());
}

// Without NetworkManager on the bus the platform's default backend cannot load; another that can tell
// reachability must, where one is installed.
TEST(ConnectivityPlugin, LoadsTheFirstBackendThatWorksNotOnlyTheDefault) {
    const QStringList available = QNetworkInformation::availableBackends();
    if (available.isEmpty()) GTEST_SKIP() << "no network information backend installed here";
    QNetworkInformation* info = QtConnectivityMonitor::loadSystemBackend();
    ASSERT_NE(info, nullptr) << available.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(info->supports(QNetworkInformation::Feature::Reachability)) << info->backendName().toStdString();
}

TEST(ConnectivityPlugin, TheServerProbeCountsAnyReplyAndOnlyAFailedConnectionAsUnreachable) {
    FakeRestService service;  // answers 404 to everything it has no route for
    // The 404 for a path without a route is still a reply, so the server counts as reachable.
    EXPECT_TRUE(async::waitFor(serverProbe(QUrl(service.origin()))()));

    // A port nobody listens on: the first free one after the service has gone.
    QUrl gone(service.origin());
    {
        FakeRestService closed;
        // The address is copied out while the service still runs; the end of this block destroys
        // the service and frees its port.
        gone = QUrl(closed.origin());
    }
    EXPECT_FALSE(async::waitFor(serverProbe(gone)()));
    // An empty URL gives false from the probe as well, not an exception.
    EXPECT_FALSE(async::waitFor(serverProbe(QUrl())()));

    // The last host shows that 127.x.y.z counts as a whole, not just 127.0.0.1. Below, a private
    // network address and an empty host are not loopback.
    for (const char* host : {"localhost", "127.0.0.1", "::1", "127.4.5.6"}) EXPECT_TRUE(isLoopbackHost(host)) << host;
    for (const char* host : {"api.example.org", "10.0.0.2", ""}) EXPECT_FALSE(isLoopbackHost(host)) << host;
}

TEST(NativePlugins, RegistrationInstallsTheApplicationsPlatformServices) {
    registerConnectivityPlugin(nullptr);
    registerSecureStoragePlugin(nullptr);
    registerGeolocationPlugin(nullptr);
    registerLocalUserVerificationPlugin(nullptr);
    registerUrlLauncherPlugin(nullptr);
    registerWindowControlPlugin(nullptr);
    registerFileOpenDialogPlugin(nullptr);
    // The installed monitor must also implement ServerReachability, which callers find by this
    // cast. The cast gives null for a missing monitor too, so one check covers both.
    EXPECT_NE(std::dynamic_pointer_cast<ServerReachability>(ConnectivityMonitor::installed()), nullptr);
    EXPECT_NE(SecureStorage::installed(), nullptr);
    EXPECT_NE(Geolocation::installed(), nullptr);
    EXPECT_NE(LocalUserVerification::installed(), nullptr);
    EXPECT_NE(UrlLauncher::installed(), nullptr);
    EXPECT_NE(WindowControl::installed(), nullptr);
    EXPECT_NE(FileOpenDialog::installed(), nullptr);
}

}  // namespace

#include "plugins_test.moc"
