#include "tests/core/network/network_fixture.h"
#include "tests/support/raw_http_server.h"

#include <QProcess>

namespace {

using json = nlohmann::ordered_json;

QByteArray gzipped(const QByteArray& bytes) {
    QProcess gzip;
    gzip.start("gzip", {"-c", "-n"});
    gzip.write(bytes);
    gzip.closeWriteChannel();
    gzip.waitForFinished(60000);
    return gzip.readAllStandardOutput();
}

// zlib's stream without qCompress's length prefix: what "Content-Encoding: deflate" carries.
QByteArray deflated(const QByteArray& bytes) { return qCompress(bytes, 9).mid(4); }

// Replies that no HTTP library would send, from a raw socket, each to the one path "data/". The client must
// end every one of them with a clear failure and stay usable.
class HostileReplyTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        raw = std::make_unique<RawHttpServer>([this](const RawArrival& arrival) {
            if (arrival.target == "/api/fine/")
                return RawAnswer::http(200, {{"Content-Type", "application/json"}}, R"({"fine":true})");
            return answer(arrival);
        });
        client = makeClient(raw->origin());
    }

    int arrivalsAt(const QByteArray& target) const {
        return static_cast<int>(std::count_if(raw->arrivals().begin(), raw->arrivals().end(),
                                              [&](const RawArrival& a) { return a.target == target; }));
    }

    void expectStillUsable() { EXPECT_EQ(run(client->get("fine/")).statusCode, 200); }

    std::function<RawAnswer(const RawArrival&)> answer;
    std::unique_ptr<RawHttpServer> raw;
};

TEST_F(HostileReplyTest, BodiesThatFailToDecompressAreUnknownFailures) {
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    const QByteArray gzipBomb = gzipped(zeros);
    const QByteArray deflateBomb = deflated(zeros);
    ASSERT_GT(gzipBomb.size(), 1000);
    ASSERT_LT(gzipBomb.size(), 1024 * 1024);
    const QByteArray goodGzip = gzipped(R"({"a":1})");
    const struct {
        const char* name;
        QByteArray encoding;
        QByteArray body;
    } cases[] = {
        {"not gzip", "gzip", "this was never compressed"},
        {"gzip cut short", "gzip", goodGzip.left(goodGzip.size() / 2)},
        {"gzip bomb", "gzip", gzipBomb},
        {"deflate bomb", "deflate", deflateBomb},
        {"unknown encoding", "x-squeeze", R"({"a":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = [&c](const RawArrival&) {
            return RawAnswer::http(200, {{"Content-Type", "application/json"}, {"Content-Encoding", c.encoding}},
                                   c.body);
        };
        const ApiFailure failure = failureOf(client->get("data/"));
        EXPECT_EQ(failure.kind(), ErrorType::unknown) << failure.message().toStdString();
        expectStillUsable();
    }
    // The same encoding done right reads.
    answer = [&goodGzip](const RawArrival&) {
        return RawAnswer::http(200, {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}}, goodGzip);
    };
    EXPECT_EQ(run(client->get("data/")).body, (json{{"a", 1}}));
}

// Qt reads a chunk size it cannot parse as the end of the body and reports no error, so the transport sees a
// success with nothing or part of a body. Under a JSON content type that fails; a body of another type that
// ends so cannot be told from a short one.
TEST_F(HostileReplyTest, BrokenChunkingOfJsonFails) {
    const QByteArray chunkedBodies[] = {
        "zz\r\n{}\r\n0\r\n\r\n",
        "123456789abcdef012345\r\n{}\r\n0\r\n\r\n",
        "-5\r\n{}\r\n0\r\n\r\n",
        "7\r\n{\"a\":[1\r\nzz\r\n,2]}\r\n0\r\n\r\n",
        "7\r\n{\"a\":[1\r\n",
    };
    for (const QByteArray& chunked : chunkedBodies) {
        SCOPED_TRACE(chunked.toStdString());
        answer = [&chunked](const RawArrival&) {
            return RawAnswer::http(200, {{"Content-Type", "application/json"}, {"Transfer-Encoding", "chunked"}},
                                   chunked, false);
        };
        const ApiFailure failure = failureOf(client->get("data/"));
        EXPECT_EQ(failure.kind(), ErrorType::unknown) << failure.message().toStdString();
        expectStillUsable();
    }
}

// Qt sends a request again on its own when the connection ends before a reply. An action must reach the
// server at most once per attempt the client makes.
TEST_F(HostileReplyTest, RequestWhoseConnectionDiesReachesTheServerOnce) {
    MultipartBody form;
    form.addField("notes", "visited").addFile("photo", "proof.jpg", QByteArray(5000, 'j'), "image/jpeg");
    const struct {
        const char* name;
        QByteArray method;
        ApiBody body;
        RawAnswer::Then then;
    } cases[] = {
        {"POST reset", "POST", json{{"note", "once"}}, RawAnswer::Then::reset},
        {"POST closed", "POST", json{{"note", "once"}}, RawAnswer::Then::close},
        {"multipart POST reset", "POST", form, RawAnswer::Then::reset},
        {"bodiless POST closed", "POST", ApiBody(), RawAnswer::Then::close},
        {"PATCH reset", "PATCH", json{{"stage", "won"}}, RawAnswer::Then::reset},
        {"DELETE closed", "DELETE", ApiBody(), RawAnswer::Then::close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = arrivalsAt("/api/data/");
        answer = [&c](const RawArrival&) { return RawAnswer::drop(c.then); };
        const ApiFailure failure = failureOf(client->request("data/", c.body, c.method));
        EXPECT_EQ(failure.kind(), ErrorType::unknown) << failure.message().toStdString();
        EXPECT_EQ(arrivalsAt("/api/data/") - before, 1);
        expectStillUsable();
    }
}

TEST_F(HostileReplyTest, RefreshWhoseConnectionDiesIsSentOnce) {
    signIn("access-0", "refresh-0");
    for (const RawAnswer::Then then : {RawAnswer::Then::reset, RawAnswer::Then::close}) {
        const int before = arrivalsAt("/api/token/refresh/");
        answer = [then](const RawArrival& arrival) {
            if (arrival.target == "/api/token/refresh/") return RawAnswer::drop(then);
            return RawAnswer::http(401, {{"Content-Type", "application/json"}}, R"({"detail":"expired"})");
        };
        const ApiFailure failure = failureOf(client->post("data/", json{{"note", "once"}}));
        EXPECT_EQ(failure.kind(), ErrorType::unauthorized);
        EXPECT_EQ(arrivalsAt("/api/token/refresh/") - before, 1);
        EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
    }
}

// After a good refresh, a re-send whose connection dies or that gets no answer in time is the caller's own
// failure, not the first 401: a passing network fault must not look like a refused session.
TEST_F(HostileReplyTest, AResendThatFailsOnItsOwnAfterAGoodRefreshIsItsOwnFailure) {
    const struct {
        const char* name;
        RawAnswer::Then then;
        ErrorType kind;
    } cases[] = {
        {"reset", RawAnswer::Then::reset, ErrorType::unknown},
        {"no answer in time", RawAnswer::Then::keepOpen, ErrorType::timeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn("access-0", "refresh-0");
        const int before = arrivalsAt("/api/data/");
        answer = [&c](const RawArrival& arrival) {
            if (arrival.target == "/api/token/refresh/")
                return RawAnswer::http(200, {{"Content-Type", "application/json"}}, R"({"access":"access-1"})");
            if (arrival.header("Authorization") == "Bearer access-1") return RawAnswer::drop(c.then);
            return RawAnswer::http(401, {{"Content-Type", "application/json"}}, R"({"detail":"expired"})");
        };
        const ApiFailure failure = failureOf(client->post("data/", json{{"note", "once"}}));
        EXPECT_EQ(failure.kind(), c.kind) << failure.message().toStdString();
        EXPECT_EQ(arrivalsAt("/api/data/") - before, 2);
        EXPECT_EQ(storage->value("access_token"), "access-1");
        EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
    }
}

}  // namespace
