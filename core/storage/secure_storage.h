#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the operating system's secure storage.
class SecureStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A keyring call that did not answer within its time limit (a hung Secret Service, an unlock prompt nobody
// answers). Its text is the user's: it names the keyring and says what to do.
class KeyringNoAnswer : public SecureStorageError {
public:
    KeyringNoAnswer();
};

// The operating system's secure key-value storage of text entries. Operations fail with SecureStorageError.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Writing an absent value deletes the entry.
    virtual QCoro::Task<void> write(QString key, std::optional<QString> value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<SecureStorage> installed();
    static void install(std::shared_ptr<SecureStorage> storage);
};

// Every keyring call of the application goes through these: each has the keyring's time limit and fails with
// KeyringNoAnswer when it passes (the call itself may still end later; its result is dropped). The storage is
// kept alive by the call. A null storage fails with SecureStorageError.
namespace keyring {

inline constexpr std::chrono::milliseconds limit{5000};

QCoro::Task<std::optional<QString>> read(std::shared_ptr<SecureStorage> storage, QString key);
QCoro::Task<void> write(std::shared_ptr<SecureStorage> storage, QString key, std::optional<QString> value);
QCoro::Task<void> remove(std::shared_ptr<SecureStorage> storage, QString key);

}  // namespace keyring
