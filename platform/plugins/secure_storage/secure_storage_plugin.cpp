#include "core/storage/keychain_secure_storage.h"
#include "platform/plugins/native_plugins.h"

#include <memory>

// The operating system's keyring behind the application's secure storage.
void registerSecureStoragePlugin(KestrelPluginRegistrarRef) {
    SecureStorage::install(std::make_shared<KeychainSecureStorage>());
}
