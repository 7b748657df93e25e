#include "core/async/async_helpers.h"
#include "network_fixture.h"

#include "core/network/auth_interceptor.h"
#include "tests/support/log_capture.h"

namespace {

using json = nlohmann::ordered_json;

// A server whose "me/" accepts only the access token it issued last, and whose "token/refresh/" rotates the
// pair on every call.
class TokenRefreshTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        signIn("access-0", "refresh-0");
        const auto accepts = [this](const RecordedRequest& request) {
            if (request.header("Authorization") == "Bearer " + currentAccess)
                return FakeResponse::json(200, {{"who", "me"}});
            return FakeResponse::json(401, {{"detail", "Given token not valid"}});
        };
        service->route("GET", "me/", accepts);
        service->route("POST", "me/", accepts);
    }

    void rotateOnRefresh(bool insideData, bool withRefresh = true) {
        service->route("POST", "token/refresh/", [=, this](const RecordedRequest&) {
            ++issued;
            currentAccess = "access-" + QByteArray::number(issued);
            json pair = {{"access", currentAccess.toStdString()}};
            if (withRefresh) pair["refresh"] = "refresh-" + std::to_string(issued);
            return FakeResponse::json(200, insideData ? json{{"status", "success"}, {"data", pair}} : pair);
        });
    }

    std::vector<std::string> refreshTokensSent() const {
        std::vector<std::string> out;
        for (const auto& request : service->requestsTo("POST", "token/refresh/"))
            out.push_back(request.json().value("refresh", ""));
        return out;
    }

    QByteArray currentAccess = "access-live";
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
    EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
}

TEST_F(TokenRefreshTest, TwoUnauthorizedRepliesMakeTwoRefreshesWithTheRotatedToken) {
    rotateOnRefresh(true);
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
    EXPECT_EQ(failureOf(client->get("me/")).kind(), ErrorType::unauthorized);
    // A 401 from the refresh path itself.
    storage->set("refresh_token", "refresh-0");
    service->route("POST", "token/refresh/", FakeResponse::json(401, {{"detail", "expired"}}));
    const ApiFailure failure = failureOf(client->post("token/refresh/", json{{"refresh", "x"}}));
    EXPECT_EQ(failure.kind(), ErrorType::unauthorized);
    EXPECT_EQ(failure.message(), "[HTTP 401] expired");

    EXPECT_EQ(service->requestsTo("POST", "token/refresh/").size(), 1u);
    EXPECT_EQ(storage->value("access_token"), "access-0");
}

TEST_F(TokenRefreshTest, FailedRefreshHandsOnTheFirstUnauthorized) {
    struct Case {
        const char* name;
        FakeResponse refreshReply;
        bool warns;
    };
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
        service->route("POST", "token/refresh/", c.refreshReply);
        const ApiFailure failure = failureOf(client->get("me/"));
        EXPECT_EQ(failure.kind(), ErrorType::unauthorized);
        EXPECT_EQ(failure.message(), "[HTTP 401] Given token not valid");
        EXPECT_EQ(storage->value("access_token"), "access-0");
        EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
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
        service->routeSequence("POST", "me/", {FakeResponse::json(401, {{"detail", "first"}}), c.resendReply});
        const ApiFailure failure = failureOf(client->post("me/", json{{"visit", 1}}));
        EXPECT_EQ(failure.kind(), c.kind);
        EXPECT_EQ(failure.message(), c.message);
        EXPECT_EQ(service->requestsTo("POST", "me/").size(), 2u);
        EXPECT_EQ(service->requestsTo("POST", "token/refresh/").size(), 1u);
        EXPECT_EQ(storage->value("access_token"), QStringLiteral("access-%1").arg(issued));
        EXPECT_FALSE(client->interceptor().isRefreshing());
    }
}

// A 401 handed on says what became of its refresh, so that a caller can tell a session the server ended from a
// passing failure.
TEST_F(TokenRefreshTest, AHandedOn401SaysWhetherTheServerRefusedTheRefresh) {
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
    EXPECT_EQ(refreshOf(), SessionRefresh::noRefreshToken);
}

TEST_F(TokenRefreshTest, PaymentRequiredIsWarnedAndPassedOn) {
    LogCapture logs;
    service->route("GET", "paid/", FakeResponse::json(402, {{"message", "Subscription expired"}}));
    const ApiFailure failure = failureOf(client->get("paid/"));
    EXPECT_EQ(failure.kind(), ErrorType::server);
    EXPECT_EQ(failure.statusCode(), 402);
    EXPECT_FALSE(logs.eventsAt(LogLevel::warning).empty());
    EXPECT_TRUE(service->requestsTo("POST", "token/refresh/").empty());
}

TEST_F(TokenRefreshTest, TimeoutIsPassedOnAndLeavesTheSession) {
    LogCapture logs;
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

}  // namespace
