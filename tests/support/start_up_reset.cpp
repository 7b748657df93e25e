/*
 * Clears process-wide state between tests; the local store is closed before its directory is
 * emptied, so it is not left open on a folder no longer set.
 */
#include "tests/support/start_up_reset.h"

#include "core/settings/app_settings.h"
#include "core/startup/app_host.h"
#include "core/startup/service_locator.h"
#include "core/storage/local_store.h"
#include "core/storage/secure_storage.h"
#include "tests/support/fake_connectivity.h"

void resetStartUpForTesting() {
    appHostHooks() = AppHostHooks();
    ServiceLocator::instance().resetForTesting();
    LocalStore::instance().close();
    LocalStore::instance().setDirectory({});
    AppSettings::instance().resetForTesting();
    FakeConnectivity::uninstall();
    SecureStorage::install(nullptr);
}
