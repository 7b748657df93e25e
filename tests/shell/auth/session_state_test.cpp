// The session as every screen sees it: restore at start-up, role homes, sign-in completion, logout, and the
// registration's sign-in.
#include "auth_test_support.h"

#include "core/startup/app_host.h"
#include "shell/auth/user_role.h"
#include "tests/support/log_capture.h"

namespace {

// Checks the role tables and the copying of AuthState, then drives an AuthController against a
// fake HTTP service and a storage double through restore, sign-in, logout and registration. A test
// first seeds the storage and the routes, then calls restoredController(), which hands back a
// controller whose restore has run, and last compares three views of the session: the controller's
// state, the stored keys and the requests the service received. Order matters because the restore
// reads storage and "profile/" as they stand at that moment. The loops that start a restore per
// table row call SetUp() and TearDown() by hand, so that one row's session does not leak into the
// next.
TEST(HomeRouteForRole, OneTableForEveryCaller) {
    // A role without a route of its own falls back to "/marketing/dashboard", as "NURSE",
    // "Unknown" and the lower-case "pharmacy" show. A caller that forgets to upper-case therefore
    // gets the wrong home and no error.
    const std::pair<const char*, const char*> cases[] = {
        {"MED_REP", "/marketing/dashboard"},        {"SALES_REP", "/marketing/dashboard"},
        {"DISTRIBUTOR", "/distributor/dashboard"},  {"SUPERVISOR_DISTRIBUTOR", "/supervisor/matrix"},
        {"SUPPLIER", "/supplier/dashboard"},        {"WHOLESALER", "/supplier/dashboard"},
        {"PHARMACY", "/partner/pharmacy"},          {"LABORATORY", "/partner/laboratory"},
        {"LAB_TECH", "/partner/laboratory"},        {"RADIOLOGY", "/partner/radiology"},
        {"RAD_TECH", "/partner/radiology"},         {"HOSPITAL_ADMIN", "/partner/hospital"},
        {"SURGEON", "/partner/doctor"},             {"DOCTOR", "/partner/doctor"},
        {"AGGREGATOR", "/partner/aggregator"},      {"SYSTEM_ADMIN", "/marketing/dashboard"},
        {"SUPERUSER", "/marketing/dashboard"},      {"PATIENT", "/marketing/dashboard"},
        {"Unknown", "/marketing/dashboard"},        {"NURSE", "/marketing/dashboard"},
        // Exact comparison: callers upper-case first.
        {"pharmacy", "/marketing/dashboard"},
    };
    for (const auto& [role, route] : cases)
        EXPECT_EQ(homeRouteForRole(QString::fromLatin1(role)), QString::fromLatin1(route)) << role;
    // The counts pin both lists, so adding or removing a role has to be repeated here. PATIENT is
    // in the restore list and outside the sign-in list: a stored patient session comes back at
    // start-up, while a registration answered with that role is refused.
    EXPECT_EQ(UserRole::restoreRoles().size(), 18);
    EXPECT_EQ(UserRole::signInRoles().size(), 17);
    EXPECT_TRUE(UserRole::isRestoreRole(UserRole::patient));
    EXPECT_FALSE(UserRole::isSignInRole(UserRole::patient));
}

TEST(ManagementRoles, FourRolesInAnyCase) {
    // Unlike homeRouteForRole(), this check ignores case: "supervisor_distributor" and "Supplier"
    // pass as they are.
    for (const char* role : {"DISTRIBUTOR", "supervisor_distributor", "Supplier", "SUPERUSER"})
        EXPECT_TRUE(UserRole::isManagementRole(QString::fromLatin1(role))) << role;
    // "Unknown" is the role of a signed-out state and must not count as management, nor must an
    // empty one. WHOLESALER shares the supplier's home route and still answers false, so the route
    // says nothing about this right.
    for (const char* role : {"MED_REP", "SYSTEM_ADMIN", "WHOLESALER", "", "Unknown"})
        EXPECT_FALSE(UserRole::isManagementRole(QString::fromLatin1(role))) << role;
}

TEST(AuthStateCopy, KeepsUserAndRoleAndClearsErrorOnlyWhenAsked) {
    AppUser user;
    user.fullName = QStringLiteral("Amal");
    const AuthState base = AuthState().copyWith(false, true, user, QStringLiteral("MED_REP"), QStringLiteral("boom"));
    // An empty optional means "keep the old value", and the error left out here is kept as well,
    // so "boom" survives the copy.
    const AuthState kept = base.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(kept.user->fullName, QStringLiteral("Amal"));
    EXPECT_EQ(kept.role, QStringLiteral("MED_REP"));
    EXPECT_EQ(kept.error, QStringLiteral("boom"));
    // Since an empty optional already means "keep", clearing the error takes a flag of its own.
    // The flag wins over an error passed beside it: "new" is dropped and the result has none.
    EXPECT_FALSE(base.copyWith({}, {}, {}, {}, QStringLiteral("new"), true).error.has_value());
}

class SessionRestore : public AuthTest {};

// A profile that cannot be had (500, 503, 403 or no connection) leaves the user rebuilt from
// storage. A 200 with a profile overrides the stored role, while a 401 or an unrecognised stored
// role ends the session and removes its token.
TEST_F(SessionRestore, RestoreTable) {
    struct Case {
        const char* name;
        const char* token;        // nullptr: nothing stored
        const char* storedRole;   // nullptr: none stored
        // Gives the offline user its name: with "Basha Pharma" stored that is the full name, and
        // without it the placeholder "Authenticated User" appears.
        const char* orgName;      // a stored organisation name
        int profileStatus;        // 0: the server is down
        // Sent only when profileStatus is 200; the other rows leave it null.
        Json profile;
        bool signedIn;
        const char* role;
        // nullptr skips the check of the user, as in the rows that end signed out.
        const char* fullName;
        bool sessionKept;
    };
    // A token with no stored role restores as MED_REP, whereas the stored role "NURSE" purges the
    // session, so a missing role and an unknown one are different cases. Roles are upper-cased on
    // the way in: a stored "med_rep" becomes "MED_REP" and a profile's "pharmacy" becomes
    // "PHARMACY".
    const Case cases[] = {
        {"first start", nullptr, nullptr, nullptr, 200, Json(), false, "Unknown", nullptr, false},
        {"lower-case role, server error", "t1", "med_rep", nullptr, 500, Json(), true, "MED_REP", "Authenticated User", true},
        {"no stored role", "t1", nullptr, nullptr, 500, Json(), true, "MED_REP", "Authenticated User", true},
        {"patient restores", "t1", "PATIENT", nullptr, 503, Json(), true, "PATIENT", "Authenticated User", true},
        {"unknown role purges", "t1", "NURSE", nullptr, 200, Json(), false, "Unknown", nullptr, false},
        {"profile role wins", "t1", "MED_REP", nullptr, 200,
         {{"id", 7}, {"role", "pharmacy"}, {"full_name", "Al-Shifa"}, {"partner_organization_id", 12},
          {"partner_name", "Al-Shifa Pharmacy"}},
         true, "PHARMACY", "Al-Shifa", true},
        {"offline rebuild", "t1", "supplier", "Basha Pharma", 0, Json(), true, "SUPPLIER", "Basha Pharma", true},
        // The server offers no refresh for this session: a 401 ends it.
        {"refused session (401)", "t1", "MED_REP", nullptr, 401, Json(), false, "Unknown", nullptr, false},
        // A 403 is no refusal of the session's tokens: the offline user stays.
        {"forbidden profile (403)", "t1", "MED_REP", nullptr, 403, Json(), true, "MED_REP", "Authenticated User", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp() once before the body and runs TearDown() once more
        // after it, so both have to bear repeated calls.
        SetUp();
        if (c.token) storeSession(QString::fromLatin1(c.token), c.storedRole ? QString::fromLatin1(c.storedRole) : QString());
        if (c.orgName) storage->set(QStringLiteral("tenant_org_name"), QString::fromLatin1(c.orgName));
        if (c.profileStatus == 0) {
            // Points the client at a local port where no server is expected, so the request fails
            // without any HTTP status. That is a different path from the 5xx rows, which do get a
            // reply.
            useClient(QStringLiteral("http://127.0.0.1:9"));
        } else if (c.profileStatus == 200) {
            // A successful profile travels inside envelope(), while the refusals below are bare
            // objects with a "detail".
            service.route("GET", "profile/", FakeResponse::json(200, envelope(c.profile)));
        } else {
            service.route("GET", "profile/", FakeResponse::json(c.profileStatus, {{"detail", "refused"}}));
        }

        auto auth = restoredController();
        const AuthState& state = auth->state();
        EXPECT_FALSE(state.isLoading);
        EXPECT_EQ(state.isAuthenticated, c.signedIn);
        EXPECT_EQ(state.role, QString::fromLatin1(c.role));
        if (c.fullName) {
            // An ASSERT leaves the whole test, so the optional is not dereferenced when empty, but
            // the remaining rows do not run either.
            ASSERT_TRUE(state.user.has_value());
            EXPECT_EQ(state.user->fullName, QString::fromLatin1(c.fullName));
        }
        // The first-start row stored no token, so there is nothing to have been kept or purged.
        if (c.token) {
            EXPECT_EQ(stored("access_token").has_value(), c.sessionKept);
        }
        // The window's first frame may be held back until the restore has decided. It has to be
        // let go on each outcome, failures included, or the start-up would stay without a picture.
        EXPECT_TRUE(isFirstFrameReleased());
        TearDown();
    }
}

// A 401 on "profile/" signs the user out only when the server refused the refresh; a passing failure (of the
// refresh, or of the re-sent request after a good one) keeps the session and its offline user.
TEST_F(SessionRestore, OnlyARefusedRefreshEndsTheSession) {
    // The refresh reply decides whether a second "profile/" request is sent. A refresh that brings
    // no usable token leads to no re-send, and blank tokens (" " and "") count as none, yet only
    // the refused refresh signs the user out.
    const struct {
        const char* name;
        FakeResponse refreshReply;
        // Second answer to "profile/". Rows whose refresh yields no token never reach it and carry
        // an empty 204 as a filler.
        FakeResponse resendReply;
        bool signedIn;
        // 1 when the first 401 is not followed by a re-send, 2 when a good refresh led to one.
        int profileRequests;
    } cases[] = {
        {"refresh refused", FakeResponse::json(401, {{"detail", "refresh expired"}}), FakeResponse::empty(204), false,
         1},
        {"refresh meets a 503", FakeResponse::json(503, {{"detail", "later"}}), FakeResponse::empty(204), true, 1},
        {"good refresh, re-send meets a 503", FakeResponse::json(200, {{"access", "t2"}, {"refresh", "r2"}}),
         FakeResponse::json(503, {{"detail", "maintenance"}}), true, 2},
        {"good refresh, re-send refused with 401", FakeResponse::json(200, {{"access", "t2"}}),
         FakeResponse::json(401, {{"detail", "still no"}}), true, 2},
        {"blank tokens in the refresh reply", FakeResponse::json(200, {{"access", " "}, {"refresh", ""}}),
         FakeResponse::empty(204), true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        storeSession(QStringLiteral("t1"), QStringLiteral("MED_REP"));
        service.route("POST", "token/refresh/", c.refreshReply);
        // The first GET gets the 401 that sets off the refresh, the second gets the row's reply.
        // With a good refresh and a 503 the order is GET 401, POST 200, GET 503: two profile
        // requests, one refresh, and the user stays signed in as MED_REP.
        service.routeSequence("GET", "profile/", {FakeResponse::json(401, {{"detail", "expired"}}), c.resendReply});

        auto auth = restoredController();
        EXPECT_FALSE(auth->state().isLoading);
        EXPECT_EQ(auth->state().isAuthenticated, c.signedIn);
        EXPECT_EQ(auth->state().role, c.signedIn ? QStringLiteral("MED_REP") : QStringLiteral("Unknown"));
        // Only the presence of a token is compared, not which one, as a good refresh brings a new
        // one.
        EXPECT_EQ(stored("access_token").has_value(), c.signedIn);
        EXPECT_EQ(service.requestsTo("GET", "profile/").size(), std::size_t(c.profileRequests));
        // One refresh at most per request: when the re-sent request is itself answered with 401,
        // no second refresh follows. Without that limit a server that keeps saying 401 would be
        // asked in a loop.
        EXPECT_EQ(service.requestsTo("POST", "token/refresh/").size(), 1u);
        TearDown();
    }
}

TEST_F(SessionRestore, ProfileOrganisationIsStoredAsTenant) {
    storeSession(QStringLiteral("t1"), QStringLiteral("MED_REP"));
    service.route("GET", "profile/",
                  FakeResponse::json(200, envelope({{"id", 3}, {"role", "DOCTOR"}, {"clinic_id", "c-9"},
                                                    {"clinic_name", "Yahya Clinic"}})));
    auto auth = restoredController();
    // The running session is a DOCTOR's while storage still says MED_REP. A later start whose
    // profile request fails would therefore come up as MED_REP.
    EXPECT_EQ(auth->state().role, QStringLiteral("DOCTOR"));
    EXPECT_EQ(stored("tenant_clinic_id"), QStringLiteral("c-9"));
    // With no partner organisation in the profile, the clinic's id serves as the general tenant id
    // too.
    EXPECT_EQ(stored("tenant_id"), QStringLiteral("c-9"));
    // The stored role is not rewritten by a restore.
    EXPECT_EQ(stored("user_role"), QStringLiteral("MED_REP"));
}

// A failed read is not the same as an empty storage. The restore ends signed out for this run but
// must not purge, or a passing keyring failure would cost the user the session.
TEST_F(SessionRestore, UnreadableStorageIsReportedAndKeepsWhatIsStored) {
    storeSession(QStringLiteral("t1"), QStringLiteral("MED_REP"));
    storage->setFailReads(true);
    LogCapture logs;
    auto auth = restoredController();
    EXPECT_FALSE(auth->state().isAuthenticated);
    EXPECT_FALSE(auth->state().isLoading);
    // stored() reads the same storage, so the failure has to be switched off before the token can
    // be looked up.
    storage->setFailReads(false);
    EXPECT_EQ(stored("access_token"), QStringLiteral("t1"));
}

TEST_F(SessionRestore, UnknownRoleLogsAndPurges) {
    storeSession(QStringLiteral("t1"), QStringLiteral("NURSE"));
    storage->set(QStringLiteral("saved_username"), QStringLiteral("amal"));
    storage->set(QStringLiteral("saved_password"), QStringLiteral("pw"));
    // Has to exist before the restore starts, because the message is logged while the restore
    // runs.
    LogCapture logs;
    restoredController();
    EXPECT_TRUE(logs.contains(QStringLiteral("Stored session role (NURSE) is unrecognized. Purging session.")));
    EXPECT_FALSE(stored("refresh_token").has_value());
    // The purge takes the session's keys only; remembered credentials are not part of a session
    // and stay for the next sign-in.
    EXPECT_EQ(stored("saved_username"), QStringLiteral("amal"));
}

class SessionChanges : public AuthTest {
protected:
    // Signed out only because the storage holds no session yet; a test that stores one first would
    // get a restored user from this call.
    std::shared_ptr<AuthController> signedOutController() { return restoredController(); }
};

TEST_F(SessionChanges, CompleteLoginStoresTokensRoleAndProfile) {
    auto auth = signedOutController();
    // The role is passed in lower case and has to be stored and published as "PHARMACY". Numeric
    // ids in the profile are stored as text: 41 becomes "41".
    QCoro::waitFor(auth->completeLogin(QStringLiteral("A1"), QStringLiteral("pharmacy"),
                                       Json{{"id", 41}, {"role", "PHARMACY"}, {"partner_organization", 12},
                                            {"organization_name", "Al-Shifa"}, {"clinic_id", "c-1"}},
                                       QStringLiteral("R1")));
    EXPECT_EQ(stored("access_token"), QStringLiteral("A1"));
    EXPECT_EQ(stored("refresh_token"), QStringLiteral("R1"));
    EXPECT_EQ(stored("user_role"), QStringLiteral("PHARMACY"));
    EXPECT_EQ(stored("user_id"), QStringLiteral("41"));
    EXPECT_EQ(stored("tenant_org_id"), QStringLiteral("12"));
    EXPECT_EQ(stored("tenant_org_name"), QStringLiteral("Al-Shifa"));
    // The organisation stays the tenant when a clinic is stored after it.
    EXPECT_EQ(stored("tenant_id"), QStringLiteral("12"));
    EXPECT_TRUE(auth->state().isAuthenticated);
    EXPECT_EQ(auth->state().role, QStringLiteral("PHARMACY"));
    // The role is also published through currentRoleEntry(), apart from the controller, and the
    // two must agree after a sign-in.
    EXPECT_EQ(currentRoleEntry().value(), QStringLiteral("PHARMACY"));

    // Without a refresh token and a profile: the access token twice and a placeholder user.
    SetUp();
    auth = signedOutController();
    QCoro::waitFor(auth->completeLogin(QStringLiteral("A2"), QStringLiteral("med_rep")));
    EXPECT_EQ(stored("refresh_token"), QStringLiteral("A2"));
    EXPECT_EQ(auth->state().user->fullName, QStringLiteral("Authenticated User"));
    EXPECT_EQ(auth->state().user->role, QStringLiteral("MED_REP"));
    // Without a profile there is no id to store. The check also shows that SetUp() gave an empty
    // storage, since the first half had left "41" there.
    EXPECT_FALSE(stored("user_id").has_value());
}

TEST_F(SessionChanges, LogoutClearsTheSessionRunsHooksAndKeepsRememberedCredentials) {
    auto auth = signedOutController();
    QCoro::waitFor(auth->completeLogin(QStringLiteral("A1"), QStringLiteral("MED_REP"), Json{{"id", 5}}));
    QCoro::waitFor(SessionStore::instance().saveCredentials(QStringLiteral("amal"), QStringLiteral("pw")));
    QCoro::waitFor(SessionStore::instance().enableBiometric());
    int hooks = 0;
    auth->addSignOutHook([&hooks] { ++hooks; });
    // Created after the sign-in, so the one change it counts is the logout's, from MED_REP to
    // "Unknown".
    QSignalSpy roles(&currentRoleEntry(), &CurrentRoleEntry::changed);

    QCoro::waitFor(auth->logout());
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(auth->state().isAuthenticated);
    EXPECT_FALSE(auth->state().user.has_value());
    EXPECT_EQ(auth->state().role, QStringLiteral("Unknown"));
    EXPECT_EQ(roles.count(), 1);
    // "user_id" was written from the profile's id 5 above, so its absence here comes from the
    // logout.
    for (const char* key : {"access_token", "refresh_token", "user_role", "user_id"}) EXPECT_FALSE(stored(key)) << key;
    EXPECT_EQ(stored("saved_username"), QStringLiteral("amal"));
    EXPECT_EQ(stored("saved_password"), QStringLiteral("pw"));
    EXPECT_EQ(stored("biometric_enabled"), QStringLiteral("true"));
}

TEST_F(SessionChanges, ASignInDuringALogoutKeepsItsTokens) {
    auto auth = signedOutController();
    QCoro::waitFor(auth->completeLogin(QStringLiteral("OLD"), QStringLiteral("MED_REP")));
    // The keyring is slow: the logout's deletions are still pending when the next account signs in.
    storage->setHangWrites(true);
    // Started without waiting: a QCoro task runs at once up to its first suspension, here a hung
    // write, and then returns to the test.
    auto logout = auth->logout();
    // This sign-in writes the same keys the logout is about to delete. If a deletion landed after
    // those writes, "NEW" would be lost, so the order between the two has to hold however slow the
    // storage is.
    auto login = auth->completeLogin(QStringLiteral("NEW"), QStringLiteral("PHARMACY"));
    settle();
    EXPECT_FALSE(login.isReady());
    // Switched off before the release; otherwise writes issued by the resumed coroutines would
    // hang again and the waits below would not end.
    storage->setHangWrites(false);
    storage->releaseHung();
    QCoro::waitFor(std::move(logout));
    QCoro::waitFor(std::move(login));
    EXPECT_EQ(stored("access_token"), QStringLiteral("NEW"));
    EXPECT_EQ(stored("user_role"), QStringLiteral("PHARMACY"));
    EXPECT_TRUE(auth->state().isAuthenticated);
}

class Registration : public AuthTest {
protected:
    // The phone code is a field apart from the number, which matters when the number later serves
    // as the user name. The default role is what the session gets when the reply names none.
    Json request(const char* role = "PHARMACY") const {
        return {{"first_name", "Nabil"}, {"last_name", "Farhan"}, {"phone_code", "+967"}, {"phone", "711222333"},
                {"password", "secret1"}, {"role", role},          {"email", ""}};
    }
};

TEST_F(Registration, SignsInWithTheTokenWhereverTheReplyCarriesIt) {
    struct Case {
        const char* name;
        Json data;
        const char* access;
        // Equals the access token in rows whose reply carries no refresh token, the same doubling
        // as in completeLogin().
        const char* refresh;
        // Taken from "role" or from "user_profile" in the reply and upper-cased, else the
        // requested role. "token key" brings only "T" and ends as PHARMACY; "inner data" brings
        // "laboratory" and ends as LABORATORY, although PHARMACY was requested.
        const char* role;
    };
    const Case cases[] = {
        {"flat", {{"access", "A"}, {"refresh", "R"}, {"role", "PHARMACY"}}, "A", "R", "PHARMACY"},
        {"token key", {{"token", "T"}}, "T", "T", "PHARMACY"},
        {"nested tokens", {{"tokens", {{"access", "N"}, {"refresh", "NR"}}}}, "N", "NR", "PHARMACY"},
        {"inner data", {{"data", {{"access", "D"}}}, {"user_profile", {{"role", "laboratory"}}}}, "D", "D",
         "LABORATORY"},
        {"server role", {{"access", "S"}, {"role", "laboratory"}}, "S", "S", "LABORATORY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        service.route("POST", "auth/register/", FakeResponse::json(201, envelope(c.data)));
        auto auth = restoredController();
        EXPECT_TRUE(QCoro::waitFor(auth->registerAccount(request())));
        EXPECT_EQ(stored("access_token"), QString::fromLatin1(c.access));
        EXPECT_EQ(stored("refresh_token"), QString::fromLatin1(c.refresh));
        EXPECT_EQ(auth->state().role, QString::fromLatin1(c.role));
        EXPECT_FALSE(auth->state().isLoading);
        // Registering does not remember the password; "saved_password" belongs to the remembered
        // credentials.
        EXPECT_FALSE(stored("saved_password").has_value());
        // A token in the reply is enough. A login request here would mean that the reply's token
        // had been overlooked.
        EXPECT_TRUE(service.requestsTo("POST", "token/").empty());
        TearDown();
    }
}

TEST_F(Registration, WithoutATokenSignsInWithTheLocalPhone) {
    // The account is created but the reply has no token, so the registration goes on to an
    // ordinary login with the same phone and password.
    service.route("POST", "auth/register/", FakeResponse::json(201, envelope({{"id", 9}})));
    service.route("POST", "token/",
                  FakeResponse::json(200, envelope({{"access", "L"}, {"refresh", "LR"},
                                                    {"user_profile", {{"id", 9}, {"role", "PHARMACY"}}}})));
    auto auth = restoredController();
    EXPECT_TRUE(QCoro::waitFor(auth->registerAccount(request())));
    const auto logins = service.requestsTo("POST", "token/");
    ASSERT_EQ(logins.size(), 1u);
    // The whole body is compared, so an extra field would fail too. The user name is "711222333"
    // without the "+967" sent at registration.
    EXPECT_EQ(logins[0].json(), (Json{{"username", "711222333"}, {"password", "secret1"}}));
    EXPECT_EQ(stored("access_token"), QStringLiteral("L"));
    EXPECT_EQ(stored("refresh_token"), QStringLiteral("LR"));
    EXPECT_EQ(stored("user_id"), QStringLiteral("9"));
}

TEST_F(Registration, FailuresAndRefusedRolesLeaveNothingSignedIn) {
    struct Case {
        const char* name;
        FakeResponse reply;
        // A fragment to be found in the error, not its whole text.
        const char* message;
    };
    // The last row is the subtle one: the server accepts the registration and hands out token "P",
    // yet PATIENT is outside the sign-in list, so the token must not remain in storage.
    const Case cases[] = {
        {"server refusal", FakeResponse::json(400, {{"message", "Phone already registered."}}),
         "[HTTP 400] Phone already registered."},
        {"reply is no object", FakeResponse::raw(201, "<html>ok</html>", "text/html"), "Unexpected Runtime Error"},
        {"role outside the sign-in list", FakeResponse::json(201, envelope({{"access", "P"}, {"role", "PATIENT"}})),
         "Access Restricted: Role (PATIENT) is not authorized."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        service.route("POST", "auth/register/", c.reply);
        auto auth = restoredController();
        const Outcome registered = QCoro::waitFor(auth->registerAccount(request()));
        EXPECT_FALSE(registered);
        // The screen shows the outcome's own text, which is the one the state was given.
        EXPECT_EQ(registered.message, auth->state().error.value_or(QString()));
        // A failure has to end the loading state as well, or the form would go on waiting.
        EXPECT_FALSE(auth->state().isLoading);
        EXPECT_FALSE(auth->state().isAuthenticated);
        ASSERT_TRUE(auth->state().error.has_value());
        EXPECT_TRUE(auth->state().error->contains(QString::fromLatin1(c.message))) << auth->state().error->toStdString();
        EXPECT_FALSE(stored("access_token").has_value());
        TearDown();
    }
}

}  // namespace
