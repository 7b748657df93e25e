#include "core/startup/app_main.h"

#include "core/logging/logging.h"
#include "core/network/api_failure.h"
#include "core/settings/app_settings.h"
#include "core/startup/app_host.h"
#include "core/startup/start_up_preloads.h"
#include "core/startup/stack_trace.h"
#include "core/startup/start_up_sequence.h"
#include "core/theme/root_app.h"

#include <QCoreApplication>
#include <QDebug>

#include <exception>

QCoro::Task<void> appMain(QStringList arguments) {
    AppSettings::instance().load(arguments);
    // The native splash stays on the window until the app's own splash lets the first frame through.
    holdFirstFrame();
    startStartUpPreloads();
    co_await runStartUpSequence();
    launchApp();
}

namespace {

QCoro::Task<void> runAppMain(QCoro::Task<void> main) {
    std::exception_ptr failure;
    try {
        co_await std::move(main);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // The console line comes first: a release build's logger prints nothing, and this is the user's only trace.
    QString text;
    try {
        text = errorText(failure);
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    qCritical().noquote() << "The application could not start:" << text;
    co_await reportFatal(failure, currentStackTrace());
    QCoreApplication::exit(1);
}

}  // namespace

void startAppMain(QCoro::Task<void> main) {
    // The wrapper's frame lives on by itself until the task ends.
    [[maybe_unused]] auto running = runAppMain(std::move(main));
}

void launchApp() {
    QWidget* parent = appHostHooks().rootViewParent ? appHostHooks().rootViewParent() : nullptr;
    auto* root = new RootApp(parent);
    if (appHostHooks().showRootView) {
        appHostHooks().showRootView(root);
    } else {
        root->show();
    }
}
