// vantora_field_app on Linux: the counterpart of the Windows runner, driving the same engine interface.
#include "platform/linux/linux_host_window.h"
#include "platform/linux/stall_report.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The engine reads the host's product version here, as it reads the version resource on Windows.
extern "C" __attribute__((visibility("default"))) const char kestrelHostProductVersion[] = TRELLON_PRODUCT_VERSION;

int main(int argc, char** argv) {
    // The application gets the arguments as given, before Qt takes its own options out of them.
    std::vector<std::string> arguments(argv + 1, argv + argc);

    // The program does not link the application library: the engine loads it from data/ and makes the process's
    // application object with it, the application's guarded one, so that an exception escaping a handler anywhere
    // is reported and the window stays. A missing or unusable library is the engine's to report.
    KestrelViewControllerRef controller = createEngineViewController(arguments, QSize(1280, 720));
    if (!controller || !QCoreApplication::instance()) return 1;
    // Made by the engine, ended here once the window is gone.
    std::unique_ptr<QCoreApplication> application(QCoreApplication::instance());

    // The names of the version block: they also name the keyring entries of the secure storage.
    QCoreApplication::setOrganizationName(QStringLiteral(TRELLON_COMPANY_NAME));
    QCoreApplication::setApplicationName(QStringLiteral(TRELLON_PRODUCT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELLON_PRODUCT_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    int code = 1;
    {
        LinuxHostWindow window(controller);
        // Test and benchmark hooks: report the first frame on standard output, close right after it, and report
        // the GUI thread's stalls after it.
        const bool reportFrames = qEnvironmentVariableIntValue("TRELLON_HOST_REPORT_FRAMES") == 1;
        const bool closeAfterFirstFrame = qEnvironmentVariableIntValue("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME") == 1;
        const int stallThreshold = qEnvironmentVariableIntValue("TRELLON_HOST_REPORT_STALLS");
        QObject::connect(&window, &LinuxHostWindow::firstFrameShown, &window, [&](bool wasVisible) {
            if (stallThreshold > 0 && !window.findChild<StallReport*>()) new StallReport(stallThreshold, &window);
            if (reportFrames) {
                std::printf("first frame: visible before %d, after %d\n", wasVisible ? 1 : 0,
                            window.isVisible() ? 1 : 0);
                std::fflush(stdout);
            }
            if (closeAfterFirstFrame) QTimer::singleShot(0, &window, [&window] { window.close(); });
        });

        if (window.createWindow(QStringLiteral("vantora_field_app"), QPoint(10, 10), QSize(1280, 720))) {
            code = QApplication::exec() == 0 ? 0 : 1;
        }
    }
    return code;
}
