#include "network_fixture.h"

#include "core/network/request_session.h"
#include "core/storage/session_generation.h"

#include <QTest>

namespace {

using json = nlohmann::ordered_json;

struct Outcome {
    int status = 0;
    SessionRefresh refresh = SessionRefresh::notTried;
};

// A's request, under the given snapshot or the session of the call; what the caller got lands in `out`.
QCoro::Task<void> postOfA(ApiClient& client, std::optional<RequestSession> snapshot, Outcome& out) {
    const json body{{"lead_of", "A"}};
    try {
        // Named first: g++ 12 miscompiles a co_await of a conditional expression.
        QCoro::Task<ApiReply> sent = snapshot ? client.post(*snapshot, "me/", body) : client.post("me/", body);
        const ApiReply reply = co_await std::move(sent);
        out.status = reply.statusCode;
    } catch (const TransportError& error) {
        out.status = error.statusCode().value_or(-1);
        out.refresh = error.sessionRefresh();
    }
}

// Account A is signed in; B is the account that follows it.
class RequestSessionTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        sessionGeneration::advance();
        storage->set("access_token", "access-A");
        storage->set("refresh_token", "refresh-A");
        storage->set("tenant_id", "tenant-A");
        storage->set("user_id", "7");
        // The process knows its user, as its sign-in left it.
        (void)async::waitFor(SessionStore::instance().readUserId());
        // The pair a refresh hands out is named after the refresh token it was given.
        service->route("POST", "token/refresh/", [](const RecordedRequest& request) {
            const std::string given = request.json().value("refresh", "");
            return FakeResponse::json(200, {{"access", "renewed-" + given}, {"refresh", "next-" + given}});
        });
    }

    // B signs in here: A's session ends and B's begins, as sign-out and sign-in leave the keyring.
    void switchToBInThisProcess() {
        SessionStore& store = SessionStore::instance();
        async::waitFor(store.clearSession());
        sessionGeneration::advance();
        async::waitFor(store.saveTokens(QString("access-B"), QString("refresh-B")));
        async::waitFor(store.saveTenantId(QString("tenant-B")));
        async::waitFor(store.saveUserId(QString("8")));
    }

    // B signs in in another process of the app on the same keyring: nothing here sees a session end.
    void switchToBInAnotherProcess() {
        storage->set("access_token", "access-B");
        storage->set("refresh_token", "refresh-B");
        storage->set("tenant_id", "tenant-B");
        storage->set("user_id", "8");
    }

    std::vector<std::string> refreshTokensSent() const {
        std::vector<std::string> out;
        for (const auto& request : service->requestsTo("POST", "token/refresh/"))
            out.push_back(request.json().value("refresh", ""));
        return out;
    }
};

// A's request is at the server while the account changes; its reply comes after. Whatever it is, the request
// reached the server under A's token and tenant with A's body, nothing of B's session answered for it, and
// nothing arrived twice.
TEST_F(RequestSessionTest, ARequestHeldWhileTheAccountChangesStaysWithItsOwnSession) {
    enum class Road { current, snapshot };
    enum class Between { nothing, thisProcess, anotherProcess };
    const struct {
        const char* name;
        Road road;
        Between between;
        int firstReply;
        // What the caller gets: a status, or the status of the failure it is handed.
        int outcome;
        SessionRefresh refresh;
        std::vector<std::string> refreshesSent;
        // The bearer of each attempt that reached the server.
        std::vector<QByteArray> bearers;
        QString keyringAccess;
    } cases[] = {
        {"401 after B signed in", Road::current, Between::thisProcess, 401, 401, SessionRefresh::sessionEnded, {},
         {"Bearer access-A"}, "access-B"},
        {"200 after B signed in", Road::current, Between::thisProcess, 200, 200, SessionRefresh::notTried, {},
         {"Bearer access-A"}, "access-B"},
        {"500 after B signed in", Road::current, Between::thisProcess, 500, 500, SessionRefresh::notTried, {},
         {"Bearer access-A"}, "access-B"},
        {"snapshot, 401 after B signed in", Road::snapshot, Between::thisProcess, 401, 401,
         SessionRefresh::sessionEnded, {}, {"Bearer access-A"}, "access-B"},
        {"snapshot, 200 after B signed in", Road::snapshot, Between::thisProcess, 200, 200, SessionRefresh::notTried,
         {}, {"Bearer access-A"}, "access-B"},
        // Not this process's session: the keyring's refresh token is B's.
        {"401 after B signed in elsewhere", Road::current, Between::anotherProcess, 401, 401,
         SessionRefresh::sessionEnded, {}, {"Bearer access-A"}, "access-B"},
        // The snapshot's own refresh token renews it; B's session in the keyring is left alone.
        {"snapshot, 401 after B signed in elsewhere", Road::snapshot, Between::anotherProcess, 401, 200,
         SessionRefresh::notTried, {"refresh-A"}, {"Bearer access-A", "Bearer renewed-refresh-A"}, "access-B"},
        {"401, nothing changed", Road::current, Between::nothing, 401, 200, SessionRefresh::notTried, {"refresh-A"},
         {"Bearer access-A", "Bearer renewed-refresh-A"}, "renewed-refresh-A"},
        {"snapshot, 401, nothing changed", Road::snapshot, Between::nothing, 401, 200, SessionRefresh::notTried,
         {"refresh-A"}, {"Bearer access-A", "Bearer renewed-refresh-A"}, "renewed-refresh-A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto gate = std::make_shared<ReplyGate>();
        int calls = 0;
        service->route("POST", "me/", [&, gate](const RecordedRequest& request) {
            if (calls++ > 0) return FakeResponse::json(200, {{"bearer", request.header("Authorization").toStdString()}});
            return FakeResponse::json(c.firstReply, {{"detail", "first reply"}}).heldBy(gate);
        });

        std::optional<RequestSession> snapshot;
        if (c.road == Road::snapshot) snapshot = async::waitFor(RequestSession::read());
        Outcome outcome;
        auto request = postOfA(*client, snapshot, outcome);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
        if (c.between == Between::thisProcess) switchToBInThisProcess();
        if (c.between == Between::anotherProcess) switchToBInAnotherProcess();
        gate->open();
        async::waitFor(std::move(request));

        EXPECT_EQ(outcome.status, c.outcome);
        EXPECT_EQ(outcome.refresh, c.refresh);
        EXPECT_EQ(refreshTokensSent(), c.refreshesSent);
        const auto attempts = service->requestsTo("POST", "me/");
        ASSERT_EQ(attempts.size(), c.bearers.size());
        for (std::size_t i = 0; i < attempts.size(); ++i) {
            EXPECT_EQ(attempts[i].header("Authorization"), c.bearers[i]);
            EXPECT_EQ(attempts[i].header("X-Tenant-ID"), "tenant-A");
            EXPECT_EQ(attempts[i].json(), (json{{"lead_of", "A"}}));
        }
        EXPECT_EQ(storage->value("access_token"), c.keyringAccess);
        if (snapshot && c.outcome == 200 && !c.refreshesSent.empty()) {
            EXPECT_EQ(snapshot->accessToken(), QString("renewed-refresh-A"));
        }
        service->clearRequests();
    }
}

// The session ends after the work began but before its request left (while its tokens are read, or between a
// flush's snapshot and its post): nothing goes out, least of all under the next account's token.
TEST_F(RequestSessionTest, ARequestWhoseSessionEndedBeforeItLeftIsNotSent) {
    service->route("POST", "me/", FakeResponse::json(200, {{"ok", true}}));
    for (const bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot ? "snapshot" : "current");
        SetUp();
        service->route("POST", "me/", FakeResponse::json(200, {{"ok", true}}));
        std::optional<ApiFailure> failure;
        if (snapshot) {
            const RequestSession session = async::waitFor(RequestSession::read());
            switchToBInThisProcess();
            failure = failureOf(client->post(session, "me/", json{{"lead_of", "A"}}));
        } else {
            storage->setHangReads(true);
            auto request = client->post("me/", json{{"lead_of", "A"}});
            ASSERT_TRUE(QTest::qWaitFor([&] { return storage->hungCount() > 0; }, 5000));
            switchToBInThisProcess();
            storage->setHangReads(false);
            storage->releaseHung();
            failure = failureOf(std::move(request));
        }
        EXPECT_EQ(failure->kind(), ErrorType::cancelled);
        EXPECT_TRUE(service->requests().empty());
    }
}

// A flush's snapshot is one account: its user, tenant and tokens read together.
TEST_F(RequestSessionTest, ASnapshotHoldsTheAccountAndItsTokensReadTogether) {
    const RequestSession session = async::waitFor(RequestSession::read());
    EXPECT_TRUE(session.isSnapshot());
    EXPECT_EQ(session.values(), (RequestSession::Values{QString("access-A"), QString("refresh-A"),
                                                        QString("tenant-A"), std::nullopt, std::nullopt, QString("7")}));
    switchToBInAnotherProcess();
    EXPECT_EQ(session.userId(), QString("7"));
    EXPECT_EQ(async::waitFor(RequestSession::read()).userId(), QString("8"));
}

}  // namespace
