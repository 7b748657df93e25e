#include "core/storage/secure_storage.h"

namespace {

std::shared_ptr<SecureStorage>& installedStorage() {
    static std::shared_ptr<SecureStorage> storage;
    return storage;
}

}  // namespace

std::shared_ptr<SecureStorage> SecureStorage::installed() { return installedStorage(); }

void SecureStorage::install(std::shared_ptr<SecureStorage> storage) { installedStorage() = std::move(storage); }
