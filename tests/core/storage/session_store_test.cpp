/*
 * Tests the session store, which keeps the sign-in data in secure storage and most of it also in a
 * memory copy that can be read without waiting. A save or a clear changes the memory at once and
 * the storage later, warmUp fills the memory from storage, and reading the role or organisation
 * name refreshes its copy. The fake storage can fail or hang on request and records its calls, so
 * the tests can check the order of operations. The store is a singleton, so the fixture empties
 * its memory and swaps the storage around each test.
 */
#include "core/storage/session_store.h"
#include "core/l10n/locale_controller.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <memory>


namespace {

using Op = InMemorySecureStorage::Op;

// Whether the task ends with a SecureStorageError (QCoro::waitFor would wait forever on a failing task).
template <class T>
bool failsWithStorageError(QCoro::Task<T> task) {
    // Carries the exception out as a plain value, so the coroutine given to waitFor ends normally;
    // a null pointer means that the task succeeded.
    struct Outcome {
        std::exception_ptr failure;
    };
    // The task is a by-value parameter, so it lives in the coroutine frame across suspensions; a
    // capture would live in the lambda object instead.
    auto outcome = [](QCoro::Task<T> running) -> QCoro::Task<Outcome> {
        try {
            co_await running;
        } catch (...) {
            co_return Outcome{std::current_exception()};
        }
        co_return Outcome{};
    };
    const std::exception_ptr failure = QCoro::waitFor(outcome(std::move(task))).failure;
    if (!failure) return false;
    // An exception of another type gives false, just as success does, so a test that expects a
    // storage error fails on either.
    try {
        std::rethrow_exception(failure);
    } catch (const SecureStorageError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The order counts: tests compare this list directly with the recorded deletions, so it must match
// the order in which clearSession starts them.
const std::vector<QString> kSessionKeys = {"access_token",       "refresh_token",   "tenant_id",
                                           "tenant_org_id",      "tenant_org_name", "tenant_clinic_id",
                                           "tenant_clinic_name", "user_role",       "user_id"};
// Entries that outlive a sign-out, some of them owned by other parts of the app.
const std::vector<QString> kKeptKeys = {
    "device_id",         "saved_username",      "saved_password",         "biometric_enabled",
    "vantora_store_key", "last_sync_timestamp", "enterprise_app_language"};

class SessionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SecureStorage::install(m_storage);
        store().resetMemoryForTesting();
    }
    void TearDown() override {
        store().resetMemoryForTesting();
        SecureStorage::install(nullptr);
    }
    static SessionStore& store() { return SessionStore::instance(); }
    InMemorySecureStorage& storage() { return *m_storage; }

    std::shared_ptr<InMemorySecureStorage> m_storage = std::make_shared<InMemorySecureStorage>();
};

TEST_F(SessionStoreTest, TenantIsTheOrganisationWhenThereIsOneElseTheClinic) {
    const struct Case {
        const char* name;
        bool orgFirst;
        bool withOrg;
        bool withClinic;
        QString tenant;
        // What another process did to the stored organisation before the clinic is saved; this memory copy
        // does not know.
        enum { nothing, wroteOne, removedIt } elsewhere = nothing;
    } cases[] = {
        {"clinic alone", false, false, true, "clinic-2"},
        {"clinic then organisation", false, true, true, "org-1"},
        {"organisation then clinic", true, true, true, "org-1"},
        {"organisation alone", true, true, false, "org-1"},
        {"organisation written by another process, then clinic", false, false, true, "org-7", Case::wroteOne},
        {"organisation removed by another process, then clinic", true, true, true, "clinic-2", Case::removedIt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New storage and an empty memory copy for each row, or the organisation of one case would
        // decide the tenant of the next.
        m_storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(m_storage);
        store().resetMemoryForTesting();
        auto saveOrg = [&] { QCoro::waitFor(store().saveOrganization(QString("org-1"), QString("Org"))); };
        auto saveClinic = [&] { QCoro::waitFor(store().saveClinic(QString("clinic-2"), QString("Clinic"))); };
        // The steps run in the order of the story: first organisation, outside change, clinic,
        // late organisation. In the last case org-1 is saved and its id then vanishes from
        // storage; saveClinic must go by the storage, not by the org-1 still in memory, and make
        // clinic-2 the tenant.
        if (c.orgFirst && c.withOrg) saveOrg();
        if (c.elsewhere == Case::wroteOne) {
            // Written past the store, so its memory knows no organisation. The clinic saved next
            // must leave org-7 as the tenant.
            storage().set("tenant_org_id", "org-7");
            storage().set("tenant_id", "org-7");
        }
        if (c.elsewhere == Case::removedIt) QCoro::waitFor(storage().remove("tenant_org_id"));
        if (c.withClinic) saveClinic();
        if (!c.orgFirst && c.withOrg) saveOrg();
        EXPECT_EQ(storage().value("tenant_id"), c.tenant);
        // The memory tenant is compared only when nobody else touched the storage; readTenantId
        // below must give the stored tenant in all cases.
        if (c.elsewhere == Case::nothing) {
            EXPECT_EQ(store().memory().tenantId, c.tenant);
        }
        EXPECT_EQ(QCoro::waitFor(store().readTenantId()), c.tenant);
    }
}

TEST_F(SessionStoreTest, MemoryChangesBeforeTheWriteCompletes) {
    storage().setHangWrites(true);
    // Both tasks are kept without waiting for them: each runs up to its first write, which hangs,
    // and by then the memory has changed.
    auto saving = store().saveTokens(QString("access-1"), QString("refresh-1"));
    auto role = store().saveRole(QString("MED_REP"));
    EXPECT_EQ(store().memory().accessToken, "access-1");
    EXPECT_EQ(store().memory().role, "MED_REP");
    EXPECT_FALSE(storage().value("access_token"));
    // Must come before the release: the refresh_token write starts only afterwards, and if it hung
    // too, waitFor would never return.
    storage().setHangWrites(false);
    storage().releaseHung();
    QCoro::waitFor(saving);
    QCoro::waitFor(role);
    EXPECT_EQ(storage().value("access_token"), "access-1");
    EXPECT_EQ(storage().value("refresh_token"), "refresh-1");
    // One save writes its keys in turn, while separate saves do not wait for each other:
    // access_token hangs, user_role starts beside it, and refresh_token follows once access_token
    // is done.
    EXPECT_EQ(storage().keysOf(Op::write), (std::vector<QString>{"access_token", "user_role", "refresh_token"}));
}

TEST_F(SessionStoreTest, SavingAnAbsentValueDeletesTheEntry) {
    storage().set("refresh_token", "old");
    // An absent value means delete, not leave alone, so the old refresh token cannot stay beside a
    // new access token.
    QCoro::waitFor(store().saveTokens(QString("access-2"), std::nullopt));
    EXPECT_FALSE(storage().value("refresh_token"));
    EXPECT_EQ(storage().value("access_token"), "access-2");
}

TEST_F(SessionStoreTest, ClearSessionRemovesTheSessionAndKeepsTheRest) {
    for (const QString& key : kSessionKeys) storage().set(key, key + "-value");
    for (const QString& key : kKeptKeys) storage().set(key, key + "-value");
    // Fills the memory first; without it, the check that clearSession empties the memory would
    // pass for nothing.
    QCoro::waitFor(store().warmUp());
    ASSERT_TRUE(store().memory().accessToken);

    storage().setHangWrites(true);
    auto clearing = store().clearSession();
    // The memory copy empties at once and every deletion starts before any has ended.
    EXPECT_FALSE(store().memory().accessToken || store().memory().tenantId || store().memory().orgId ||
                 store().memory().orgName || store().memory().clinicId || store().memory().clinicName ||
                 store().memory().role);
    EXPECT_EQ(storage().hungCount(), kSessionKeys.size());
    EXPECT_EQ(storage().keysOf(Op::remove), kSessionKeys);
    storage().setHangWrites(false);
    storage().releaseHung();
    QCoro::waitFor(clearing);

    for (const QString& key : kSessionKeys) EXPECT_FALSE(storage().value(key)) << key.toStdString();
    for (const QString& key : kKeptKeys) EXPECT_EQ(storage().value(key), key + "-value") << key.toStdString();
    EXPECT_EQ(QCoro::waitFor(store().readDeviceId()), "device_id-value");
}

TEST_F(SessionStoreTest, ClearSessionFailsOnlyAfterEveryDeletionEnded) {
    for (const QString& key : kSessionKeys) storage().set(key, "v");
    storage().setFailingKeys({"tenant_id"});
    EXPECT_TRUE(failsWithStorageError(store().clearSession()));
    EXPECT_EQ(storage().keysOf(Op::remove), kSessionKeys);
    // Of nine entries, the one whose deletion failed is left. Giving up at tenant_id, the third
    // key, would have left seven.
    EXPECT_EQ(storage().entries().size(), 1u);
    EXPECT_EQ(storage().value("tenant_id"), "v");
}

TEST_F(SessionStoreTest, ANewSessionSavedDuringAClearIsNotDeletedByIt) {
    for (const QString& key : kSessionKeys) storage().set(key, "old");
    storage().setHangWrites(true);
    auto clearing = store().clearSession();
    auto signingIn = store().saveTokens(QString("new-access"), QString("new-refresh"));
    auto tenant = store().saveOrganization(QString("org-9"), QString("Org 9"));
    // The memory takes the new token although its write is still waiting, and the running clear
    // must not empty it again.
    EXPECT_EQ(store().memory().accessToken, "new-access");
    // The new session's writes wait until the old one is gone.
    EXPECT_TRUE(storage().keysOf(Op::write).empty());
    // The saves begin writing only once the deletions have ended, so hanging has to be off by then
    // or they would never finish.
    storage().setHangWrites(false);
    storage().releaseHung();
    QCoro::waitFor(clearing);
    QCoro::waitFor(signingIn);
    QCoro::waitFor(tenant);
    EXPECT_EQ(storage().value("access_token"), "new-access");
    EXPECT_EQ(storage().value("refresh_token"), "new-refresh");
    EXPECT_EQ(storage().value("tenant_id"), "org-9");
    // The new sign-in saved no role, so the old one must be gone and not pass to the new user.
    EXPECT_FALSE(storage().value("user_role"));
}

TEST_F(SessionStoreTest, SavedCredentialsNeedBothEntries) {
    const struct {
        std::optional<QString> username;
        std::optional<QString> password;
        bool found;
    } cases[] = {{QString("amal"), QString("pw"), true},
                 {QString("amal"), std::nullopt, false},
                 {std::nullopt, QString("pw"), false},
                 {std::nullopt, std::nullopt, false}};
    for (const auto& c : cases) {
        InMemorySecureStorage& s = storage();
        // The cases share one storage, so the entries of the previous case have to go first.
        QCoro::waitFor(store().clearSavedCredentials());
        if (c.username) s.set("saved_username", *c.username);
        if (c.password) s.set("saved_password", *c.password);
        const auto saved = QCoro::waitFor(store().readSavedCredentials());
        EXPECT_EQ(saved.has_value(), c.found);
        // Testing saved as well keeps a wrong result from dereferencing an empty optional; the
        // expectation above has already recorded it.
        if (saved && c.found) {
            EXPECT_EQ(saved->at("username"), *c.username);
            EXPECT_EQ(saved->at("password"), *c.password);
        }
    }
    QCoro::waitFor(store().saveCredentials("omar", "secret"));
    // The password goes in last. If no pair was stored before, a save cut short after the username
    // leaves half a pair, which reads as no credentials.
    EXPECT_EQ(storage().keysOf(Op::write).back(), "saved_password");
    EXPECT_EQ(QCoro::waitFor(store().readSavedCredentials())->at("username"), "omar");
}

TEST_F(SessionStoreTest, BiometricIsOnOnlyForExactlyTrue) {
    const struct {
        std::optional<QString> stored;
        bool enabled;
    } cases[] = {{QString("true"), true}, {QString("TRUE"), false}, {QString("1"), false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>").toStdString());
        // Needed for the last case, which stores nothing and would otherwise see the value of the
        // case before it.
        QCoro::waitFor(storage().remove("biometric_enabled"));
        if (c.stored) storage().set("biometric_enabled", *c.stored);
        EXPECT_EQ(QCoro::waitFor(store().isBiometricEnabled()), c.enabled);
    }
    // The text written here has to be exactly the one that isBiometricEnabled accepts.
    QCoro::waitFor(store().enableBiometric());
    EXPECT_EQ(storage().value("biometric_enabled"), "true");
}

TEST_F(SessionStoreTest, WarmUpFillsTheMemoryAndTagsTheUser) {
    InstalledCrashReporter reporter;
    storage().set("access_token", "a");
    storage().set("tenant_id", "t");
    storage().set("tenant_org_id", "o");
    storage().set("tenant_clinic_name", "cn");
    storage().set("user_role", "SUPPLIER");
    storage().set("user_id", "42");
    QCoro::waitFor(store().warmUp());
    EXPECT_EQ(store().memory().accessToken, "a");
    EXPECT_EQ(store().memory().tenantId, "t");
    EXPECT_EQ(store().memory().orgId, "o");
    EXPECT_FALSE(store().memory().orgName);
    EXPECT_EQ(store().memory().clinicName, "cn");
    EXPECT_EQ(store().memory().role, "SUPPLIER");
    EXPECT_EQ(reporter->taggedUser(), "42");
    // The order is fixed, with user_id last. The refresh token is not among the reads, so warmUp
    // does not load it.
    EXPECT_EQ(storage().keysOf(Op::read),
              (std::vector<QString>{"access_token", "tenant_id", "tenant_org_id", "tenant_org_name", "tenant_clinic_id",
                                    "tenant_clinic_name", "user_role", "user_id"}));

    // A session with a token but no user id is tagged anonymous, so the 42 of the earlier warm-up
    // does not stick.
    QCoro::waitFor(storage().remove("user_id"));
    QCoro::waitFor(store().warmUp());
    EXPECT_EQ(reporter->taggedUser(), "anonymous");
}

TEST_F(SessionStoreTest, WarmUpWithoutATokenNeitherReadsTheUserNorTags) {
    InstalledCrashReporter reporter;
    storage().set("user_id", "42");
    QCoro::waitFor(store().warmUp());
    // Seven reads fill the memory fields; user_id would be the eighth and is skipped without a
    // token, even though it is stored.
    EXPECT_EQ(storage().keysOf(Op::read).size(), 7u);
    EXPECT_EQ(reporter->taggedUser(), "");
}

TEST_F(SessionStoreTest, WarmUpReportsAFailureAndKeepsWhatItHadRead) {
    InstalledCrashReporter reporter;
    LogCapture log;
    // Puts memory-clinic in both places; the storage is then changed to stored-clinic, so the
    // value found in memory later tells whether warmUp got as far as the clinic.
    QCoro::waitFor(store().saveClinic(QString("memory-clinic"), std::nullopt));
    storage().set("access_token", "a");
    storage().set("tenant_id", "t");
    storage().set("tenant_clinic_id", "stored-clinic");
    // The failure's text asks the language; the language holder reads its key once, when it first exists, which
    // in the app is long before any warm-up.
    (void)LocaleController::instance();
    // Lets the language holder's own read finish, so that clearCalls can drop it and the recorded
    // reads below are those of warmUp alone.
    QCoreApplication::processEvents();
    storage().clearCalls();
    storage().setFailingKeys({"tenant_org_name"});

    QCoro::waitFor(store().warmUp());
    // Each value goes into memory as soon as it is read: the token and the tenant arrive, the
    // organisation id is absent, and then the organisation name fails.
    EXPECT_EQ(store().memory().accessToken, "a");
    EXPECT_EQ(store().memory().tenantId, "t");
    EXPECT_FALSE(store().memory().orgId);
    // Fields after the failure stay as they were.
    EXPECT_EQ(store().memory().clinicId, "memory-clinic");
    // The failing read is the last one, so warmUp stops there and never reaches the clinic or the
    // user id. It still returns normally, or waitFor would not have come back.
    EXPECT_EQ(storage().keysOf(Op::read).back(), "tenant_org_name");
    EXPECT_FALSE(log.eventsAt(LogLevel::error).empty());
    EXPECT_EQ(reporter->taggedUser(), "");
}

TEST_F(SessionStoreTest, OtherOperationsPassAStorageFailureToTheCaller) {
    // Unlike warmUp, which logs a failure and returns, these operations let the error reach
    // whoever awaits the task.
    storage().setFailReads(true);
    EXPECT_TRUE(failsWithStorageError(store().readRole()));
    EXPECT_TRUE(failsWithStorageError(store().readSavedCredentials()));
    storage().setFailWrites(true);
    EXPECT_TRUE(failsWithStorageError(store().saveTenantId(QString("t"))));
    // With the fake taken away altogether, a read must still end in a SecureStorageError, so
    // callers have one type to catch.
    SecureStorage::install(nullptr);
    EXPECT_TRUE(failsWithStorageError(store().readDeviceId()));
}

TEST_F(SessionStoreTest, ReadsRefreshTheMemoryCopy) {
    QCoro::waitFor(store().saveRole(QString("MED_REP")));
    QCoro::waitFor(store().saveOrganization(QString("o"), QString("Org")));
    // Changes the storage behind the store's back, so that memory and storage differ until the
    // next read.
    storage().set("user_role", "SUPPLIER");
    QCoro::waitFor(storage().remove("tenant_org_name"));
    EXPECT_EQ(QCoro::waitFor(store().readRole()), "SUPPLIER");
    EXPECT_EQ(store().memory().role, "SUPPLIER");
    // An entry missing from storage empties the memory field too, instead of leaving the old name
    // there.
    EXPECT_FALSE(QCoro::waitFor(store().readOrgName()));
    EXPECT_FALSE(store().memory().orgName);
}

}  // namespace
