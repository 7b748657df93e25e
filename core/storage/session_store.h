#pragma once

#include "core/storage/secure_storage.h"
#include "core/storage/session_generation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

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
//
// Every write of session state carries the ticket of the session it belongs to (by default the one running when
// it is called) and writes nothing, in memory or in the keyring, once a sign-in or sign-out has voided it.
// clearSession is a sign-out and voids every ticket taken before it. Every keyring call has a time limit
// (keyringLimit); one that does not answer fails with KeyringNoAnswer.
class SessionStore {
public:
    static SessionStore& instance();

    static constexpr std::chrono::milliseconds keyringLimit = keyring::limit;

    struct MemoryCopy {
        std::optional<QString> accessToken;
        std::optional<QString> tenantId;
        std::optional<QString> orgId;
        std::optional<QString> orgName;
        std::optional<QString> clinicId;
        std::optional<QString> clinicName;
        std::optional<QString> role;
        std::optional<QString> userId;
    };
    const MemoryCopy& memory() const { return m_memory; }

    QCoro::Task<void> warmUp();

    // When the keyring fails to store them, the pair is still kept in memory and read back for the rest of the
    // session; the failure is thrown.
    QCoro::Task<void> saveTokens(std::optional<QString> accessToken, std::optional<QString> refreshToken,
                                 SessionTicket since = SessionTicket::now());
    QCoro::Task<std::optional<QString>> readAccessToken();
    QCoro::Task<std::optional<QString>> readRefreshToken();

    QCoro::Task<void> saveTenantId(std::optional<QString> id, SessionTicket since = SessionTicket::now());
    QCoro::Task<std::optional<QString>> readTenantId();
    QCoro::Task<void> saveOrganization(std::optional<QString> id, std::optional<QString> name, SessionTicket since = SessionTicket::now());
    QCoro::Task<void> saveClinic(std::optional<QString> id, std::optional<QString> name, SessionTicket since = SessionTicket::now());
    QCoro::Task<std::optional<QString>> readOrgId();
    QCoro::Task<std::optional<QString>> readOrgName();
    QCoro::Task<std::optional<QString>> readClinicId();
    QCoro::Task<std::optional<QString>> readClinicName();

    QCoro::Task<void> saveRole(std::optional<QString> role, SessionTicket since = SessionTicket::now());
    QCoro::Task<std::optional<QString>> readRole();
    QCoro::Task<void> saveUserId(std::optional<QString> id, SessionTicket since = SessionTicket::now());
    QCoro::Task<std::optional<QString>> readUserId();
    QCoro::Task<void> saveDeviceId(std::optional<QString> id);
    QCoro::Task<std::optional<QString>> readDeviceId();

    QCoro::Task<void> clearSession();

    QCoro::Task<void> saveCredentials(QString username, QString password, SessionTicket since = SessionTicket::now());
    // {"username", "password"} when both are stored.
    QCoro::Task<std::optional<std::map<QString, QString>>> readSavedCredentials();
    QCoro::Task<void> clearSavedCredentials(SessionTicket since = SessionTicket::now());
    QCoro::Task<void> enableBiometric();
    QCoro::Task<bool> isBiometricEnabled();

    // Tests start each case with an empty memory copy.
    void resetMemoryForTesting() {
        m_memory = {};
        m_held.reset();
    }

private:
    struct ClearWait;
    // Resumes at once, or when the running clearSession has ended.
    ClearWait afterRunningClear();
    // Writes nothing when the ticket no longer holds, also after waiting for a running clear.
    QCoro::Task<void> put(const char* key, std::optional<QString> value, SessionTicket since);
    // Reads one stored value into its field of the memory copy and gives it.
    QCoro::Task<std::optional<QString>> readInto(const char* key, std::optional<QString> MemoryCopy::*field);

    // A refreshed pair the keyring would not store: used for the rest of its session instead of the stored one.
    struct HeldTokens {
        QString access;
        std::optional<QString> refresh;
        SessionTicket since;
    };
    const HeldTokens* heldTokens() const;

    MemoryCopy m_memory;
    std::optional<HeldTokens> m_held;
    int m_clearsRunning = 0;
    std::vector<std::coroutine_handle<>> m_waitingForClear;
};
