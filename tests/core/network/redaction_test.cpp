#include "core/async/async_helpers.h"
#include "network_fixture.h"

#include "core/logging/logging.h"
#include "tests/support/log_capture.h"

namespace {

using json = nlohmann::ordered_json;

// Over signed, refreshed and failing requests, no log line carries a token, a password, a signature, the
// signing secret or a body.
TEST_F(NetworkTest, LogsCarryNoSecretsOrBodies) {
    LogCapture logs;
    signIn("old-access-SECRET", "old-refresh-SECRET");
    service->route("POST", "token/", FakeResponse::json(200, {{"access", "issued-access-SECRET"}}));
    service->route(
        "POST", "token/refresh/",
        FakeResponse::json(200, {{"data", {{"access", "new-access-SECRET"}, {"refresh", "new-refresh-SECRET"}}}}));
    service->routeSequence("POST", "profile/",
                           {FakeResponse::json(401, {{"detail", "expired"}}), FakeResponse::json(200, {{"ok", 1}})});
    service->route("PATCH", "broken/", FakeResponse::raw(200, "{\"token\": \"reply-SECRET\""));
    service->route("DELETE", "fails/", FakeResponse::json(500, {{"message", "Server fault"}}));

    run(client->post("token/", json{{"username", "rep1"}, {"password", "hunter2-SECRET"}}));
    run(client->post("profile/", json{{"bio", "body-SECRET"}}));
    MultipartBody form;
    form.addValue("password", "form-SECRET");
    run(client->post("token/", form));
    async::waitFor(
        reportError(std::make_exception_ptr(failureOf(client->patch("broken/", json{{"pin", "patch-SECRET"}})))));
    async::waitFor(reportError(std::make_exception_ptr(failureOf(client->del("fails/")))));

    std::vector<QByteArray> signatures;
    for (const auto& request : service->requests()) {
        if (request.hasHeader("X-Request-Signature")) signatures.push_back(request.header("X-Request-Signature"));
    }
    ASSERT_GE(signatures.size(), 5u);

    const QStringList lines = logs.lines();
    ASSERT_TRUE(logs.contains("--> POST " + service->origin() + "/api/token/"));
    ASSERT_TRUE(logs.contains("Authorization: <redacted>"));
    ASSERT_TRUE(logs.contains("Server fault"));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains("SECRET")) << line.toStdString();
        EXPECT_FALSE(line.contains(kTestSecret)) << line.toStdString();
        for (const QByteArray& signature : signatures)
            EXPECT_FALSE(line.contains(QString::fromLatin1(signature))) << line.toStdString();
    }
}

// A server that quotes the request back in its refusal, whatever field it uses and however the token looks,
// puts none of the app's secrets into the failure a screen shows or the log.
TEST_F(NetworkTest, ARefusalQuotingTheRequestsSecretsIsStruckWhereverItIsRead) {
    const QString webToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJ1c2VyIjo3fQ.c2lnbmF0dXJl");
    signIn(webToken, "refresh-quoted-1");
    // Echoes what the request carried: its bearer, its signature, the refresh token and the signing secret.
    const auto quoting = [](const char* field, int status) {
        return [=](const RecordedRequest& request) {
            const std::string quoted = "token " + request.header("Authorization").toStdString() + " signature " +
                                       request.header("X-Request-Signature").toStdString() +
                                       " refresh refresh-quoted-1 key " + kTestSecret + " not accepted";
            return FakeResponse::json(status, {{field, quoted}});
        };
    };
    service->route("POST", "refused/", quoting("message", 400));
    service->route("PATCH", "refused/", quoting("detail", 403));
    service->route("PUT", "refused/", quoting("error", 500));
    (void)async::waitFor(SessionStore::instance().readRefreshToken());

    LogCapture logs;
    std::vector<ApiFailure> failures{failureOf(client->post("refused/", json{{"a", 1}})),
                                     failureOf(client->patch("refused/", json{{"a", 2}})),
                                     failureOf(client->put("refused/", json{{"a", 3}}))};
    for (const ApiFailure& failure : failures) {
        async::waitFor(reportError(std::make_exception_ptr(failure)));
        logWarning(QStringLiteral("Offline action refused: ") + failure.message());
    }
    std::vector<QString> secrets{webToken, QStringLiteral("refresh-quoted-1"), QString::fromLatin1(kTestSecret)};
    for (const auto& request : service->requests())
        secrets.push_back(QString::fromLatin1(request.header("X-Request-Signature")));
    ASSERT_EQ(secrets.size(), 6u);

    QStringList read = logs.lines();
    for (const ApiFailure& failure : failures) {
        read << failure.message() << QString::fromUtf8(failure.what());
        EXPECT_TRUE(failure.message().contains("token Bearer <redacted> signature <redacted>")) << failure.message().toStdString();
        EXPECT_TRUE(failure.message().endsWith("not accepted"));
    }
    for (const QString& text : read) {
        for (const QString& secret : secrets)
            EXPECT_FALSE(text.contains(secret)) << text.toStdString() << " holds " << secret.toStdString();
    }
}

}  // namespace
