#include "network_fixture.h"

#include "core/network/path_segment.h"
#include "core/network/request_signer.h"
#include "core/startup/app_version.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace {

using json = nlohmann::ordered_json;

QByteArray expectedSignature(const RecordedRequest& request, const QByteArray& payload) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, QByteArray(kTestSecret));
    mac.addData(request.header("X-Timestamp") + "." + payload);
    return mac.result().toHex();
}

bool isUuid(const QByteArray& text) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return uuid.match(QString::fromLatin1(text)).hasMatch();
}

class RequestHeadersTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        for (const char* method : {"GET", "POST", "PATCH", "DELETE"})
            service->route(method, "items/", FakeResponse::json(200, {{"ok", true}}));
    }
};

TEST_F(RequestHeadersTest, GetCarriesSessionHeadersAndNoSignature) {
    signIn("access-1", "refresh-1");
    storage->set("tenant_id", "t-9");
    storage->set("tenant_org_id", "org-3");
    storage->set("tenant_clinic_id", "clinic-5");
    setAppVersionText("1.1.2+2");

    run(client->get("items/"));
    const RecordedRequest sent = service->lastRequest();
    EXPECT_EQ(sent.header("Authorization"), "Bearer access-1");
    EXPECT_EQ(sent.header("X-Tenant-ID"), "t-9");
    EXPECT_EQ(sent.header("X-Organization-ID"), "org-3");
    EXPECT_EQ(sent.header("X-Clinic-ID"), "clinic-5");
    EXPECT_EQ(sent.header("X-App-Version"), "1.1.2+2");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_TRUE(isUuid(sent.header("X-Correlation-ID")));
    EXPECT_FALSE(sent.hasHeader("X-Timestamp"));
    EXPECT_FALSE(sent.hasHeader("X-Request-Signature"));
    EXPECT_FALSE(sent.hasHeader("X-Is-Multipart"));

    run(client->get("items/"));
    EXPECT_NE(service->lastRequest().header("X-Correlation-ID"), sent.header("X-Correlation-ID"));
}

TEST_F(RequestHeadersTest, EmptyMissingOrUnprintableSessionValuesAddNoHeader) {
    storage->set("access_token", "");
    storage->set("tenant_id", "");
    run(client->get("items/"));
    for (const char* header : {"Authorization", "X-Tenant-ID", "X-Organization-ID", "X-Clinic-ID"})
        EXPECT_FALSE(service->lastRequest().hasHeader(header)) << header;

    // Values written behind this process's back that would break the header block.
    storage->set("access_token", "A1\r\nX-Injected: yes");
    storage->set("tenant_org_id", "org\n1");
    storage->set("tenant_clinic_id", QString::fromUtf8("عيادة"));
    run(client->get("items/"));
    const RecordedRequest sent = service->lastRequest();
    for (const char* header : {"Authorization", "X-Injected", "X-Organization-ID", "X-Clinic-ID"})
        EXPECT_FALSE(sent.hasHeader(header)) << header;
    EXPECT_TRUE(sent.hasHeader("X-Device-ID"));
}

TEST_F(RequestHeadersTest, JsonBodyIsSentAsTheSignedBytes) {
    const json body = {{"facility_name", "Al-Noor Clinic"}, {"lead_score", 12}, {"weight", 12.0}, {"tags", {"a"}}};
    run(client->post("items/", body));

    const RecordedRequest& sent = service->lastRequest();
    EXPECT_EQ(sent.body, QByteArray::fromStdString(body.dump()));
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_TRUE(QRegularExpression("^[0-9]{13}$").match(QString::fromLatin1(sent.header("X-Timestamp"))).hasMatch());
    const qint64 skew = QDateTime::currentMSecsSinceEpoch() - sent.header("X-Timestamp").toLongLong();
    EXPECT_GE(skew, 0);
    EXPECT_LT(skew, 10000);
    const QByteArray signature = sent.header("X-Request-Signature");
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(QString::fromLatin1(signature)).hasMatch());
    EXPECT_EQ(signature, expectedSignature(sent, sent.body));
}

TEST_F(RequestHeadersTest, SignedPayloadPerBodyKind) {
    struct Case {
        const char* name;
        QByteArray method;
        ApiBody body;
        QByteArray payload;
        bool multipart;
    };
    MultipartBody form;
    form.addValue("notes", "visited").addValue("count", 3).addValue("urgent", true);
    form.addFile("photo", "proof.jpg", QByteArray("\xff\xd8\xff\xe0", 4), "image/jpeg");
    const Case cases[] = {
        {"delete without body", "DELETE", ApiBody(), "", false},
        {"patch with text", "PATCH", ApiBody(QStringLiteral("plain ünïcode")), "plain ünïcode", false},
        {"json list", "POST", ApiBody(json::array({1, 2})), "[1,2]", false},
        {"multipart", "POST", ApiBody(form), "", true},
    };
    for (const Case& c : cases) {
        run(client->request("items/", c.body, c.method));
        const RecordedRequest& sent = service->lastRequest();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.header("X-Request-Signature"), expectedSignature(sent, c.payload));
        EXPECT_EQ(sent.hasHeader("X-Is-Multipart"), c.multipart);
        if (c.multipart) {
            EXPECT_EQ(sent.header("X-Is-Multipart"), "true");
            EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
            EXPECT_TRUE(sent.body.contains("name=\"notes\"\r\n\r\nvisited"));
            EXPECT_TRUE(sent.body.contains("name=\"count\"\r\n\r\n3"));
            EXPECT_TRUE(sent.body.contains("name=\"urgent\"\r\n\r\ntrue"));
            EXPECT_TRUE(sent.body.contains("name=\"photo\"; filename=\"proof.jpg\""));
            EXPECT_TRUE(sent.body.contains(QByteArray("\xff\xd8\xff\xe0", 4)));
        } else {
            EXPECT_EQ(sent.body, c.payload);
        }
    }
}

TEST_F(RequestHeadersTest, DeviceIdIsCreatedOnceThenReused) {
    run(client->get("items/"));
    const QByteArray first = service->lastRequest().header("X-Device-ID");
    EXPECT_TRUE(isUuid(first));
    EXPECT_EQ(storage->value("device_id"), QString::fromLatin1(first));

    run(client->post("items/", json{{"x", 1}}));
    EXPECT_EQ(service->lastRequest().header("X-Device-ID"), first);
    EXPECT_EQ(storage->keysOf(InMemorySecureStorage::Op::write), std::vector<QString>{"device_id"});
}

TEST_F(RequestHeadersTest, UnreadableKeyringFailsTheRequestBeforeItLeaves) {
    storage->setFailReads(true);
    const ApiFailure failure = failureOf(client->get("items/"));
    EXPECT_EQ(failure.kind(), ErrorType::unknown);
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(RequestHeadersTest, PathSegmentsAndQueryValuesArriveIntact) {
    service->route("GET", "leads/a%2Fb%3Fc%20d/", FakeResponse::json(200, {}));
    run(client->get("leads/" + encodePathSegment("a/b?c d") + "/", apiQuery({{"phone", "+967 1"}, {"page", 1}})));
    const RecordedRequest& sent = service->lastRequest();
    EXPECT_EQ(sent.path, "/api/leads/a%2Fb%3Fc%20d/");
    EXPECT_EQ(sent.query.queryItemValue("phone", QUrl::FullyDecoded), "+967 1");
    EXPECT_EQ(sent.query.queryItemValue("page"), "1");
}

// Each id goes through the helper and the real client; the path that reaches the service is the one id's, or
// nothing leaves at all. The network stack removes dot segments even when percent-encoded, and a two-character
// segment beginning with "." too, so no id begins with "."; nor is an empty one, or a record number 0 (what a
// record without an id reads).
TEST_F(RequestHeadersTest, AnIdStaysInItsSegmentOrNothingIsSent) {
    service->routePrefix("POST", "marketing/", [](const RecordedRequest&) { return FakeResponse::json(200, {}); });
    const struct {
        std::function<QString()> segment;
        const char* arrives;  // nullptr: refused before sending
    } cases[] = {
        {[] { return requestPathSegment("a/b?c d"); }, "/api/marketing/leads/a%2Fb%3Fc%20d/convert_to_node/"},
        {[] { return requestPathSegment("مرحبا"); }, "/api/marketing/leads/%D9%85%D8%B1%D8%AD%D8%A8%D8%A7/convert_to_node/"},
        {[] { return requestPathSegment("a.."); }, "/api/marketing/leads/a../convert_to_node/"},
        {[] { return requestPathSegment("%2E%2E"); }, "/api/marketing/leads/%252E%252E/convert_to_node/"},
        {[] { return requestPathSegment("42", PathIdForm::number); }, "/api/marketing/leads/42/convert_to_node/"},
        {[] { return requestPathSegment(qint64{7}); }, "/api/marketing/leads/7/convert_to_node/"},
        {[] { return requestPathSegment(".."); }, nullptr},
        {[] { return requestPathSegment("."); }, nullptr},
        {[] { return requestPathSegment(".a"); }, nullptr},  // the stack drops ".a" as it drops "."
        {[] { return requestPathSegment(". "); }, nullptr},
        {[] { return requestPathSegment("..."); }, nullptr},
        {[] { return requestPathSegment(""); }, nullptr},
        {[] { return requestPathSegment(" "); }, nullptr},
        {[] { return requestPathSegment("..", PathIdForm::number); }, nullptr},
        {[] { return requestPathSegment("0", PathIdForm::number); }, nullptr},
        {[] { return requestPathSegment("-3", PathIdForm::number); }, nullptr},
        {[] { return requestPathSegment("1e3", PathIdForm::number); }, nullptr},
        {[] { return requestPathSegment(qint64{0}); }, nullptr},
        {[] { return requestPathSegment(qint64{-1}); }, nullptr},
    };
    for (const auto& c : cases) {
        const std::size_t before = service->requests().size();
        try {
            run(client->post("marketing/leads/" + c.segment() + "/convert_to_node/", json::object()));
            ASSERT_NE(c.arrives, nullptr) << "sent " << service->lastRequest().path.toStdString();
            ASSERT_EQ(service->requests().size(), before + 1);
            EXPECT_EQ(service->lastRequest().path, c.arrives);
        } catch (const ApiFailure& refused) {
            EXPECT_EQ(c.arrives, nullptr) << refused.message().toStdString();
            EXPECT_EQ(refused.kind(), ErrorType::validation);
            EXPECT_EQ(refused.message(), "This record has no id, so nothing was sent.");
            EXPECT_EQ(service->requests().size(), before);
        }
    }
}

TEST(RequestSigner, MatchesAnIndependentHmac) {
    // openssl dgst -sha256 -hmac unit-test-signing-secret over '1700000000000.{"a":1}'.
    EXPECT_EQ(signRequest("1700000000000", R"({"a":1})", kTestSecret),
              "33abc1d60230c54bca45665818ddd99a2d57361463af17f90a3b0e93c11d21d5");
}

}  // namespace
