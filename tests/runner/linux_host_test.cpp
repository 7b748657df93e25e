// The Linux host program as a whole: started as its own process from a bundle, with the stand-in application
// library or the real app.so, on the offscreen platform.
#include "platform/engine/window_fit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct HostRun {
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// What a bundle holds besides the program and the engine library. Copies, not links, for the program, because it
// finds its folder through its own resolved path.
struct BundleParts {
    QString appLibrary;  // empty: no data/app.so
    QString pluginLibrary = QStringLiteral(TRELLON_BUNDLE_DIR "/libtrellon_plugins.so");  // empty: none
    bool icuData = true;
};

bool layOutBundle(const QString& folder, const BundleParts& parts) {
    const QDir bundle(QStringLiteral(TRELLON_BUNDLE_DIR));
    for (const char* name : {"vantora_field_app", "libkestrel_linux.so"}) {
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::copy(bundle.filePath(QLatin1String(name)), target)) return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    }
    if (!parts.pluginLibrary.isEmpty() &&
        !QFile::copy(parts.pluginLibrary, folder + QStringLiteral("/libtrellon_plugins.so"))) {
        return false;
    }
    QDir(folder).mkpath(QStringLiteral("data/kestrel_assets"));
    if (!parts.appLibrary.isEmpty() && !QFile::copy(parts.appLibrary, folder + QStringLiteral("/data/app.so"))) {
        return false;
    }
    if (parts.icuData) {
        QFile icu(folder + QStringLiteral("/data/icudtl.dat"));
        if (!icu.open(QIODevice::WriteOnly)) return false;
    }
    return true;
}

bool layOutBundle(const QString& folder, const QString& appLibrary, bool withIcuData) {
    BundleParts parts;
    parts.appLibrary = appLibrary;
    parts.icuData = withIcuData;
    return layOutBundle(folder, parts);
}

HostRun runHost(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                int timeoutMs = 60000, bool closeAfterFirstFrame = true,
                const QList<std::pair<QString, QString>>& extraEnvironment = {}, bool mergeOutput = false) {
    QProcess process;
    // Merged, the two streams keep the order in which the program wrote them; all of it is then in out.
    if (mergeOutput) process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home of its own for each run: the real application keeps its store and settings there, never beside those
    // of another run or of the user.
    QTemporaryDir home;
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        env.remove(QLatin1String(name));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_FRAMES"), QStringLiteral("1"));
    if (closeAfterFirstFrame) env.insert(QStringLiteral("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    for (const auto& [name, value] : extraEnvironment) env.insert(name, value);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    HostRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) process.kill(), process.waitForFinished();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The window asked for at (10, 10), 1280 by 720, stays whole on the screen's usable part, on Windows and here.
TEST(LinuxHost, TheAskedForWindowIsKeptInsideTheScreensAvailableArea) {
    const WindowBox wanted{10, 10, 1280, 720};
    const struct {
        const char* screen;
        WindowBox area;
        WindowBox expected;
    } cases[] = {
        {"1280x720", {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"1366x768", {0, 0, 1366, 768}, {10, 10, 1280, 720}},
        {"1280x720 less a 40 px task bar", {0, 0, 1280, 680}, {0, 0, 1280, 680}},
        {"1024x768", {0, 0, 1024, 768}, {0, 10, 1024, 720}},
        {"a panel at the top, 1920x1080", {0, 32, 1920, 1048}, {10, 32, 1280, 720}},
        {"no area known", {0, 0, 0, 0}, {10, 10, 1280, 720}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitWindowInto(wanted, c.area), c.expected) << c.screen;
}

TEST(LinuxHost, ShowsOnTheFirstFrameTheApplicationReleasesAndExitsWithZero) {
    QTemporaryDir bundle;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(layOutBundle(bundle.path(), QStringLiteral(TRELLON_FAKE_APP), true));
    // Started from another folder: the project is found beside the program, not in the working directory.
    const HostRun run = runHost(bundle.filePath(QStringLiteral("vantora_field_app")),
                                {QStringLiteral("a"), QStringLiteral("مرحبا")}, elsewhere.path());
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("app: version 1.1.2+2"))) << run.out.toStdString();
    // The engine's asset folder is the one the application reads its assets from, even with a source tree named.
    EXPECT_TRUE(lines.contains(QStringLiteral("app: assets ") +
                               QDir::cleanPath(QDir(bundle.path()).canonicalPath() + QStringLiteral("/data/kestrel_assets"))) ||
                lines.contains(QStringLiteral("app: assets ") + QDir::cleanPath(bundle.path() + QStringLiteral("/data/kestrel_assets"))))
        << run.out.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("app: arg")), (QStringList{"app: arg a", "app: arg مرحبا"}));
    const qsizetype released = lines.indexOf(QStringLiteral("app: releasing the first frame, window visible 0"));
    const qsizetype shown = lines.indexOf(QStringLiteral("first frame: visible before 0, after 1"));
    ASSERT_NE(released, -1) << run.out.toStdString();
    EXPECT_GT(shown, released) << run.out.toStdString();
}

// Whatever is missing or unusable in the project, the program itself starts, says what it lacks and ends with 1;
// the dynamic loader never stops it first.
TEST(LinuxHost, AnIncompleteOrUnusableBundleIsReportedAndEndsWithOne) {
    QTemporaryDir scratch;
    const QString notALibrary = scratch.filePath(QStringLiteral("app.so"));
    {
        QFile text(notALibrary);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a shared library\n");
    }
    const QString fakeApp = QStringLiteral(TRELLON_FAKE_APP);
    const QString plugins = QStringLiteral(TRELLON_BUNDLE_DIR "/libtrellon_plugins.so");
    const struct {
        const char* bundle;
        BundleParts parts;
        const char* report;
    } cases[] = {
        {"no ICU data", {fakeApp, plugins, false}, "kestrel: the project is incomplete"},
        {"no data/app.so", {QString(), plugins, true}, "kestrel: the project is incomplete"},
        {"an app.so that is no library", {notALibrary, plugins, true}, "kestrel: cannot load the application library"},
        {"an app.so without the entry", {QStringLiteral(TRELLON_NO_ENTRY_APP), plugins, true},
         "kestrel: the application library has no entry kestrelAppMain"},
        {"no plug-in library", {fakeApp, QString(), true}, "vantora_field_app: cannot load the native plug-ins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        QTemporaryDir bundle;
        ASSERT_TRUE(layOutBundle(bundle.path(), c.parts));
        const HostRun run = runHost(bundle.filePath(QStringLiteral("vantora_field_app")), {}, bundle.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.report))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("first frame")));
    }
}

// The program's application object and the one the engine makes for a host without one both carry the guard:
// the exception is reported, and the application goes on with its window on screen until it closes it.
TEST(LinuxHost, AnExceptionFromASlotIsReportedAndTheWindowStays) {
    QTemporaryDir bundle;
    ASSERT_TRUE(layOutBundle(bundle.path(), QStringLiteral(TRELLON_FAKE_APP), true));
    QDir(bundle.path()).mkpath(QStringLiteral("probe_assets"));
    const struct {
        const char* host;
        QString program;
        QStringList arguments;
    } hosts[] = {
        {"the host program", bundle.filePath(QStringLiteral("vantora_field_app")), {QStringLiteral("--throw-from-slot")}},
        {"a host the engine makes the application for", QStringLiteral(TRELLON_ENGINE_HOST_PROBE),
         {bundle.filePath(QStringLiteral("probe_assets")), bundle.filePath(QStringLiteral("data/icudtl.dat")),
          QStringLiteral(TRELLON_FAKE_APP), QStringLiteral("--throw-from-slot")}},
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.host);
        const HostRun run = runHost(host.program, host.arguments, bundle.path(), 60000, false);
        ASSERT_TRUE(run.finished) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 0) << "the exception ended the process: " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Exception caught while handling an event:")) &&
                    run.err.contains(QStringLiteral("thrown from a slot")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("app: reported .*thrown from a slot"))))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("app: after the exception, window visible 1"))) << run.out.toStdString();
    }
}

TEST(LinuxHost, AFailureBeforeTheFirstViewIsReportedAndEndsWithOne) {
    QTemporaryDir bundle;
    ASSERT_TRUE(layOutBundle(bundle.path(), QStringLiteral(TRELLON_FAKE_APP), true));
    const HostRun run =
        runHost(bundle.filePath(QStringLiteral("vantora_field_app")), {QStringLiteral("--fail-first-view")}, bundle.path());
    ASSERT_TRUE(run.finished) << "a process without a window";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("The application could not start: ")) &&
                run.err.contains(QStringLiteral("no first view for this run")))
        << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("first frame")));
}

TEST(LinuxHost, RunsTheRealApplicationToItsFirstFrame) {
    const QString program = QStringLiteral(TRELLON_BUNDLE_DIR "/vantora_field_app");
    const HostRun run = runHost(program, {}, QDir::tempPath(), 120000);
    if (run.err.contains(QStringLiteral("has nothing to run"))) {
        GTEST_SKIP() << "app.so holds no application yet";
    }
    ASSERT_TRUE(run.finished) << "no first frame: " << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("first frame: visible before 0, after 1"))) << run.out.toStdString();
}

// The way to the first frame loads none of the libraries that only later work needs: the network, position and
// animation libraries come with the services library on their first use, the camera's with the camera library,
// and the feature screens with the feature library once the first frame is out.
TEST(LinuxHost, TheRealApplicationsFirstFrameLoadsNoneOfTheLibrariesOnlyLaterWorkNeeds) {
    const QString program = QStringLiteral(TRELLON_BUNDLE_DIR "/vantora_field_app");
    const HostRun run = runHost(program, {}, QDir::tempPath(), 120000, true,
                                {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}}, true);
    if (run.out.contains(QStringLiteral("has nothing to run"))) {
        GTEST_SKIP() << "app.so holds no application yet";
    }
    const qsizetype frame = run.out.indexOf(QStringLiteral("first frame: "));
    ASSERT_TRUE(run.finished && frame >= 0) << run.out.toStdString();
    // The loader names every library it opens, as it opens it.
    const QString beforeFrame = run.out.left(frame);
    ASSERT_TRUE(beforeFrame.contains(QStringLiteral("file=libQt6Widgets.so.6"))) << "no loader trace";
    for (const char* later : {"libQt6Network.so", "libQCoro6Network.so", "libQt6Positioning.so", "librlottie.so",
                              "libQt6Multimedia.so", "libtrellon_services.so", "libtrellon_camera.so",
                              "libtrellon_features.so"}) {
        EXPECT_FALSE(beforeFrame.contains(QLatin1String(later))) << later << " was loaded";
    }
}

// The real application library's own entry: a failure while its first view is built is reported and the process
// ends with 1, instead of running on without a window.
TEST(LinuxHost, TheRealEntryReportsAFailedFirstViewAndEndsWithOne) {
    QTemporaryDir bundle;
    BundleParts parts;
    parts.appLibrary = QStringLiteral(TRELLON_BUNDLE_DIR "/data/app.so");
    parts.pluginLibrary = QStringLiteral(TRELLON_FAILING_PLUGINS);
    ASSERT_TRUE(layOutBundle(bundle.path(), parts));
    const HostRun run = runHost(bundle.filePath(QStringLiteral("vantora_field_app")), {}, bundle.path(), 120000);
    ASSERT_TRUE(run.finished) << "a process without a window: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The application could not start: ")) &&
                run.err.contains(QStringLiteral("the root content cannot be built")))
        << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("first frame")));
}

}  // namespace
