#pragma once

#include "core/storage/secure_storage.h"

#include <QString>

// Secure storage on the operating system's keyring through QtKeychain: the Secret Service on Linux, the
// Credential Manager on Windows. Values never fall back to a plain file.
class KeychainSecureStorage : public SecureStorage {
public:
    // Entries live under the service named after the application (see defaultServiceName).
    KeychainSecureStorage();
    explicit KeychainSecureStorage(QString serviceName);

    // "<organisation>/<application>" of the running application, "Trellon/Trellon CRM" when it names neither.
    static QString defaultServiceName();
    const QString& serviceName() const { return m_service; }

    // A missing entry reads as none and deletes without failing; every other keyring failure throws
    // SecureStorageError naming the entry, never its value. Nothing is remembered between calls: every read
    // sees what any process last wrote.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, std::optional<QString> value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};
