/*
 * Stores the session's values in the keyring and mirrors most of them in m_memory. Session writes
 * change the memory copy first and then go through put, which checks the ticket and waits for
 * running clears; most reads go through readInto, which refreshes the memory copy from the
 * keyring. clearSession voids the tickets, empties the memory and deletes the session keys while
 * counting itself in m_clearsRunning, and the last clear to end resumes the coroutines parked in
 * m_waitingForClear. A token pair the keyring failed to store is kept in m_held and served from
 * there while its session lasts.
 */
#include "core/storage/session_store.h"

#include "core/logging/crash_reporter.h"
#include "core/logging/logging.h"
#include "core/async/time_limit.h"
#include "core/network/server_text.h"
#include "core/storage/secure_storage.h"

#include <array>
#include <exception>

namespace {

constexpr const char* kAccessToken = "access_token";
constexpr const char* kRefreshToken = "refresh_token";
constexpr const char* kTenantId = "tenant_id";
constexpr const char* kOrgId = "tenant_org_id";
constexpr const char* kOrgName = "tenant_org_name";
constexpr const char* kClinicId = "tenant_clinic_id";
constexpr const char* kClinicName = "tenant_clinic_name";
constexpr const char* kRole = "user_role";
constexpr const char* kUserId = "user_id";
constexpr const char* kDeviceId = "device_id";
constexpr const char* kSavedUsername = "saved_username";
constexpr const char* kSavedPassword = "saved_password";
constexpr const char* kBiometricEnabled = "biometric_enabled";

// What sign-out removes; the device id, the remembered credentials and the biometric flag stay.
constexpr std::array<const char*, 9> kSessionKeys = {kAccessToken, kRefreshToken, kTenantId, kOrgId, kOrgName,
                                                     kClinicId,    kClinicName,   kRole,     kUserId};

// Looked up again for each keyring call, so an operation of several calls follows a storage
// installed in between. The callers are coroutines, so the exception is raised when their task is
// awaited.
std::shared_ptr<SecureStorage> storage() {
    auto installed = SecureStorage::installed();
    if (!installed) throw SecureStorageError("no secure storage is installed");
    return installed;
}

// Every call on the keyring goes through these three, each within the keyring's time limit.
QCoro::Task<std::optional<QString>> get(const char* key) {
    co_return co_await keyring::read(storage(), QString::fromLatin1(key));
}

QCoro::Task<void> set(const char* key, std::optional<QString> value) {
    co_await keyring::write(storage(), QString::fromLatin1(key), std::move(value));
}

QCoro::Task<void> drop(const char* key) { co_await keyring::remove(storage(), QString::fromLatin1(key)); }

}  // namespace

// Awaiting this continues without suspending when no clear runs; otherwise the coroutine's handle
// is queued, and EndOfClear in clearSession resumes it.
struct SessionStore::ClearWait {
    SessionStore* store;
    bool await_ready() const noexcept { return store->m_clearsRunning == 0; }
    void await_suspend(std::coroutine_handle<> waiter) { store->m_waitingForClear.push_back(waiter); }
    void await_resume() const noexcept {}
};

SessionStore::ClearWait SessionStore::afterRunningClear() { return ClearWait{this}; }

SessionStore& SessionStore::instance() {
    static SessionStore store;
    return store;
}

QCoro::Task<void> SessionStore::put(const char* key, std::optional<QString> value, SessionTicket since) {
    if (!since.holds()) co_return;
    co_await afterRunningClear();
    // A sign-out may have happened during the wait. With a write of ticket 5 waiting and a second
    // clear advancing the generation from 6 to 7, neither 5 nor 6 may write any more, while a
    // write of ticket 7 goes on.
    if (!since.holds()) co_return;
    co_await set(key, std::move(value));
}

QCoro::Task<std::optional<QString>> SessionStore::readInto(const char* key,
                                                           std::optional<QString> MemoryCopy::*field) {
    // Without this wait a read could fetch an entry the clear is about to delete and put the old
    // session's value back into the emptied memory copy.
    co_await afterRunningClear();
    const std::optional<QString> value = co_await get(key);
    m_memory.*field = value;
    co_return value;
}

// Fills the memory copy one key after another. The first failure skips the remaining keys and is
// reported instead of thrown, so the caller continues with whatever was read.
QCoro::Task<void> SessionStore::warmUp() {
    std::exception_ptr failure;
    try {
        co_await afterRunningClear();
        // Each field is kept as soon as it is read, so a failure part-way leaves the earlier ones filled.
        m_memory.accessToken = co_await get(kAccessToken);
        m_memory.tenantId = co_await get(kTenantId);
        m_memory.orgId = co_await get(kOrgId);
        m_memory.orgName = co_await get(kOrgName);
        m_memory.clinicId = co_await get(kClinicId);
        m_memory.clinicName = co_await get(kClinicName);
        m_memory.role = co_await get(kRole);
        // The user id is read, and the crash reporter tagged, only with an access token present;
        // without one the field keeps its previous value.
        if (m_memory.accessToken) {
            const std::optional<QString> userId = co_await get(kUserId);
            m_memory.userId = userId;
            if (const auto reporter = CrashReporter::installed()) {
                reporter->tagUser(userId.value_or(QStringLiteral("anonymous")));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Awaited here because C++ does not allow co_await inside a catch handler.
    if (failure) co_await reportError(failure);
}

// Sets the access token in memory, then stores access and refresh token in that order; if the
// first write throws, the second is not tried. A failure while the ticket holds moves the pair to
// m_held and is rethrown.
QCoro::Task<void> SessionStore::saveTokens(std::optional<QString> accessToken, std::optional<QString> refreshToken,
                                           SessionTicket since) {
    for (const auto* token : {&accessToken, &refreshToken})
        if (*token) serverText::noteSecret(**token);
    if (since.holds()) m_memory.accessToken = accessToken;
    // Copies for m_held, because the parameters are moved into the writes below.
    const std::optional<QString> access = accessToken;
    const std::optional<QString> refresh = refreshToken;
    std::exception_ptr failure;
    try {
        co_await put(kAccessToken, std::move(accessToken), since);
        co_await put(kRefreshToken, std::move(refreshToken), since);
    } catch (...) {
        failure = std::current_exception();
    }
    // For a voided session even a failure is dropped, and m_held, which may belong to the next
    // session by now, is left alone.
    if (!since.holds()) co_return;
    if (!failure) {
        // The keyring now has the newest pair, so one held from an earlier failure must no longer
        // hide it.
        m_held.reset();
        co_return;
    }
    if (access) m_held = HeldTokens{*access, refresh, since};
    std::rethrow_exception(failure);
}

// Gives null for a pair whose session has ended. The pointer refers into m_held, so callers copy
// what they need before they suspend.
const SessionStore::HeldTokens* SessionStore::heldTokens() const {
    return m_held && m_held->since.holds() ? &*m_held : nullptr;
}

// Reads return a const copy of what they keep: QCoro's co_return moves from a non-const lvalue.
QCoro::Task<std::optional<QString>> SessionStore::readAccessToken() {
    // The held pair comes before the keyring, which may still have the previous tokens or only
    // half of the new pair.
    if (const HeldTokens* held = heldTokens()) {
        const std::optional<QString> access = held->access;
        m_memory.accessToken = access;
        co_return access;
    }
    co_return co_await readInto(kAccessToken, &MemoryCopy::accessToken);
}

QCoro::Task<std::optional<QString>> SessionStore::readRefreshToken() {
    if (const HeldTokens* held = heldTokens()) {
        const std::optional<QString> refresh = held->refresh;
        co_return refresh;
    }
    // Does the steps of readInto by hand, because the memory copy has no field for the refresh
    // token.
    co_await afterRunningClear();
    const std::optional<QString> refresh = co_await get(kRefreshToken);
    if (refresh) serverText::noteSecret(*refresh);
    co_return refresh;
}

QCoro::Task<void> SessionStore::saveTenantId(std::optional<QString> id, SessionTicket since) {
    if (since.holds()) m_memory.tenantId = id;
    co_await put(kTenantId, std::move(id), since);
}

QCoro::Task<std::optional<QString>> SessionStore::readTenantId() {
    co_return co_await readInto(kTenantId, &MemoryCopy::tenantId);
}

QCoro::Task<void> SessionStore::saveOrganization(std::optional<QString> id, std::optional<QString> name,
                                                 SessionTicket since) {
    if (since.holds()) {
        m_memory.orgId = id;
        m_memory.orgName = name;
    }
    // The id is copied, not moved, because it is needed again for the tenant. The tenant comes
    // last, so it stays as it was if one of these writes throws.
    co_await put(kOrgId, id, since);
    co_await put(kOrgName, std::move(name), since);
    // An organisation is always the tenant.
    co_await saveTenantId(std::move(id), since);
}

QCoro::Task<void> SessionStore::saveClinic(std::optional<QString> id, std::optional<QString> name,
                                           SessionTicket since) {
    if (since.holds()) {
        m_memory.clinicId = id;
        m_memory.clinicName = name;
    }
    co_await put(kClinicId, id, since);
    co_await put(kClinicName, std::move(name), since);
    // The clinic is the tenant only for users without an organisation. The stored organisation decides, not the
    // memory copy: another process (the background entry, a second window) may have changed it since.
    const std::optional<QString> orgId = co_await readOrgId();
    // With organisation "o1" stored, saving clinic "c1" leaves the tenant alone; with none stored,
    // the tenant becomes "c1". The read above also refreshes the organisation id in memory.
    if (!orgId) co_await saveTenantId(std::move(id), since);
}

QCoro::Task<std::optional<QString>> SessionStore::readOrgId() {
    co_return co_await readInto(kOrgId, &MemoryCopy::orgId);
}

QCoro::Task<std::optional<QString>> SessionStore::readOrgName() {
    co_return co_await readInto(kOrgName, &MemoryCopy::orgName);
}

QCoro::Task<std::optional<QString>> SessionStore::readClinicId() {
    co_return co_await readInto(kClinicId, &MemoryCopy::clinicId);
}

QCoro::Task<std::optional<QString>> SessionStore::readClinicName() {
    co_return co_await readInto(kClinicName, &MemoryCopy::clinicName);
}

QCoro::Task<void> SessionStore::saveRole(std::optional<QString> role, SessionTicket since) {
    if (since.holds()) m_memory.role = role;
    co_await put(kRole, std::move(role), since);
}

QCoro::Task<std::optional<QString>> SessionStore::readRole() {
    co_return co_await readInto(kRole, &MemoryCopy::role);
}

QCoro::Task<void> SessionStore::saveUserId(std::optional<QString> id, SessionTicket since) {
    if (since.holds()) m_memory.userId = id;
    co_await put(kUserId, std::move(id), since);
}

QCoro::Task<std::optional<QString>> SessionStore::readUserId() {
    co_return co_await readInto(kUserId, &MemoryCopy::userId);
}

// The device's, not the account's: no session voids it.
QCoro::Task<void> SessionStore::saveDeviceId(std::optional<QString> id) {
    co_await afterRunningClear();
    co_await set(kDeviceId, std::move(id));
}

QCoro::Task<std::optional<QString>> SessionStore::readDeviceId() { co_return co_await get(kDeviceId); }

QCoro::Task<void> SessionStore::clearSession() {
    // This and the resets below run before the first suspension, so no other coroutine on this
    // thread sees the new generation together with the old session's values.
    sessionGeneration::advance();
    m_memory = {};
    m_held.reset();
    // A count, not a flag, because clears can overlap: with two running, the first to end takes it
    // from 2 to 1 and wakes nobody, the second takes it to 0 and resumes the waiters.
    ++m_clearsRunning;
    // Does its work in the destructor, so waiting writes and reads are released also when a
    // deletion fails and clearSession throws.
    struct EndOfClear {
        SessionStore* store;
        ~EndOfClear() {
            if (--store->m_clearsRunning > 0) return;
            // The list is moved out first, since a resumed coroutine runs right inside the loop
            // and may queue new waiters, which would invalidate the iteration.
            const auto waiting = std::move(store->m_waitingForClear);
            store->m_waitingForClear.clear();
            for (const auto waiter : waiting) waiter.resume();
        }
    } endOfClear{this};

    // All deletions start together; the first failure is raised once every one of them has ended.
    std::vector<QCoro::Task<void>> deletions;
    deletions.reserve(kSessionKeys.size());
    // A QCoro task starts running when it is called, so the removals overlap. With a keyring that
    // never answers, the nine limits of 5 seconds run side by side instead of adding up to 45.
    for (const char* key : kSessionKeys) deletions.push_back(drop(key));
    std::exception_ptr firstFailure;
    for (auto& deletion : deletions) {
        try {
            co_await deletion;
        } catch (...) {
            // Caught for each deletion, so one failure does not keep the others from being
            // awaited.
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

// Does not wait for a running clear, because these keys are not among those it deletes. The ticket
// is checked again between the writes, since a sign-out can happen while the first is suspended.
QCoro::Task<void> SessionStore::saveCredentials(QString username, QString password, SessionTicket since) {
    if (!since.holds()) co_return;
    co_await set(kSavedUsername, std::move(username));
    if (!since.holds()) co_return;
    co_await set(kSavedPassword, std::move(password));
}

QCoro::Task<std::optional<std::map<QString, QString>>> SessionStore::readSavedCredentials() {
    const std::optional<QString> username = co_await get(kSavedUsername);
    const std::optional<QString> password = co_await get(kSavedPassword);
    // Half a pair counts as none, such as a username whose password was not stored.
    if (!username || !password) co_return std::nullopt;
    co_return std::map<QString, QString>{{QStringLiteral("username"), *username},
                                         {QStringLiteral("password"), *password}};
}

QCoro::Task<void> SessionStore::clearSavedCredentials(SessionTicket since) {
    if (!since.holds()) co_return;
    co_await drop(kSavedUsername);
    if (!since.holds()) co_return;
    co_await drop(kSavedPassword);
}

QCoro::Task<void> SessionStore::enableBiometric() { co_await set(kBiometricEnabled, QStringLiteral("true")); }

QCoro::Task<bool> SessionStore::isBiometricEnabled() {
    const std::optional<QString> value = co_await get(kBiometricEnabled);
    // An absent entry compares unequal to the text, so the flag is off until enableBiometric has
    // stored exactly "true".
    co_return value == QStringLiteral("true");
}
