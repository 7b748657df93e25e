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

}  // namespace
