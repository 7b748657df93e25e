// A stand-in application library for the host's tests: it shows a small root view, writes what the host gave
// it to standard output and releases its held first frame after a short delay, as the real application does once
// its session is known.
#include "core/startup/app_host.h"
#include "platform/engine/kestrel_app.h"

#include <QLabel>
#include <QTimer>

#include <cstdio>

extern "C" KESTREL_APP_API int kestrelAppMain(int argc, const char* const* argv) {
    holdFirstFrame();
    std::printf("app: version %s\n", qPrintable(appHostHooks().productVersion));
    for (int i = 0; i < argc; ++i) std::printf("app: arg %s\n", argv[i]);
    std::fflush(stdout);
    auto* root = new QLabel(QStringLiteral("fake application"));
    appHostHooks().showRootView(root);
    QTimer::singleShot(300, root, [root] {
        std::printf("app: releasing the first frame, window visible %d\n", root->window()->isVisible() ? 1 : 0);
        std::fflush(stdout);
        releaseFirstFrame();
    });
    return KESTREL_APP_STARTED;
}
