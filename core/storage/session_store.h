#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <coroutine>
#include <map>
#include <optional>
#include <vector>

// The signed-in session in secure storage, with a memory copy of the values every request needs. One instance
// for the process; each operation works on the secure storage installed when it starts, and fails with
// SecureStorageError when none is (only warmUp catches, and reports).
//
// The memory copy changes before the matching write completes, so readers see a new value at once. While
// clearSession runs, writes wait for its deletions to end, so a sign-in right after a sign-out never has its new
// entries deleted by the old session's clear.
class SessionStore {
public:
    static SessionStore& instance();

    struct MemoryCopy {
        std::optional<QString> accessToken;
        std::optional<QString> tenantId;
        std::optional<QString> orgId;
        std::optional<QString> orgName;
        std::optional<QString> clinicId;
        std::optional<QString> clinicName;
        std::optional<QString> role;
    };
    const MemoryCopy& memory() const { return m_memory; }

    QCoro::Task<void> warmUp();

    QCoro::Task<void> saveTokens(std::optional<QString> accessToken, std::optional<QString> refreshToken);
    QCoro::Task<std::optional<QString>> readAccessToken();
    QCoro::Task<std::optional<QString>> readRefreshToken();

    QCoro::Task<void> saveTenantId(std::optional<QString> id);
    QCoro::Task<std::optional<QString>> readTenantId();
    QCoro::Task<void> saveOrganization(std::optional<QString> id, std::optional<QString> name);
    QCoro::Task<void> saveClinic(std::optional<QString> id, std::optional<QString> name);
    QCoro::Task<std::optional<QString>> readOrgId();
    QCoro::Task<std::optional<QString>> readOrgName();
    QCoro::Task<std::optional<QString>> readClinicId();
    QCoro::Task<std::optional<QString>> readClinicName();

    QCoro::Task<void> saveRole(std::optional<QString> role);
    QCoro::Task<std::optional<QString>> readRole();
    QCoro::Task<void> saveUserId(std::optional<QString> id);
    QCoro::Task<std::optional<QString>> readUserId();
    QCoro::Task<void> saveDeviceId(std::optional<QString> id);
    QCoro::Task<std::optional<QString>> readDeviceId();

    QCoro::Task<void> clearSession();

    QCoro::Task<void> saveCredentials(QString username, QString password);
    // {"username", "password"} when both are stored.
    QCoro::Task<std::optional<std::map<QString, QString>>> readSavedCredentials();
    QCoro::Task<void> clearSavedCredentials();
    QCoro::Task<void> enableBiometric();
    QCoro::Task<bool> isBiometricEnabled();

    // Tests start each case with an empty memory copy.
    void resetMemoryForTesting() { m_memory = {}; }

private:
    struct ClearWait;
    // Resumes at once, or when the running clearSession has ended.
    ClearWait afterRunningClear();
    QCoro::Task<void> put(const char* key, std::optional<QString> value);
    // Reads one stored value into its field of the memory copy and gives it.
    QCoro::Task<std::optional<QString>> readInto(const char* key, std::optional<QString> MemoryCopy::*field);

    MemoryCopy m_memory;
    int m_clearsRunning = 0;
    std::vector<std::coroutine_handle<>> m_waitingForClear;
};
