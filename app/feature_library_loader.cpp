// The bundle's app.so opens the feature library beside it (see app/feature_library.h).
#include "app/feature_library.h"
#include "core/logging/logging.h"
#include "core/platform/side_library.h"
#include "core/startup/app_host.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_services.h"
#include "shell/router/app_routes.h"
#include "shell/router/feature_library.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <future>
#include <system_error>

namespace {

// What opening the library gave: its table, or why there is none.
struct Opened {
    const FeatureLibrary* library = nullptr;
    QString failure;
};

struct LoaderState {
    bool opened = false;
    // The start-up's registrations have come to the features' turn.
    bool servicesDue = false;
    const FeatureLibrary* library = nullptr;
    // The opening on its worker, while it runs or until the main thread has taken its outcome.
    std::future<Opened> opening;
};

LoaderState& state() {
    static LoaderState loader;
    return loader;
}

void finishOpening();

Opened openFile() {
    Opened opened;
    opened.library = sideLibraryTable<FeatureLibrary>(reinterpret_cast<const void*>(&finishOpening),
                                                      kFeatureLibraryFile, kFeatureLibraryEntry, &opened.failure);
    return opened;
}

// On the main thread: takes the outcome (waiting for a worker still at it) and registers what the library brings.
// Its pages' and sheets' registrations ran as it was loaded, on whichever thread loaded it; the route table and the
// sheet openers read them only after this has taken the worker's outcome.
void finishOpening() {
    LoaderState& loader = state();
    if (loader.opened) return;
    loader.opened = true;
    const Opened opened = loader.opening.valid() ? loader.opening.get() : openFile();
    loader.library = opened.library;
    if (!loader.library) {
        // The shell's own pages go on; the features' pages show as unavailable and their sheets do not open.
        logWarning(QStringLiteral("The feature library could not be opened: ") + opened.failure);
        return;
    }
    reportPageRegistrations();
    if (loader.servicesDue) loader.library->registerServices(ServiceLocator::instance());
}

// Loads the library on a worker: mapping, relocating and initialising some megabytes of code takes the main thread
// hundreds of milliseconds on a busy machine, long enough to stop an animation that has begun. The main thread
// finishes once the worker is done, or at once (waiting for it) when a page or sheet of the library is asked for.
void startOpening() {
    LoaderState& loader = state();
    if (loader.opened || loader.opening.valid()) return;
    try {
        loader.opening = std::async(std::launch::async, [] {
            Opened opened = openFile();
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, [] { finishOpening(); }, Qt::QueuedConnection);
            return opened;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the main thread opens it.
        finishOpening();
    }
}

// The features' turn among the start-up's registrations: now when the library is open, else as it opens. Every
// one of them is a lazy registration, so the later turn makes nothing sooner or later than asked for.
void registerFeatureServices(ServiceLocator& locator) {
    // The profile's repository is the shell's own and takes its turn here in any case.
    registerProfileRepository(locator);
    LoaderState& loader = state();
    loader.servicesDue = true;
    if (loader.library) loader.library->registerServices(locator);
}

}  // namespace

void installFeatureLibrary() {
    setFeatureServiceRegistrar({&registerAuthRepository, &registerFeatureServices});
    setFeatureLibraryOpener(&finishOpening);
    afterFirstFrameOut(&startOpening);
}
