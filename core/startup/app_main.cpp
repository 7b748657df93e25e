#include "core/startup/app_main.h"

#include "core/settings/app_settings.h"
#include "core/startup/app_host.h"
#include "core/startup/start_up_preloads.h"
#include "core/startup/start_up_sequence.h"
#include "core/theme/root_app.h"

QCoro::Task<void> appMain(QStringList arguments) {
    AppSettings::instance().load(arguments);
    // The native splash stays on the window until the app's own splash lets the first frame through.
    holdFirstFrame();
    startStartUpPreloads();
    co_await runStartUpSequence();
    launchApp();
}

void launchApp() {
    auto* root = new RootApp;
    if (appHostHooks().showRootView) {
        appHostHooks().showRootView(root);
    } else {
        root->show();
    }
}
