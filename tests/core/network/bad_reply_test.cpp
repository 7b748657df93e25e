#include "network_fixture.h"

#include "core/network/reply_decoder.h"

namespace {

struct BadBody {
    const char* name;
    FakeResponse response;
    QString reason;
};

class BadReplyTest : public NetworkTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(BadReplyTest, UnreadableSuccessBodyIsAnUnknownFailure) {
    service->route("GET", "data/", GetParam().response);
    const ApiFailure failure = failureOf(client->get("data/"));
    EXPECT_EQ(failure.kind(), ErrorType::unknown);
    EXPECT_TRUE(failure.message().startsWith("ApiClient Unknown Error: ")) << failure.message().toStdString();
    EXPECT_TRUE(failure.message().contains(GetParam().reason)) << failure.message().toStdString();
    EXPECT_TRUE(failure.message().endsWith("URL: " + service->origin() + "/api/data/"));
    // The client stays usable.
    service->route("GET", "ok/", FakeResponse::json(200, {{"fine", true}}));
    EXPECT_EQ(run(client->get("ok/")).statusCode, 200);
}

FakeResponse cutShort() {
    FakeResponse response = FakeResponse::raw(200, R"({"leads":[{"id":1},)");
    response.declaredLength = 400;
    return response;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BadReplyTest,
    ::testing::Values(BadBody{"Malformed", FakeResponse::raw(200, R"({"leads": [1, 2,)"), "not valid JSON"},
                      BadBody{"Truncated", cutShort(), ""},
                      BadBody{"NotUtf8Json", FakeResponse::raw(200, "{\"name\":\"\xff\xfe\"}"), "not UTF-8"},
                      BadBody{"NotUtf8Text", FakeResponse::text(200, "caf\xe9"), "not UTF-8"},
                      BadBody{"DeeplyNested", FakeResponse::raw(200, QByteArray(200000, '[') + QByteArray(200000, ']')),
                              "nested too deeply"},
                      BadBody{"Oversized", FakeResponse::raw(200, "\"" + QByteArray(32 * 1024 * 1024, 'a') + "\""),
                              "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkTest, RefusedReplyWithUnreadableBodyStillMapsItsStatus) {
    service->route("GET", "broken/", FakeResponse::raw(500, "{\"message\":\"\xff"));
    const ApiFailure failure = failureOf(client->get("broken/"));
    EXPECT_EQ(failure.kind(), ErrorType::server);
    EXPECT_TRUE(failure.message().startsWith("[HTTP 500] Raw Server Response:\n{\"message\":\""));
    EXPECT_TRUE(failure.message().contains(QChar(0xFFFD)));
}

TEST_F(NetworkTest, TextAndEmptySuccessBodies) {
    service->route("GET", "text/", FakeResponse::text(200, "pong"));
    service->route("DELETE", "gone/", FakeResponse::empty(204));
    EXPECT_EQ(run(client->get("text/")).body, "pong");
    const ApiReply deleted = run(client->del("gone/"));
    EXPECT_EQ(deleted.statusCode, 204);
    EXPECT_FALSE(deleted.hasBody());
}

TEST(ReplyDecoder, NestingLimitCountsOnlyStructureOutsideStrings) {
    EXPECT_EQ(replyDecoder::nestingDepth(R"({"a":"[[[[\"{{"})"), 1);
    const QByteArray atLimit = QByteArray(replyDecoder::maxDepth, '[') + QByteArray(replyDecoder::maxDepth, ']');
    EXPECT_TRUE(replyDecoder::decode(atLimit, "application/json").problem.isEmpty());
    EXPECT_FALSE(replyDecoder::decode("[" + atLimit + "]", "application/json").problem.isEmpty());
}

}  // namespace
