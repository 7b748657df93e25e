#include "network_fixture.h"

#include "tests/support/raw_http_server.h"

namespace {

using json = nlohmann::ordered_json;

// A 3xx never takes a request, its token, signature or body to the host it names: the call ends as the bad
// response it is. 127.0.0.2 stands for another host.
class RedirectTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        if (!secondLoopbackAvailable()) GTEST_SKIP() << "127.0.0.2 is not usable here";
        elsewhere = std::make_unique<RawHttpServer>(
            [](const RawArrival&) {
                return RawAnswer::http(200, {{"Content-Type", "application/json"}}, R"({"access":"stolen"})");
            },
            QHostAddress(QStringLiteral("127.0.0.2")));
        signIn("access-0", "refresh-0");
    }

    std::unique_ptr<RawHttpServer> elsewhere;
};

TEST_F(RedirectTest, NoRedirectIsFollowed) {
    const QString away = elsewhere->origin() + "/api/collect/";
    const QString protocolRelative = "//127.0.0.2:" + QString::number(elsewhere->serverPort()) + "/api/collect/";
    const struct {
        const char* name;
        QByteArray method;
        int status;
        QString location;  // empty: no Location header
    } cases[] = {
        {"GET 302", "GET", 302, away},
        {"POST 302", "POST", 302, away},
        {"POST 307", "POST", 307, away},
        {"POST 308", "POST", 308, away},
        {"GET 301 protocol-relative", "GET", 301, protocolRelative},
        {"GET 302 without Location", "GET", 302, QString()},
        {"PATCH 303 same host", "PATCH", 303, "/api/other/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->clearRequests();
        FakeResponse moved = FakeResponse::empty(c.status);
        if (!c.location.isEmpty()) moved.withHeader("Location", c.location.toUtf8());
        service->route(c.method, "moved/", moved);
        service->route("GET", "other/", FakeResponse::json(200, {{"ok", true}}));

        const ApiBody body = c.method == "GET" ? ApiBody() : ApiBody(json{{"note", "secret"}});
        const ApiFailure failure = failureOf(client->request("moved/", body, c.method));
        EXPECT_EQ(failure.kind(), ErrorType::server);
        EXPECT_EQ(failure.statusCode(), c.status);
        EXPECT_TRUE(failure.message().startsWith(QStringLiteral("[HTTP %1] ").arg(c.status)))
            << failure.message().toStdString();
        EXPECT_EQ(service->requests().size(), 1u);
    }
    EXPECT_EQ(elsewhere->connections(), 0);
}

TEST_F(RedirectTest, RefreshIsNotRedirectedEither) {
    service->route("GET", "me/", FakeResponse::json(401, {{"detail", "expired"}}));
    FakeResponse moved = FakeResponse::empty(307);
    moved.withHeader("Location", (elsewhere->origin() + "/api/token/refresh/").toUtf8());
    service->route("POST", "token/refresh/", moved);

    const ApiFailure failure = failureOf(client->get("me/"));
    EXPECT_EQ(failure.kind(), ErrorType::unauthorized);
    EXPECT_EQ(failure.message(), "[HTTP 401] expired");
    EXPECT_EQ(service->requestsTo("POST", "token/refresh/").size(), 1u);
    EXPECT_EQ(elsewhere->connections(), 0);
    EXPECT_EQ(storage->value("access_token"), "access-0");
}

TEST_F(RedirectTest, ResentRequestIsNotRedirected) {
    service->route("POST", "token/refresh/", FakeResponse::json(200, {{"access", "access-1"}}));
    FakeResponse moved = FakeResponse::empty(308);
    moved.withHeader("Location", (elsewhere->origin() + "/api/me/").toUtf8());
    service->routeSequence("POST", "me/", {FakeResponse::json(401, {{"detail", "expired"}}), moved});

    const ApiFailure failure = failureOf(client->post("me/", json{{"note", "secret"}}));
    // The re-sent request's own outcome: a bad response, not followed.
    EXPECT_EQ(failure.statusCode(), 308);
    EXPECT_EQ(service->requestsTo("POST", "me/").size(), 2u);
    EXPECT_EQ(elsewhere->connections(), 0);
}

}  // namespace
