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


namespace {

struct LoaderState {
    bool opened = false;
    // The start-up's registrations have come to the features' turn.
    bool servicesDue = false;
    const FeatureLibrary* library = nullptr;
};

LoaderState& state() {
    static LoaderState loader;
    return loader;
}

void openLibrary() {
    LoaderState& loader = state();
    if (loader.opened) return;
    loader.opened = true;
    QString failure;
    loader.library = sideLibraryTable<FeatureLibrary>(reinterpret_cast<const void*>(&openLibrary),
                                                      kFeatureLibraryFile, kFeatureLibraryEntry, &failure);
    if (!loader.library) {
        // The shell's own pages go on; the features' pages show as unavailable and their sheets do not open.
        logWarning(QStringLiteral("The feature library could not be opened: ") + failure);
        return;
    }
    reportPageRegistrations();
    if (loader.servicesDue) loader.library->registerServices(ServiceLocator::instance());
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
    setFeatureLibraryOpener(&openLibrary);
    afterFirstFrameOut([] { openFeatureLibrary(); });
}
