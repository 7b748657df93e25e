/*
 * Checks how failed requests and thrown errors become an ApiFailure with a kind, a message and,
 * when a reply came, its status code. The parameterised cases serve one refused reply each, and
 * the network tests cover a successful reply, a closed port and a server that stays silent. The
 * MapApiFailure tests hand exceptions straight to mapApiFailure() without a server. Failure texts
 * are cut at 2,000 characters, a limit that several expected values are computed from.
 */
#include "network_fixture.h"

#include "core/async/timeout_error.h"
#include "core/network/api_response.h"

#include <QTcpServer>

namespace {

using json = nlohmann::ordered_json;

struct ReplyCase {
    const char* name;
    FakeResponse response;
    ErrorType kind;
    // The message after "[HTTP <status>] "; for 404 the whole message is checked instead.
    QString detail;
};

class ReplyMappingTest : public NetworkTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyMappingTest, RefusedReplyMapsToKindAndMessage) {
    const ReplyCase& c = GetParam();
    service->route("GET", "probe/", c.response);
    const ApiFailure failure = failureOf(client->get("probe/", apiQuery({{"page", 2}})));

    EXPECT_EQ(failure.kind(), c.kind) << errorTypeText(failure.kind()).toStdString();
    EXPECT_EQ(failure.statusCode(), c.response.status);
    // The 404 message gives the full URL, query included, and leaves out whatever the body says.
    if (c.kind == ErrorType::notFound) {
        EXPECT_EQ(failure.message(), "Endpoint Not Found:\n[HTTP 404] " + service->origin() + "/api/probe/?page=2");
    } else {
        EXPECT_EQ(failure.message(), QStringLiteral("[HTTP %1] ").arg(c.response.status) + c.detail);
    }
}

// The first cases fix the order in which the text is chosen: "message" beats "error", a null
// "message" gives way to "detail", and a number is printed as text. Without a usable key the raw
// body is shown. Of these statuses only 400 maps to validation; 422 and 409 map to server. In the
// cut cases "[HTTP 500] " takes 11 of the 2,000 characters, leaving 1,989; the raw-body heading
// takes 21 more, so 1,968 of the y's remain.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ReplyMappingTest,
    ::testing::Values(
        ReplyCase{"MessageWinsOverError", FakeResponse::json(400, {{"error", "bad"}, {"message", "Phone taken"}}),
                  ErrorType::validation, "Phone taken"},
        ReplyCase{"NullMessageFallsToDetail", FakeResponse::json(400, {{"message", nullptr}, {"detail", "No lead"}}),
                  ErrorType::validation, "No lead"},
        ReplyCase{"NumericMessage", FakeResponse::json(422, {{"message", 42}}), ErrorType::server, "42"},
        ReplyCase{"PlainTextBody", FakeResponse::text(500, "gateway exploded"), ErrorType::server,
                  "Raw Server Response:\ngateway exploded"},
        ReplyCase{"EmptyBody", FakeResponse::empty(503), ErrorType::server,
                  "Raw Server Response:\nEmpty Response Body"},
        ReplyCase{"ObjectWithoutKnownKeys", FakeResponse::json(500, {{"code", 7}}), ErrorType::server,
                  "Raw Server Response:\n{\"code\":7}"},
        ReplyCase{"Unauthorized", FakeResponse::json(401, {{"detail", "Token expired"}}), ErrorType::unauthorized,
                  "Token expired"},
        ReplyCase{"Forbidden", FakeResponse::json(403, {{"message", "Nope"}}), ErrorType::forbidden, "Nope"},
        ReplyCase{"NotFoundIgnoresBody", FakeResponse::json(404, {{"message", "gone"}}), ErrorType::notFound, ""},
        ReplyCase{"Conflict", FakeResponse::json(409, {{"message", "Duplicate"}}), ErrorType::server, "Duplicate"},
        ReplyCase{"Redirect", FakeResponse::empty(304), ErrorType::server,
                  "Raw Server Response:\nEmpty Response Body"},
        ReplyCase{"HugeMessageIsCut",
                  FakeResponse::json(500, {{"message", std::string(300000, 'x')}}), ErrorType::server,
                  QString(2000 - 11, 'x')},  // the whole message is 2,000 characters, "[HTTP 500] " included
        ReplyCase{"HugeRawBodyIsCut", FakeResponse::text(502, QByteArray(300000, 'y')), ErrorType::server,
                  ("Raw Server Response:\n" + QString(300000, 'y')).left(2000 - 11)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkTest, SuccessReplyComesBackWhateverItsBodySays) {
    // The body calls itself an error, but the HTTP status alone decides that the request
    // succeeded.
    service->route("POST", "leads/", FakeResponse::json(201, {{"status", "error"}, {"data", {1, 2}}}));
    const ApiReply reply = run(client->post("leads/", json{{"a", 1}}));
    EXPECT_EQ(reply.statusCode, 201);
    EXPECT_EQ(reply.body, (json{{"status", "error"}, {"data", {1, 2}}}));
    // Key order and integer-vs-real survive decoding.
    service->route("GET", "n/", FakeResponse::raw(200, R"({"z":12,"a":12.0})"));
    // Compared as text, because z must stay before a and 12 must stay distinct from 12.0.
    EXPECT_EQ(run(client->get("n/")).body.dump(), R"({"z":12,"a":12.0})");
}

TEST_F(NetworkTest, UnreachableServerIsOffline) {
    // Listening on port 0 lets the system pick a free port. Closing the listener again leaves a
    // port where a connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // The port must be read before close(), since a closed server reports 0.
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    auto lonely = makeClient(origin);

    const ApiFailure failure = failureOf(lonely->get("leads/"));
    EXPECT_EQ(failure.kind(), ErrorType::offline);
    EXPECT_EQ(failure.message(), "Connection Refused: Cannot reach backend server. URL: " + origin + "/api/leads/");
}

TEST_F(NetworkTest, SilentServerTimesOutWithUrl) {
    // Starts from the fixture client's options, so the two clients differ only in the receive
    // timeout; 150 ms keeps the wait for a reply that does not come short.
    ApiClientOptions options = client->options();
    options.receiveTimeout = std::chrono::milliseconds(150);
    ApiClient impatient(options);
    service->route("GET", "slow/", FakeResponse::never());

    const ApiFailure failure = failureOf(impatient.get("slow/", apiQuery({{"q", "x"}})));
    EXPECT_EQ(failure.kind(), ErrorType::timeout);
    EXPECT_EQ(failure.message(),
              "Timeout: The server took too long to respond. URL: " + service->origin() + "/api/slow/?q=x");
}

TEST(MapApiFailure, NonTransportErrors) {
    // A failure that is already mapped passes through unchanged, status code included, so mapping
    // twice does no harm.
    const ApiFailure original(ErrorType::forbidden, "kept as is", 403);
    const ApiFailure same = mapApiFailure(std::make_exception_ptr(original));
    EXPECT_EQ(same.kind(), ErrorType::forbidden);
    EXPECT_EQ(same.message(), "kept as is");
    EXPECT_EQ(same.statusCode(), 403);

    struct Case {
        std::exception_ptr error;
        ErrorType kind;
        QString message;
    };
    // An exception with an empty text drops the colon after "Exception", and a thrown value of a
    // type that is not recognised, here an int, gets a general text.
    const Case cases[] = {
        {std::make_exception_ptr(QStringLiteral("plain text")), ErrorType::unknown,
         "Unexpected Runtime Error: plain text"},
        {std::make_exception_ptr(std::runtime_error("Failed to load dashboard metrics")), ErrorType::unknown,
         "Unexpected Runtime Error: Exception: Failed to load dashboard metrics"},
        {std::make_exception_ptr(std::runtime_error("")), ErrorType::unknown, "Unexpected Runtime Error: Exception"},
        {std::make_exception_ptr(SocketError("ECONNRESET")), ErrorType::offline, "No internet connection."},
        {std::make_exception_ptr(TimeoutError("late")), ErrorType::timeout, "The request timed out."},
        {std::make_exception_ptr(42), ErrorType::unknown, "Unexpected Runtime Error: Unknown error"},
    };
    for (const Case& c : cases) {
        const ApiFailure failure = mapApiFailure(c.error);
        EXPECT_EQ(failure.kind(), c.kind) << c.message.toStdString();
        EXPECT_EQ(failure.message(), c.message);
        // No reply was involved in these errors, so the status must be absent, not 0.
        EXPECT_FALSE(failure.statusCode().has_value());
    }
    // The mapped failure keeps the error it was made from.
    EXPECT_TRUE(mapApiFailure(cases[1].error).cause());
}

// Whoever builds a failure and from whatever error, its text is at most 2,000 characters, and a surrogate pair
// at the cut goes whole.
TEST(MapApiFailure, EveryFailureTextIsCutOnce) {
    const std::string huge(300000, 'z');
    // Each emoji takes two UTF-16 units, so the first one fills positions 2,000 and 2,001. A plain
    // cut at 2,000 would keep half of it, which is why the failure built directly is expected to
    // hold 1,999 characters. In the thrown-text case the 26-character prefix moves the cut into
    // the run of a's, so the result has the full 2,000.
    const QString pairs = QString(1999, 'a') + QString::fromUtf8("😀😀");
    const struct {
        const char* name;
        // Each lambda builds its failure by a different route; they capture the strings above by
        // reference and are called before those go out of scope.
        std::function<QString()> text;
        QString expected;
    } cases[] = {
        {"runtime error", [&] { return mapApiFailure(std::make_exception_ptr(std::runtime_error(huge))).message(); },
         ("Unexpected Runtime Error: Exception: " + QString::fromStdString(huge)).left(2000)},
        {"thrown text", [&] { return mapApiFailure(std::make_exception_ptr(QString(pairs))).message(); },
         ("Unexpected Runtime Error: " + pairs).left(2000)},
        {"failure built by a repository", [&] { return ApiFailure(ErrorType::server, pairs).message(); },
         QString(1999, 'a')},
        {"error text", [&] { return errorText(std::make_exception_ptr(std::string(huge))); },
         QString::fromStdString(huge).left(2000)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text(), c.expected) << c.name;
}

TEST(MapApiFailure, EnvelopeTypeErrorIsUnknown) {
    try {
        (void)ApiResponse<int>::fromJson(json{{"message", "ok"}}, [](const json&) { return std::optional<int>(); });
        // FAIL() returns from the test instead of throwing, so the catch below does not take it
        // for the expected error.
        FAIL() << "a missing status must fail the reading";
    } catch (...) {
        EXPECT_EQ(mapApiFailure(std::current_exception()).kind(), ErrorType::unknown);
    }
    // There is no "data" key here, yet the reader is called with a JSON null, so the envelope
    // holds a null value instead of holding none.
    const auto envelope = ApiResponse<json>::fromJson(json{{"status", "success"}, {"message", "m"}},
                                                      [](const json& data) { return std::optional<json>(data); });
    EXPECT_TRUE(envelope.isSuccess());
    EXPECT_TRUE(envelope.data.has_value() && envelope.data->is_null());
}

TEST(MapApiFailure, KindTextForm) {
    EXPECT_EQ(errorTypeText(ErrorType::notFound), "ErrorType.notFound");
    EXPECT_EQ(errorTypeText(ErrorType::server), "ErrorType.server");
}

}  // namespace
