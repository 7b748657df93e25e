// vantora_field_app on Linux: the counterpart of the Windows runner, driving the same engine interface.
#include "core/startup/guarded_application.h"
#include "platform/linux/linux_host_window.h"

#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

// The engine reads the host's product version here, as it reads the version resource on Windows.
extern "C" __attribute__((visibility("default"))) const char kestrelHostProductVersion[] = TRELLON_PRODUCT_VERSION;

int main(int argc, char** argv) {
    // The application gets the arguments as given, before Qt takes its own options out of them.
    std::vector<std::string> arguments(argv + 1, argv + argc);

    // The application library's guarded application: an exception that escapes a handler anywhere in the
    // process is reported and the window stays.
    GuardedApplication application(argc, argv);
    // The names of the version block: they also name the keyring entries of the secure storage.
    QCoreApplication::setOrganizationName(QStringLiteral(TRELLON_COMPANY_NAME));
    QCoreApplication::setApplicationName(QStringLiteral(TRELLON_PRODUCT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELLON_PRODUCT_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    LinuxHostWindow window(std::move(arguments));
    // Test and benchmark hooks: report the first frame on standard output, and close right after it.
    const bool reportFrames = qEnvironmentVariableIntValue("TRELLON_HOST_REPORT_FRAMES") == 1;
    const bool closeAfterFirstFrame = qEnvironmentVariableIntValue("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME") == 1;
    QObject::connect(&window, &LinuxHostWindow::firstFrameShown, &window, [&](bool wasVisible) {
        if (reportFrames) {
            std::printf("first frame: visible before %d, after %d\n", wasVisible ? 1 : 0, window.isVisible() ? 1 : 0);
            std::fflush(stdout);
        }
        if (closeAfterFirstFrame) QTimer::singleShot(0, &window, [&window] { window.close(); });
    });

    if (!window.createWindow(QStringLiteral("vantora_field_app"), QPoint(10, 10), QSize(1280, 720))) return 1;
    return application.exec() == 0 ? 0 : 1;
}
