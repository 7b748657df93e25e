// The application library's default entry: the engine calls it on the event loop with the program's arguments,
// after it has handed over the host's hooks (app_host_bridge.cpp).
#include "app/feature_library.h"
#include "core/startup/app_main.h"
#include "platform/engine/kestrel_app.h"

#include <QString>
#include <QStringList>

extern "C" KESTREL_APP_API int kestrelAppMain(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromUtf8(argv[i]));
    // The start-up's registrations include the features' services, from the feature library.
    installFeatureLibrary();
    // The task goes on by itself on the event loop; the engine does not wait for it.
    startAppMain(appMain(arguments));
    return KESTREL_APP_STARTED;
}
