/*
 * Keeps the process's one installed storage and puts a time limit on its read, write and remove
 * calls. Each wrapper refuses a null storage, starts an inner coroutine that owns a reference to
 * it, and awaits that coroutine through async::withinLimit, with KeyringNoAnswer as the error for
 * a passed limit. install has to run before anyone passes installed() on to these wrappers, since
 * until then it is null.
 */
#include "core/storage/secure_storage.h"

#include "core/async/time_limit.h"
#include "core/l10n/bilingual.h"

namespace {

// Built on first use, so it does not depend on the order in which other statics are initialised.
std::shared_ptr<SecureStorage>& installedStorage() {
    static std::shared_ptr<SecureStorage> storage;
    return storage;
}

}  // namespace

std::shared_ptr<SecureStorage> SecureStorage::installed() { return installedStorage(); }

// Changes what later lookups get; a keyring call already running keeps the old storage through its
// own shared pointer.
void SecureStorage::install(std::shared_ptr<SecureStorage> storage) { installedStorage() = std::move(storage); }

KeyringNoAnswer::KeyringNoAnswer()
    : SecureStorageError(tr2("The system keyring did not answer. Unlock it and try again.",
                             "لم يستجب مخزن المفاتيح في النظام. افتح قفله وحاول مجددًا.")
                             .toStdString()) {}

namespace {

std::exception_ptr keyringNoAnswerError() { return std::make_exception_ptr(KeyringNoAnswer()); }

std::shared_ptr<SecureStorage> installedOrThrow(std::shared_ptr<SecureStorage> storage) {
    if (!storage) throw SecureStorageError("no secure storage is installed");
    return storage;
}

// The calls themselves, each holding its storage until it ends, also past its limit.
QCoro::Task<std::optional<QString>> heldKeyringRead(std::shared_ptr<SecureStorage> storage, QString key) {
    co_return co_await storage->read(std::move(key));
}

QCoro::Task<void> heldKeyringWrite(std::shared_ptr<SecureStorage> storage, QString key, std::optional<QString> value) {
    co_await storage->write(std::move(key), std::move(value));
}

QCoro::Task<void> heldKeyringRemove(std::shared_ptr<SecureStorage> storage, QString key) {
    co_await storage->remove(std::move(key));
}

}  // namespace

QCoro::Task<std::optional<QString>> keyring::read(std::shared_ptr<SecureStorage> storage, QString key) {
    // The null check runs inside this coroutine, so its exception reaches the caller when the task
    // is awaited, not at the call itself.
    auto call = heldKeyringRead(installedOrThrow(std::move(storage)), std::move(key));
    co_return co_await async::withinLimit(std::move(call), limit, keyringNoAnswerError);
}

QCoro::Task<void> keyring::write(std::shared_ptr<SecureStorage> storage, QString key, std::optional<QString> value) {
    auto call = heldKeyringWrite(installedOrThrow(std::move(storage)), std::move(key), std::move(value));
    co_await async::withinLimit(std::move(call), limit, keyringNoAnswerError);
}

QCoro::Task<void> keyring::remove(std::shared_ptr<SecureStorage> storage, QString key) {
    auto call = heldKeyringRemove(installedOrThrow(std::move(storage)), std::move(key));
    co_await async::withinLimit(std::move(call), limit, keyringNoAnswerError);
}
