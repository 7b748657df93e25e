#include "core/storage/secure_storage.h"

#include "core/l10n/bilingual.h"

namespace {

std::shared_ptr<SecureStorage>& installedStorage() {
    static std::shared_ptr<SecureStorage> storage;
    return storage;
}

}  // namespace

std::shared_ptr<SecureStorage> SecureStorage::installed() { return installedStorage(); }

void SecureStorage::install(std::shared_ptr<SecureStorage> storage) { installedStorage() = std::move(storage); }

KeyringNoAnswer::KeyringNoAnswer()
    : SecureStorageError(tr2("The system keyring did not answer. Unlock it and try again.",
                             "لم يستجب مخزن المفاتيح في النظام. افتح قفله وحاول مجددًا.")
                             .toStdString()) {}
