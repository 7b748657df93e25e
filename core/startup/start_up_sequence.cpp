#include "core/startup/start_up_sequence.h"

#include "core/async/async_helpers.h"
#include "core/logging/logging.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/platform/crypto_library.h"
#include "core/startup/app_host.h"
#include "core/startup/app_version.h"
#include "core/startup/error_hooks.h"
#include "core/startup/register_services.h"
#include "core/storage/local_store.h"
#include "core/storage/session_store.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QCoreApplication>

#include <stdexcept>

namespace {

// Runs one step; its failure is reported and the sequence goes on.
QCoro::Task<void> guarded(QCoro::Task<void> step) {
    std::exception_ptr failure;
    try {
        co_await std::move(step);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_await reportError(failure);
}

}  // namespace

void initToolkitBinding() {
    if (!QCoreApplication::instance()) throw std::logic_error("start-up needs the application object");
}

QCoro::Task<void> loadAppVersion() {
    // A host without a version resource leaves the build's own version in place.
    const QString product = appHostHooks().productVersion;
    if (!product.isEmpty()) setAppVersionText(appVersionFromProductVersion(product));
    logInfo(QStringLiteral("App version loaded: ") + appVersionText());
    co_return;
}

QCoro::Task<void> initLocalStoreAdapters(LocalStore& store) {
    co_await store.init();
    registerSyncRecordAdapters(store);
    if (!store.isBoxOpen(SyncService::queueBoxName())) store.openBox(SyncService::queueBoxName());
}

QCoro::Task<void> configureSystemUi() { co_return; }

QCoro::Task<void> openLocalStoreSafely() { co_await guarded(LocalStore::instance().openSecureBoxes()); }

QCoro::Task<void> restoreSessionCache() { co_await guarded(SessionStore::instance().warmUp()); }

QCoro::Task<void> registerServicesSafely() { co_await guarded(registerServices()); }

QCoro::Task<void> runStartUpSequence() {
    initToolkitBinding();
    // Without a version, a store or the queue box the app still starts: online work goes on, and queue writes
    // report their own failure to the user.
    co_await guarded(loadAppVersion());
    // Sent ahead of the steps that await them: the keyring works on the store key, and a worker opens the cipher's
    // library, while the store file opens. The keyring's job starts from the event loop, where it also loads the
    // keyring's library; the sequence lets it start first, so the worker does not wait on that load.
    LocalStore::instance().readKeyAhead();
    co_await async::afterPostedEvents();
    startOpeningCryptoLibrary();
    co_await guarded(initLocalStoreAdapters(LocalStore::instance()));
    // The first screen's theme goes on the application here, while the keyring still works on the store key:
    // parsing its style sheet would otherwise come after the last keyring read, on the way to the first frame.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyAppThemeOnce(*app);
    co_await configureSystemUi();
    logInfo(QStringLiteral("Local store ready; opening the secure boxes and the session"));
    co_await openLocalStoreSafely();
    co_await restoreSessionCache();
    co_await registerServicesSafely();
    co_await installErrorHooks();
    logInfo(QStringLiteral("Start-up sequence complete"));
}
