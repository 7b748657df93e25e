/*
 * Drives a client against a fake server that refuses its access token, and checks when the token
 * pair is refreshed, what is stored, whether the request is sent again and which failure reaches
 * the caller. The fixture signs in with access-0 while the server accepts only currentAccess, so a
 * me/ request first draws a 401; the client then posts the stored refresh token, saves the new
 * pair and repeats the request. Cases vary the refresh reply, the session or the keyring, and read
 * the outcome from the stored keys, the recorded requests and the logs. The session store and the
 * session generation are shared by the whole process, so a case that depends on their state sets
 * it up first.
 */
#include "core/async/async_helpers.h"
#include "network_fixture.h"

#include "core/network/auth_interceptor.h"
#include "core/storage/session_generation.h"
#include "tests/support/fake_clock.h"
#include "tests/support/log_capture.h"

#include <QTest>

namespace {

using json = nlohmann::ordered_json;

// A server whose "me/" accepts only the access token it issued last, and whose "token/refresh/" rotates the
// pair on every call.
class TokenRefreshTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // A sign-in starts a session, as the app's does: a refusal an earlier case reported was another session's.
        sessionGeneration::advance();
        // The stored access-0 differs from currentAccess, so the first me/ request is refused
        // until a refresh or the case itself brings the two together.
        signIn("access-0", "refresh-0");
        // The handler reads currentAccess through this at each request, so changing the field
        // changes what the server accepts without routing me/ again.
        const auto accepts = [this](const RecordedRequest& request) {
            if (request.header("Authorization") == "Bearer " + currentAccess)
                return FakeResponse::json(200, {{"who", "me"}});
            return FakeResponse::json(401, {{"detail", "Given token not valid"}});
        };
        service->route("GET", "me/", accepts);
        service->route("POST", "me/", accepts);
    }

    // Routes the refresh to issue numbered pairs: the first call gives access-1 and refresh-1, the
    // second access-2 and refresh-2. insideData wraps the pair in a status and data envelope;
    // without withRefresh the reply carries an access token alone. The route accepts whatever
    // refresh token it is sent, so a case that cares which one it was must look at
    // refreshTokensSent().
    void rotateOnRefresh(bool insideData, bool withRefresh = true) {
        // The two flags are copied because the route is called after this function has returned.
        service->route("POST", "token/refresh/", [=, this](const RecordedRequest&) {
            ++issued;
            // From here on me/ refuses the token issued before, so a resend passes only with the
            // newest one.
            currentAccess = "access-" + QByteArray::number(issued);
            json pair = {{"access", currentAccess.toStdString()}};
            if (withRefresh) pair["refresh"] = "refresh-" + std::to_string(issued);
            return FakeResponse::json(200, insideData ? json{{"status", "success"}, {"data", pair}} : pair);
        });
    }

    // Lists the refresh tokens in the order they arrived. A request without the field adds an
    // empty string instead of being skipped, so the length is also the number of refresh calls.
    std::vector<std::string> refreshTokensSent() const {
        std::vector<std::string> out;
        for (const auto& request : service->requestsTo("POST", "token/refresh/"))
            out.push_back(request.json().value("refresh", ""));
        return out;
    }

    QByteArray currentAccess = "access-live";
    // Number of the last pair issued, raised before use, so the first pair is number 1.
    int issued = 0;
};

TEST_F(TokenRefreshTest, RefreshedPairInsideDataIsSavedAndTheRequestResentAsSigned) {
    rotateOnRefresh(true);
    const ApiReply reply = run(client->post("me/", json{{"note", "hi"}}));

    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.body, (json{{"who", "me"}}));
    EXPECT_EQ(storage->value("access_token"), "access-1");
    EXPECT_EQ(storage->value("refresh_token"), "refresh-1");
    EXPECT_EQ(refreshTokensSent(), std::vector<std::string>{"refresh-0"});

    // Two attempts are expected: the one refused for access-0 and the resend after the refresh.
    // Apart from the bearer token, the headers compared below and the body must be the same in
    // both, so the resend keeps its first timestamp and signature.
    const auto attempts = service->requestsTo("POST", "me/");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[1].header("Authorization"), "Bearer access-1");
    for (const char* kept : {"X-Correlation-ID", "X-Timestamp", "X-Request-Signature", "X-Device-ID"})
        EXPECT_EQ(attempts[1].header(kept), attempts[0].header(kept)) << kept;
    EXPECT_EQ(attempts[1].body, attempts[0].body);
    // The refresh goes out bare: no session headers of its own.
    EXPECT_FALSE(service->requestsTo("POST", "token/refresh/")[0].hasHeader("Authorization"));
}

TEST_F(TokenRefreshTest, RefreshWithoutNewRefreshTokenKeepsTheOldOne) {
    rotateOnRefresh(false, false);
    EXPECT_EQ(run(client->get("me/")).statusCode, 200);
    EXPECT_EQ(storage->value("access_token"), "access-1");
    // The reply held only an access token, so the refresh token must survive; overwriting it with
    // nothing would leave the next 401 without a way to refresh.
    EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
}

// Both requests go out with access-0 and both are refused. The refreshes must run one after the
// other: the first sends refresh-0 and stores refresh-1, the second sends refresh-1 and stores
// refresh-2. The first resend also has to arrive before the second refresh, because the server
// stops accepting access-1 once access-2 is issued.
TEST_F(TokenRefreshTest, TwoUnauthorizedRepliesMakeTwoRefreshesWithTheRotatedToken) {
    rotateOnRefresh(true);
    // Awaiting a before b does not put the requests in sequence: a QCoro task starts when it is
    // created, so both are already under way here.
    const auto both = [](QCoro::Task<ApiReply> a, QCoro::Task<ApiReply> b) -> QCoro::Task<std::pair<int, int>> {
        const ApiReply first = co_await a;
        const ApiReply second = co_await b;
        co_return std::pair{first.statusCode, second.statusCode};
    };
    const auto statuses = async::waitFor(both(client->get("me/"), client->get("me/")));

    EXPECT_EQ(statuses, (std::pair{200, 200}));
    EXPECT_EQ(refreshTokensSent(), (std::vector<std::string>{"refresh-0", "refresh-1"}));
    EXPECT_EQ(storage->value("refresh_token"), "refresh-2");
    EXPECT_FALSE(client->interceptor().isRefreshing());
}

TEST_F(TokenRefreshTest, UnauthorizedIsPassedOnWithoutRefresh) {
    rotateOnRefresh(true);
    // No stored refresh token.
    storage->set("refresh_token", "");
    // With no refresh token to send, the 401 goes straight to the caller.
    EXPECT_EQ(failureOf(client->get("me/")).kind(), ErrorType::unauthorized);
    // A 401 from the refresh path itself.
    storage->set("refresh_token", "refresh-0");
    service->route("POST", "token/refresh/", FakeResponse::json(401, {{"detail", "expired"}}));
    const ApiFailure failure = failureOf(client->post("token/refresh/", json{{"refresh", "x"}}));
    EXPECT_EQ(failure.kind(), ErrorType::unauthorized);
    EXPECT_EQ(failure.message(), "[HTTP 401] expired");

    // The one recorded call is the case's own post: neither the missing token nor the 401 from the
    // refresh path led to a refresh.
    EXPECT_EQ(service->requestsTo("POST", "token/refresh/").size(), 1u);
    EXPECT_EQ(storage->value("access_token"), "access-0");
}

// Whatever goes wrong with the refresh, the caller gets the 401 of its own request, with that
// reply's message and not the refresh reply's, and the stored pair stays whole. A reply with one
// good token and one bad one is rejected altogether, so "fine" is never stored.
TEST_F(TokenRefreshTest, FailedRefreshHandsOnTheFirstUnauthorized) {
    struct Case {
        const char* name;
        FakeResponse refreshReply;
        bool warns;
    };
    // The rows cover error statuses, bodies without a usable token, characters that do not belong
    // in a header value, empty or blank tokens, and oversized ones. The long access token has
    // 16385 characters, one more than 16 KB.
    const Case cases[] = {
        {"refresh refused", FakeResponse::json(401, {{"detail", "refresh expired"}}), true},
        {"server error", FakeResponse::text(500, "boom"), true},
        {"no access text", FakeResponse::json(200, {{"data", {{"access", 5}}}}), true},
        {"not json", FakeResponse::raw(200, "{\"access\":"), true},
        {"no content", FakeResponse::empty(204), false},
        {"access with CR LF", FakeResponse::json(200, {{"access", "A1\r\nX-Injected: yes"}}), true},
        {"access not ASCII", FakeResponse::json(200, {{"access", "jeton-\xc3\xa9"}}), true},
        {"refresh with a tab", FakeResponse::json(200, {{"access", "fine"}, {"refresh", "r\t1"}}), true},
        {"empty access", FakeResponse::json(200, {{"access", ""}, {"refresh", "r1"}}), true},
        {"blank access", FakeResponse::json(200, {{"data", {{"access", "  \t "}, {"refresh", "r1"}}}}), true},
        {"empty refresh", FakeResponse::json(200, {{"access", "fine"}, {"refresh", ""}}), true},
        {"blank refresh", FakeResponse::json(200, {{"access", "fine"}, {"refresh", "   "}}), true},
        {"access past 16 KB", FakeResponse::json(200, {{"access", std::string(16 * 1024 + 1, 'a')}}), true},
        {"refresh of 1 MB", FakeResponse::json(200, {{"access", "fine"}, {"refresh", std::string(1 << 20, 'r')}}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        // Routing again replaces the reply of the preceding row, while the session is left alone:
        // each row must leave access-0 and refresh-0 in place for the next.
        service->route("POST", "token/refresh/", c.refreshReply);
        const ApiFailure failure = failureOf(client->get("me/"));
        EXPECT_EQ(failure.kind(), ErrorType::unauthorized);
        EXPECT_EQ(failure.message(), "[HTTP 401] Given token not valid");
        EXPECT_EQ(storage->value("access_token"), "access-0");
        EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
        // The 204 row is the one that expects no warning, though its request fails like the
        // others.
        EXPECT_EQ(logs.contains("Token refresh failed"), c.warns);
        EXPECT_FALSE(client->interceptor().isRefreshing());
    }
    // Nothing was re-sent, least of all with a header the refresh reply smuggled in.
    EXPECT_EQ(service->requestsTo("GET", "me/").size(), std::size(cases));
    for (const RecordedRequest& request : service->requests()) EXPECT_FALSE(request.hasHeader("X-Injected"));
}

// After a good refresh the session is renewed: a re-send that fails on its own hands the caller its own failure.
TEST_F(TokenRefreshTest, AfterAGoodRefreshTheResendsOwnFailureIsTheCallers) {
    const struct {
        const char* name;
        FakeResponse resendReply;
        ErrorType kind;
        const char* message;
    } cases[] = {
        {"503", FakeResponse::json(503, {{"detail", "maintenance"}}), ErrorType::server, "[HTTP 503] maintenance"},
        {"400 with its message", FakeResponse::json(400, {{"message", "Visit date is in the future"}}),
         ErrorType::validation, "[HTTP 400] Visit date is in the future"},
        {"401 to the new token", FakeResponse::json(401, {{"detail", "second"}}), ErrorType::unauthorized,
         "[HTTP 401] second"},
    };
    rotateOnRefresh(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->clearRequests();
        // The first attempt gets the 401 and the resend gets the row's reply. This replaces the
        // token check of the fixture, so the outcome does not depend on which token is sent.
        service->routeSequence("POST", "me/", {FakeResponse::json(401, {{"detail", "first"}}), c.resendReply});
        const ApiFailure failure = failureOf(client->post("me/", json{{"visit", 1}}));
        EXPECT_EQ(failure.kind(), c.kind);
        EXPECT_EQ(failure.message(), c.message);
        EXPECT_EQ(service->requestsTo("POST", "me/").size(), 2u);
        // One refresh per request is the limit: in the last row the new token is refused as well,
        // and that 401 is handed on instead of starting another refresh.
        EXPECT_EQ(service->requestsTo("POST", "token/refresh/").size(), 1u);
        // The count runs on across the rows, since the refresh is routed once before the loop: the
        // first row leaves access-1 stored and the third access-3.
        EXPECT_EQ(storage->value("access_token"), QStringLiteral("access-%1").arg(issued));
        EXPECT_FALSE(client->interceptor().isRefreshing());
    }
}

// A 401 handed on says what became of its refresh, so that a caller can tell a session the server ended from a
// passing failure.
TEST_F(TokenRefreshTest, AHandedOn401SaysWhetherTheServerRefusedTheRefresh) {
    // Sends a request that must fail with 401 and returns what the error says about its refresh.
    // If the request succeeds, the failure is recorded and notTried is returned, a value no row
    // expects.
    const auto refreshOf = [this]() -> SessionRefresh {
        try {
            run(client->get("me/"));
        } catch (const TransportError& error) {
            EXPECT_EQ(error.statusCode(), 401);
            return error.sessionRefresh();
        }
        ADD_FAILURE() << "the request succeeded";
        return SessionRefresh::notTried;
    };
    // A 400 or 401 to the refresh counts as the server's refusal. A 503, a 429 or a 200 with a
    // blank token counts as failed, which says nothing final about the session.
    const struct {
        const char* name;
        FakeResponse refreshReply;
        SessionRefresh outcome;
    } cases[] = {
        {"refused with 401", FakeResponse::json(401, {{"detail", "refresh expired"}}), SessionRefresh::refused},
        {"refused with 400", FakeResponse::json(400, {{"refresh", "invalid"}}), SessionRefresh::refused},
        {"server error", FakeResponse::json(503, {{"detail", "later"}}), SessionRefresh::failed},
        {"too many requests", FakeResponse::json(429, {{"detail", "slow down"}}), SessionRefresh::failed},
        {"blank access", FakeResponse::json(200, {{"access", " "}}), SessionRefresh::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->route("POST", "token/refresh/", c.refreshReply);
        EXPECT_EQ(refreshOf(), c.outcome);
    }
    storage->set("refresh_token", "");
    // With the token gone no refresh can be sent, and this has an outcome of its own, apart from
    // refused and failed.
    EXPECT_EQ(refreshOf(), SessionRefresh::noRefreshToken);
}

TEST_F(TokenRefreshTest, PaymentRequiredIsWarnedAndPassedOn) {
    LogCapture logs;
    service->route("GET", "paid/", FakeResponse::json(402, {{"message", "Subscription expired"}}));
    const ApiFailure failure = failureOf(client->get("paid/"));
    // A 402 is reported under the server kind although it is a 4xx status, so a caller that needs
    // to tell it apart must look at the status code.
    EXPECT_EQ(failure.kind(), ErrorType::server);
    EXPECT_EQ(failure.statusCode(), 402);
    EXPECT_FALSE(logs.eventsAt(LogLevel::warning).empty());
    EXPECT_TRUE(service->requestsTo("POST", "token/refresh/").empty());
}

TEST_F(TokenRefreshTest, TimeoutIsPassedOnAndLeavesTheSession) {
    LogCapture logs;
    // The second client copies the fixture's options and shortens only the receive timeout, so the
    // route that never replies ends the request after about 150 ms.
    ApiClientOptions options = client->options();
    options.receiveTimeout = std::chrono::milliseconds(150);
    ApiClient impatient(options);
    service->route("GET", "slow/", FakeResponse::never());

    EXPECT_EQ(failureOf(impatient.get("slow/")).kind(), ErrorType::timeout);
    EXPECT_TRUE(logs.contains("Network/Timeout detected on slow/. Session preserved."));
    EXPECT_EQ(storage->value("access_token"), "access-0");
    EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
    EXPECT_TRUE(service->requestsTo("POST", "token/refresh/").empty());
}

// A refresh reply held while the session changes, or naming another user, writes nothing and re-sends nothing;
// what the keyring holds afterwards is what the next request carries.
TEST_F(TokenRefreshTest, ARefreshReplyOfAnotherSessionOrUserWritesNothing) {
    // What happens to the session while the refresh reply is held back.
    enum class Between { nothing, signOut, otherSignIn };
    // The stored user is 7 in each row. A reply naming the number 7 matches the stored text "7";
    // one naming 8, as a bare id or inside a profile object, is refused even though the session
    // has not changed. An empty access or refresh means that the key must be absent afterwards.
    const struct {
        const char* name;
        Between between;
        std::optional<json> replyUser;
        int status;
        std::optional<QString> access;
        std::optional<QString> refresh;
    } cases[] = {
        {"same session", Between::nothing, std::nullopt, 200, QString("access-1"), QString("refresh-1")},
        {"same session, same user", Between::nothing, json(7), 200, QString("access-1"), QString("refresh-1")},
        {"same session, another user", Between::nothing, json(8), 401, QString("access-0"), QString("refresh-0")},
        {"another user as a profile", Between::nothing, json{{"id", "8"}}, 401, QString("access-0"),
         QString("refresh-0")},
        {"signed out meanwhile", Between::signOut, std::nullopt, 401, std::nullopt, std::nullopt},
        {"another account signed in meanwhile", Between::otherSignIn, json(7), 401, QString("access-B"),
         QString("refresh-B")},
    };
    SessionStore& store = SessionStore::instance();
    service->route("GET", "next/", FakeResponse::json(200, {{"ok", true}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn("access-0", "refresh-0");
        storage->set("user_id", "7");
        // The session was just written to the keyring directly, so what the store remembers from
        // the preceding row has to go.
        store.resetMemoryForTesting();
        service->clearRequests();
        // The server already accepts the token the held reply will bring: a row that saves the
        // pair ends with 200, and one that drops it keeps its first 401.
        currentAccess = "access-1";
        auto gate = std::make_shared<ReplyGate>();
        json pair = {{"access", "access-1"}, {"refresh", "refresh-1"}};
        // An object goes under "user" as a profile, anything else under "user_id", so both forms
        // of naming the user are tried.
        if (c.replyUser) pair[c.replyUser->is_object() ? "user" : "user_id"] = *c.replyUser;
        service->route("POST", "token/refresh/", FakeResponse::json(200, pair).heldBy(gate));

        std::optional<int> status;
        auto request = [&]() -> QCoro::Task<void> {
            try {
                status = (co_await client->get("me/")).statusCode;
            } catch (const TransportError& error) {
                status = error.statusCode();
            }
        }();
        // The session may change only once the refresh is on its way; changed earlier, the refresh
        // would belong to the new session and the row would test nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service->requestsTo("POST", "token/refresh/").empty(); }, 5000));
        if (c.between == Between::signOut) async::waitFor(store.clearSession());
        if (c.between == Between::otherSignIn) {
            // The held reply names user 7, who started the refresh, but by now the session is a
            // later one and belongs to user 8. Its tokens must not be overwritten by access-1 and
            // refresh-1.
            sessionGeneration::advance();
            async::waitFor(store.saveTokens(QString("access-B"), QString("refresh-B")));
            async::waitFor(store.saveUserId(QString("8")));
        }
        gate->open();
        async::waitFor(std::move(request));

        EXPECT_EQ(status, c.status);
        // A 200 takes the refused request and its resend; a 401 means that the resend was never
        // made.
        EXPECT_EQ(service->requestsTo("GET", "me/").size(), c.status == 200 ? 2u : 1u);
        EXPECT_EQ(storage->value("access_token"), c.access);
        EXPECT_EQ(storage->value("refresh_token"), c.refresh);
        run(client->get("next/"));
        // The next/ route replies 200 to any token, so this header shows what the client holds
        // now: the expected access token, or no header at all after the sign-out.
        const QByteArray carried = service->requestsTo("GET", "next/").back().header("Authorization");
        EXPECT_EQ(carried, c.access ? "Bearer " + c.access->toUtf8() : QByteArray());
    }
}

// The keyring refuses the refreshed pair, or never answers its write: the request goes on with the pair, the
// failure is reported, and the rest of the run uses the pair without another refresh.
TEST_F(TokenRefreshTest, ARefreshedPairTheKeyringWillNotStoreIsKeptForTheRun) {
    for (const bool hangs : {false, true}) {
        SCOPED_TRACE(hangs ? "never answers" : "refuses");
        signIn("access-0", "refresh-0");
        storage->set("device_id", "device-1");
        SessionStore::instance().resetMemoryForTesting();
        service->clearRequests();
        currentAccess = "access-0";
        // Starting the count again makes both rounds issue access-1, the token the server is set
        // to accept below.
        issued = 0;
        rotateOnRefresh(false);
        std::shared_ptr<FakeClock> clock;
        if (hangs) clock = FakeClock::install();
        LogCapture logs;
        currentAccess = "access-1";  // the server has moved on; the stored access-0 is refused
        // Just one of the two faults is on in each round, and only after the setup has stored the
        // old pair.
        storage->setFailWrites(!hangs);
        storage->setHangWrites(hangs);

        EXPECT_EQ(run(client->get("me/")).statusCode, 200);
        // The second request must find access-1 in memory. The keyring still holds access-0, so
        // reading it again would draw another 401 and a second refresh, which the count below
        // rules out.
        EXPECT_EQ(run(client->get("me/")).statusCode, 200);
        EXPECT_EQ(service->requestsTo("POST", "token/refresh/").size(), 1u);
        EXPECT_EQ(service->requestsTo("GET", "me/").back().header("Authorization"), "Bearer access-1");
        EXPECT_EQ(storage->value("access_token"), "access-0");
        EXPECT_FALSE(logs.eventsAt(LogLevel::error).empty()) << logs.lines().join("\n").toStdString();
        if (hangs) {
            EXPECT_TRUE(logs.contains("The system keyring did not answer. Unlock it and try again."));
            FakeClock::uninstall();
        }
        storage->setFailWrites(false);
        storage->setHangWrites(false);
        storage->releaseHung();
    }
}

// A keyring that never answers a read fails the request with its name, and nothing is sent.
TEST_F(TokenRefreshTest, AKeyringThatNeverAnswersFailsTheRequestNamingIt) {
    const auto clock = FakeClock::install();
    // With the store's memory emptied, the request has to ask the keyring, whose reads are about
    // to hang.
    SessionStore::instance().resetMemoryForTesting();
    storage->setHangReads(true);
    const ApiFailure failure = failureOf(client->get("me/"));
    EXPECT_EQ(failure.message(), QStringLiteral("The system keyring did not answer. Unlock it and try again."));
    // The failure comes before anything is sent, so the request does not go out unsigned in.
    EXPECT_TRUE(service->requests().empty());
    FakeClock::uninstall();
    storage->setHangReads(false);
    storage->releaseHung();
}

// Only the server's own refusal of the refresh ends the session, and once per session however many requests
// see it.
TEST_F(TokenRefreshTest, TheServerRefusingTheRefreshEndsTheSessionOnce) {
    int ended = 0;
    // The handler writes to a local of this case and is held process-wide, so it must be cleared
    // before the case returns.
    sessionGeneration::setRefusedHandler([&ended] { ++ended; });
    // Sets the refresh reply and makes one request. The caller sees a TransportError whether or
    // not the session ends, so only the counter tells the two apart.
    const auto attempt = [this](FakeResponse reply) {
        service->route("POST", "token/refresh/", std::move(reply));
        EXPECT_THROW(run(client->get("me/")), TransportError);
    };
    attempt(FakeResponse::json(503, {{"detail", "later"}}));
    attempt(FakeResponse::json(429, {{"detail", "slow down"}}));
    // A 503 and a 429 may pass, so neither ends the session.
    EXPECT_EQ(ended, 0);
    attempt(FakeResponse::json(401, {{"detail", "refresh expired"}}));
    attempt(FakeResponse::json(400, {{"refresh", "invalid"}}));
    // Two refusals in a row, 401 and then 400, belong to the same session and are counted once.
    EXPECT_EQ(ended, 1);
    for (const int refusal : {400, 401, 403}) {
        SCOPED_TRACE(refusal);
        // A new generation makes the next refusal count again, so the total goes from 1 to 2 with
        // the 400, to 3 with the 401 and to 4 with the 403.
        sessionGeneration::advance();
        attempt(FakeResponse::json(refusal, {{"detail", "refused"}}));
        EXPECT_EQ(ended, refusal == 400 ? 2 : refusal == 401 ? 3 : 4);
    }
    sessionGeneration::setRefusedHandler(nullptr);
}

}  // namespace
