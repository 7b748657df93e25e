// The engine hands the application the host's hooks through this function, before the entry runs, and asks it
// for the application object when the host made none.
#include "core/startup/app_host.h"
#include "core/startup/guarded_application.h"
#include "platform/engine/kestrel_app.h"

#include <QString>
#include <QWidget>

extern "C" KESTREL_APP_API void kestrelAppSetHost(const KestrelAppHost* host) {
    if (!host) return;
    const KestrelAppHost copy = *host;
    AppHostHooks& hooks = appHostHooks();
    hooks.showRootView = [copy](QWidget* root) {
        if (copy.showRootView) copy.showRootView(copy.userData, root);
    };
    hooks.firstFrameReleased = [copy] {
        if (copy.firstFrameReleased) copy.firstFrameReleased(copy.userData);
    };
    hooks.rootViewParent = [copy]() -> QWidget* {
        return copy.rootViewParent ? static_cast<QWidget*>(copy.rootViewParent(copy.userData)) : nullptr;
    };
    hooks.productVersion = QString::fromUtf8(copy.productVersion ? copy.productVersion : "");
    hooks.assetsPath = QString::fromUtf8(copy.assetsPath ? copy.assetsPath : "");
}

extern "C" KESTREL_APP_API void kestrelAppCreateApplication(int* argc, char** argv) {
    // The guard stands around every event from the first one on.
    if (!QCoreApplication::instance()) new GuardedApplication(*argc, argv);
}
