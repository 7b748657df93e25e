// A stand-in application library for the host's tests: it shows a small root view, writes what the host gave
// it to standard output and releases its held first frame after a short delay, as the real application does once
// its session is known. Two arguments make it misbehave: "--throw-from-slot" throws from a slot once the window
// shows, "--fail-first-view" fails before it has any view.
#include "core/logging/logging.h"
#include "core/startup/app_host.h"
#include "core/startup/app_main.h"
#include "core/startup/error_hooks.h"
#include "core/theme/asset_paths.h"
#include "platform/engine/kestrel_app.h"

#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

bool hasArgument(int argc, const char* const* argv, const char* wanted) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], wanted) == 0) return true;
    }
    return false;
}

QCoro::Task<void> failBeforeTheFirstView() {
    throw std::runtime_error("no first view for this run");
    co_return;
}

void throwFromASlotOnceShown(QWidget* root) {
    [[maybe_unused]] auto installed = installErrorHooks();
    AppLogger::instance().addSink([](const LogEvent& event) {
        std::printf("app: reported %s: %s\n", qPrintable(event.message), qPrintable(event.error));
        std::fflush(stdout);
    });
    QTimer::singleShot(400, root, [] { throw std::runtime_error("thrown from a slot"); });
    QTimer::singleShot(600, root, [root] {
        std::printf("app: after the exception, window visible %d\n", root->window()->isVisible() ? 1 : 0);
        std::fflush(stdout);
        root->window()->close();
    });
}

}  // namespace

extern "C" KESTREL_APP_API int kestrelAppMain(int argc, const char* const* argv) {
    if (hasArgument(argc, argv, "--fail-first-view")) {
        startAppMain(failBeforeTheFirstView());
        return KESTREL_APP_STARTED;
    }
    holdFirstFrame();
    std::printf("app: version %s\n", qPrintable(appHostHooks().productVersion));
    std::printf("app: assets %s\n", qPrintable(assetRoot()));
    for (int i = 0; i < argc; ++i) std::printf("app: arg %s\n", argv[i]);
    std::fflush(stdout);
    auto* root = new QLabel(QStringLiteral("fake application"));
    appHostHooks().showRootView(root);
    QTimer::singleShot(300, root, [root] {
        std::printf("app: releasing the first frame, window visible %d\n", root->window()->isVisible() ? 1 : 0);
        std::fflush(stdout);
        releaseFirstFrame();
    });
    if (hasArgument(argc, argv, "--throw-from-slot")) throwFromASlotOnceShown(root);
    return KESTREL_APP_STARTED;
}
