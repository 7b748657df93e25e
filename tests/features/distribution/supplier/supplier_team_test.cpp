/*
 * Checks the supplier's field team against a scripted fake service: loading the list, reading a
 * row, hiring, toggling a representative, and generating a password. The team tests first route
 * the list GET and then call useTeam(), which already loads the list, so the route has to be in
 * place before it. Later routes replace the reply for the same path, and clearRequests() resets
 * the request log so that reloads can be counted. The password tests need no service; one of them
 * swaps the process-wide random source for fixed bytes.
 */
#include "core/platform/secure_random.h"
#include "features/distribution/data/supplier_rep.h"
#include "features/distribution/data/supplier_rep_password.h"
#include "tests/features/distribution/supplier/supplier_fixture.h"
#include "tests/support/log_capture.h"

#include <deque>
#include <set>

namespace {

// Compared as a whole with the loaded state, so the rows must reach it unchanged.
const Json kSupplierTeamTwoReps = Json::array({{{"id", 1}, {"name", "Sara"}}, {{"id", 2}, {"name", "Fahd"}}});

// The good list is loaded first, and each bad reply then has to leave it in place. Two of the
// failures arrive with HTTP 200, so the status field in the body decides there, not the HTTP code.
TEST_F(SupplierTest, TeamListRepliesAndRefusals) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(kSupplierTeamTwoReps)));
    useTeam();
    ASSERT_EQ(*team->state().reps, kSupplierTeamTwoReps);
    struct Case {
        const char* name;
        FakeResponse reply;
        // Dereferenced without a check in the loop below, so a new row must supply a text.
        std::optional<QString> error;
    };
    const std::vector<Case> cases = {
        {"refused with message", FakeResponse::json(200, {{"status", "error"}, {"message", "Team locked"}}),
         QStringLiteral("Unexpected Runtime Error: Exception: Team locked")},
        {"refused without message", FakeResponse::json(200, {{"status", "nope"}}),
         QStringLiteral("Unexpected Runtime Error: Exception: Failed to load field team.")},
        {"server failure", FakeResponse::json(500, {{"error", "boom"}}), QStringLiteral("[HTTP 500] boom")},
    };
    for (const Case& c : cases) {
        service->route("GET", "marketing/supplier/team/", c.reply);
        run(team->load());
        EXPECT_EQ(*team->state().reps, kSupplierTeamTwoReps) << c.name;
        EXPECT_FALSE(team->state().isLoading) << c.name;
        ASSERT_TRUE(team->state().error) << c.name;
        // Only the beginning is compared, which lets a message carry more text after the expected
        // part.
        EXPECT_TRUE(team->state().error->startsWith(*c.error)) << c.name << ": " << team->state().error->toStdString();
    }
}

// Missing fields and fields of the wrong type both end as the defaults of SupplierRep. In the last
// row the id "x", the string "false" and the null are each dropped without failing the parse;
// visits_done is text, so "12" stays a string.
TEST_F(SupplierTest, RepRowDefaults) {
    struct Case {
        const char* json;
        SupplierRep rep;
    };
    const std::vector<Case> cases = {
        {R"({})", SupplierRep{}},
        {R"({"id": 5, "name": "Sara", "phone": "771", "role_display": "Sales", "is_active": false, "visits_done": "12"})",
         SupplierRep{5, "Sara", "771", "Sales", false, "12"}},
        {R"({"id": "x", "is_active": "false", "visits_done": null})", SupplierRep{}},
    };
    for (const Case& c : cases) EXPECT_EQ(SupplierRep::fromJson(Json::parse(c.json)), c.rep) << c.json;
}

// With no credentials block, the login shown is built from the typed name, role, phone and
// password, the phone serving as username. With a block that lacks only the role, the role becomes
// "Director/Surgeon" and not the typed SALES_REP, so the fallback to typed values does not extend
// to that field.
TEST_F(SupplierTest, AHireSendsTheTypedValuesAndFallsBackToThemForTheLogin) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(Json::array())));
    useTeam();
    struct Case {
        const char* name;
        Json reply;
        IssuedCredentials expected;
    };
    const std::vector<Case> cases = {
        {"no credentials", {{"status", "success"}},
         {QStringLiteral("Sara Ali"), QStringLiteral("SALES_REP"), QStringLiteral("771234567"), QStringLiteral("pw-Secret1")}},
        {"credentials without role",
         {{"status", "success"}, {"credentials", {{"name", "S. Ali"}, {"username", "u1"}, {"password", "p1"}}}},
         {QStringLiteral("S. Ali"), QStringLiteral("Director/Surgeon"), QStringLiteral("u1"), QStringLiteral("p1")}},
    };
    for (const Case& c : cases) {
        service->route("POST", "marketing/supplier/team/", FakeResponse::json(200, c.reply));
        // Drops the list request made by useTeam() or by the previous row; without this the counts
        // of one below would be wrong.
        service->clearRequests();
        // Created before the hire so that whatever is logged during it is captured; the typed
        // password must not show up there.
        LogCapture logs;
        const RepHire hire = run(team->provisionRep("Sara Ali", "771234567", "pw-Secret1", "SALES_REP"));
        EXPECT_TRUE(hire) << c.name;
        ASSERT_TRUE(hire.login) << c.name;
        EXPECT_EQ(*hire.login, c.expected) << c.name;
        const auto posts = service->requestsTo("POST", "marketing/supplier/team/");
        ASSERT_EQ(posts.size(), 1u) << c.name;
        EXPECT_EQ(posts[0].json(),
                  (Json{{"name", "Sara Ali"}, {"phone", "771234567"}, {"password", "pw-Secret1"}, {"role", "SALES_REP"}}));
        ASSERT_TRUE(team->state().newCredentials) << c.name;
        EXPECT_EQ(*team->state().newCredentials, c.expected) << c.name;
        // The list reloads behind the answer.
        waitUntil([&] { return service->requestsTo("GET", "marketing/supplier/team/").size() == 1 && !team->state().isLoading; });
        EXPECT_EQ(service->requestsTo("GET", "marketing/supplier/team/").size(), 1u) << c.name;
        EXPECT_FALSE(logs.contains(QStringLiteral("pw-Secret1"))) << c.name;
    }
}

// A refused hire takes its text from "error" alone: the row with only "message" gets the fixed
// fallback. This differs from loading the list, where "message" is the field that is shown.
TEST_F(SupplierTest, ARefusedHireIsAnErrorAndReloadsNothing) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(Json::array())));
    useTeam();
    struct Case {
        Json reply;
        QString error;
    };
    const std::vector<Case> cases = {
        {{{"status", "error"}, {"error", "Phone taken"}}, QStringLiteral("Unexpected Runtime Error: Exception: Phone taken")},
        {{{"status", "error"}, {"message", "ignored"}},
         QStringLiteral("Unexpected Runtime Error: Exception: Failed to recruit representative.")},
        // A server text of any length reaches the screen as 2,000 characters at most.
        {{{"status", "error"}, {"error", std::string(300000, 'w')}},
         (QStringLiteral("Unexpected Runtime Error: Exception: ") + QString(300000, 'w')).left(2000)},
    };
    for (const Case& c : cases) {
        service->route("POST", "marketing/supplier/team/", FakeResponse::json(200, c.reply));
        service->clearRequests();
        EXPECT_FALSE(run(team->provisionRep("A", "1", "p", "MED_REP")));
        EXPECT_EQ(team->state().error, c.error);
        EXPECT_FALSE(team->state().isSubmitting);
        EXPECT_FALSE(team->state().newCredentials);
        EXPECT_TRUE(service->requestsTo("GET", "marketing/supplier/team/").empty());
    }
}

// The first toggle succeeds and triggers one reload; the second is refused with HTTP 200 and must
// leave the GET count at one.
TEST_F(SupplierTest, ToggleReloadsOnSuccessAndShowsARefusal) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(kSupplierTeamTwoReps)));
    useTeam();
    service->routeSequence("POST", "marketing/supplier/team/2/toggle/",
                           {FakeResponse::json(200, {{"status", "success"}}), FakeResponse::json(200, {{"status", "error"}})});
    service->clearRequests();
    const Outcome toggled = run(team->toggleRep(2));
    EXPECT_TRUE(service->lastRequest().body.isEmpty());
    ASSERT_TRUE(toggled.followUp);
    // The reload runs on after toggleRep() has returned, so the test waits for its handle before
    // counting requests.
    waitUntil([&] { return toggled.followUp->isDone(); });
    EXPECT_EQ(service->requestsTo("GET", "marketing/supplier/team/").size(), 1u);
    EXPECT_FALSE(team->state().error);
    run(team->toggleRep(2));
    EXPECT_EQ(team->state().error, QStringLiteral("Unexpected Runtime Error: Exception: Failed to update representative."));
    EXPECT_EQ(service->requestsTo("GET", "marketing/supplier/team/").size(), 1u);

    // A representative without an id (it reads 0) is nobody's: nothing is sent, and the user is told.
    service->clearRequests();
    run(team->toggleRep(0));
    EXPECT_TRUE(service->requests().empty());
    EXPECT_EQ(team->state().error, QStringLiteral("This record has no id, so nothing was sent."));
}

// A source that hands out the given bytes in turn.
class SupplierScriptedRandom {
public:
    // The installed lambda captures this, so the object must stay at its address while installed.
    // The list must hold at least as many bytes as will be drawn, because front() on an empty
    // deque is undefined.
    explicit SupplierScriptedRandom(std::deque<unsigned char> bytes) : m_bytes(std::move(bytes)) {
        secureRandom().installForTesting([this](unsigned char* out, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                out[i] = m_bytes.front();
                m_bytes.pop_front();
                ++drawn;
            }
        });
    }
    // Takes the lambda out again before the bytes it points to are destroyed; otherwise later
    // draws would go through a dangling pointer.
    ~SupplierScriptedRandom() { secureRandom().installForTesting(nullptr); }
    int drawn = 0;

private:
    std::deque<unsigned char> m_bytes;
};

TEST(SupplierRepPassword, TenCharactersOfTheAlphabetFromTheSystemSource) {
    const QString alphabet = QString::fromLatin1(kRepPasswordAlphabet);
    EXPECT_EQ(alphabet.size(), 70);
    // A repeated character would shrink the set below 70 and would be picked more often than the
    // others.
    EXPECT_EQ(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 70);
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString password = generateRepPassword();
        ASSERT_EQ(password.size(), 10);
        for (QChar ch : password) ASSERT_TRUE(alphabet.contains(ch)) << password.toStdString();
        seen.insert(password);
    }
    // With 70^10, about 2.8e18, possible passwords, a repeat among 200 even draws is practically
    // impossible, so a failure here points to the source or the mapping.
    EXPECT_EQ(seen.size(), 200u);
}

// A byte has 256 values, which is three runs of 70 plus 46 left over. Reducing those 46 as well
// would give the first 46 characters a fourth chance each.
TEST(SupplierRepPassword, BytesThatWouldBiasTheChoiceAreDrawnAgain) {
    // 210 is the first byte past the last whole run of 70: it and everything above are rejected.
    SupplierScriptedRandom random({255, 210, 0, 69, 70, 209, 139, 140, 26, 52, 62, 1, 2});
    // 255 and 210 are skipped, then the remainders by 70 pick the characters: 0 a, 69 *, 70 a, 209
    // *, 139 *, 140 a, 26 A, 52 0, 62 !, 1 b.
    EXPECT_EQ(generateRepPassword(), QStringLiteral("a*a**aA0!b"));
    // Two rejected bytes plus ten used ones; the final 2 stays in the queue, so nothing is drawn
    // beyond need.
    EXPECT_EQ(random.drawn, 12);
}

}  // namespace
