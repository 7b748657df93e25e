/*
 * Checks how the client and the reply decoder handle bodies that are broken, oversized, nested too
 * deeply or empty, and that sound ones arrive unchanged. The parameterised cases each serve one
 * bad body with status 200 through the fake service and expect a failure that states the reason
 * and the URL. The plain network tests cover an error status with an unreadable body, text,
 * replies without a body and a long list. The decoder tests call replyDecoder directly, with no
 * network between.
 */
#include "network_fixture.h"

#include "core/network/reply_decoder.h"

namespace {

struct BadBody {
    const char* name;
    FakeResponse response;
    // Matched as a fragment of the failure message, not as the whole of it.
    QString reason;
};

// A limit of 1 MB instead of the default 32: the oversized body then crosses loopback in a moment even on a busy
// machine, where 32 MB could outlast the short receive limit of these tests.
constexpr qint64 kTestReplyLimit = 1024 * 1024;

class BadReplyTest : public NetworkTest, public ::testing::WithParamInterface<BadBody> {
  protected:
    void SetUp() override {
        // The base set-up has to run first: the next line uses its service and replaces its client
        // with one that has the small reply limit.
        NetworkTest::SetUp();
        client = makeClient(service->origin(), {}, kTestReplyLimit);
    }
};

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

// Announces 400 bytes while the body holds 19, so the client is promised more than it can receive.
FakeResponse cutShort() {
    FakeResponse response = FakeResponse::raw(200, R"({"leads":[{"id":1},)");
    response.declaredLength = 400;
    return response;
}

// The NUL cases pass a length, because QByteArray otherwise stops at the first NUL: "123\0" with
// length 4 keeps the NUL, without it only 3 bytes remain. In ListCutByNul the part before the NUL,
// [1,2,3], is valid by itself, so a reader that stopped there would return a shortened list as
// good data. Oversized is valid JSON and passes the limit only by its two quotes. The lambda's
// results become part of the test names, so each name must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BadReplyTest,
    ::testing::Values(BadBody{"Malformed", FakeResponse::raw(200, R"({"leads": [1, 2,)"), "not valid JSON"},
                      // Long enough to be read off the GUI thread.
                      BadBody{"MalformedLong", FakeResponse::raw(200, "{\"leads\":[" + QByteArray(60000, '1') + ",]}"),
                              "not valid JSON"},
                      BadBody{"Truncated", cutShort(), ""},
                      BadBody{"NotUtf8Json", FakeResponse::raw(200, "{\"name\":\"\xff\xfe\"}"), "not UTF-8"},
                      BadBody{"NotUtf8Text", FakeResponse::text(200, "caf\xe9"), "not UTF-8"},
                      BadBody{"DeeplyNested", FakeResponse::raw(200, QByteArray(200000, '[') + QByteArray(200000, ']')),
                              "nested too deeply"},
                      BadBody{"NumberThenNul", FakeResponse::raw(200, QByteArray("123\0", 4)), "NUL"},
                      BadBody{"ObjectThenNul", FakeResponse::raw(200, QByteArray("{}\0", 3)), "NUL"},
                      BadBody{"ListCutByNul", FakeResponse::raw(200, QByteArray("[1,2,3]\0,4,5]", 13)), "NUL"},
                      BadBody{"TextWithNul", FakeResponse::text(200, QByteArray("ok\0", 3)), "NUL"},
                      BadBody{"EmptyDeclaredJson", FakeResponse::raw(200, QByteArray()), "empty"},
                      BadBody{"Oversized", FakeResponse::raw(200, "\"" + QByteArray(kTestReplyLimit, 'a') + "\""),
                              "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

// With an error status the status decides the kind, so the unreadable body does not turn a server
// failure into an unknown one. The body is still shown as raw text.
TEST_F(NetworkTest, RefusedReplyWithUnreadableBodyStillMapsItsStatus) {
    service->route("GET", "broken/", FakeResponse::raw(500, "{\"message\":\"\xff"));
    const ApiFailure failure = failureOf(client->get("broken/"));
    EXPECT_EQ(failure.kind(), ErrorType::server);
    EXPECT_TRUE(failure.message().startsWith("[HTTP 500] Raw Server Response:\n{\"message\":\""));
    // U+FFFD is the Unicode replacement character, put in place of the byte that is not valid
    // UTF-8.
    EXPECT_TRUE(failure.message().contains(QChar(0xFFFD)));
}

TEST_F(NetworkTest, TextAndEmptySuccessBodies) {
    service->route("GET", "text/", FakeResponse::text(200, "pong"));
    service->route("DELETE", "gone/", FakeResponse::empty(204));
    // No body by its status, whatever content type it names.
    service->route("DELETE", "typed/", FakeResponse::raw(204, QByteArray()));
    EXPECT_EQ(run(client->get("text/")).body, "pong");
    for (const char* path : {"gone/", "typed/"}) {
        const ApiReply deleted = run(client->del(path));
        EXPECT_EQ(deleted.statusCode, 204);
        EXPECT_FALSE(deleted.hasBody());
    }
}

// A long list is read off the GUI thread; it arrives as sent, and the client's next reply after it too.
TEST_F(NetworkTest, ALongListArrivesAsSent) {
    // The facility names hold Arabic letters, so multi-byte characters have to survive the trip as
    // well as the order of the 4000 entries.
    nlohmann::ordered_json leads = nlohmann::ordered_json::array();
    for (int i = 0; i < 4000; ++i)
        leads.push_back({{"id", i}, {"facility", "مركز " + std::to_string(i)}, {"stage", i % 2 ? "new" : "demo"}});
    service->route("GET", "leads/", FakeResponse::json(200, {{"results", leads}}));
    service->route("GET", "ok/", FakeResponse::json(200, {{"fine", true}}));
    const ApiReply reply = run(client->get("leads/"));
    EXPECT_EQ(reply.statusCode, 200);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(reply.body, (nlohmann::ordered_json{{"results", leads}}));
    EXPECT_EQ(run(client->get("ok/")).body, (nlohmann::ordered_json{{"fine", true}}));
}

// In the first text only the outer brace counts, giving 1. The escaped quote does not end the
// string, so the two braces after it are still inside. A body exactly at maxDepth decodes, and one
// more pair of brackets is refused.
TEST(ReplyDecoder, NestingLimitCountsOnlyStructureOutsideStrings) {
    EXPECT_EQ(replyDecoder::nestingDepth(R"({"a":"[[[[\"{{"})"), 1);
    const QByteArray atLimit = QByteArray(replyDecoder::maxDepth, '[') + QByteArray(replyDecoder::maxDepth, ']');
    EXPECT_TRUE(replyDecoder::decode(atLimit, "application/json").problem.isEmpty());
    EXPECT_FALSE(replyDecoder::decode("[" + atLimit + "]", "application/json").problem.isEmpty());
}

// The decoder finds repeated keys through an index once an object grows; it must still agree with the ordered
// document nlohmann builds itself: key order, first place and last value of a repeated key, number kinds.
TEST(ReplyDecoder, ObjectsOfAnyWidthDecodeAsTheOrderedDocument) {
    std::string wide = "{";
    // 7919 and 3000 share no factor, so the loop produces each key from k0 to k2999 once, in
    // scrambled order: k0, k1919, k838 and so on.
    for (int i = 0; i < 3000; ++i) wide += "\"k" + std::to_string((i * 7919) % 3000) + "\":" + std::to_string(i) + ",";
    // Repeats two of the keys above, so both must keep their early place and take the value given
    // here.
    wide += R"("k5":"again","k2999":{"x":1,"x":2.0},"last":[{"a":1,"b":2,"a":3}]})";
    const std::string texts[] = {
        wide,
        R"({"b":1,"a":2,"b":3})",
        R"([{"z":-1,"y":18446744073709551615,"z":1e3},{},[]])",
        R"({"outer":{"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17,"k1":"dup"}})",
    };
    for (const std::string& text : texts) {
        const DecodedBody decoded = replyDecoder::decode(QByteArray::fromStdString(text), "application/json");
        ASSERT_TRUE(decoded.problem.isEmpty()) << decoded.problem.toStdString();
        const auto expected = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(decoded.value, expected);
        // Comparing values treats 1 and 1.0 as equal; the dumped texts are what tell integers from
        // reals.
        EXPECT_EQ(decoded.value.dump(), expected.dump());
    }
}

}  // namespace
