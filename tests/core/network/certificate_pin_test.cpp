/*
 * Checks that a certificate which normal verification rejects is accepted when its digest equals
 * the configured pin, and refused with another pin or none. selfSigned() supplies one certificate
 * and key for the whole run, the fixture serves them from a TLS fake, and each test builds clients
 * with the pin it needs. Request counts on the server show that refused connections deliver no
 * request. The last test calls verifyServerCertificate() directly.
 */
#include "network_fixture.h"

#include "platform/services/certificate_pin.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {

// A self-signed certificate for 127.0.0.1, made once per run with the openssl tool.
struct SelfSigned {
    QSslCertificate certificate;
    QSslKey key;
};

// The function-local static runs openssl on the first call only, so the server and the pins refer
// to the same certificate. If openssl cannot start, fails or leaves no readable files, both
// members stay null, and callers must check for that.
const SelfSigned& selfSigned() {
    static const SelfSigned made = [] {
        SelfSigned out;
        // The directory and the key file in it are deleted when the lambda returns, so both files
        // are read into memory before that.
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2",
                                  "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return out;
        QFile cert(dir.filePath("cert.pem"));
        QFile key(dir.filePath("key.pem"));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return out;
        out.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        // The algorithm has to match the key type requested from openssl above, an EC key.
        out.key = QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem);
        return out;
    }();
    return made;
}

class CertificatePinTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // A skip in the set-up also keeps the test body from running, which would otherwise use
        // the unset tls pointer.
        if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
        ASSERT_FALSE(selfSigned().certificate.isNull()) << "openssl could not make a certificate";
        ASSERT_FALSE(selfSigned().key.isNull());
        tls = std::make_unique<FakeRestService>(selfSigned().certificate, selfSigned().key);
        tls->route("GET", "secure/", FakeResponse::json(200, {{"ok", true}}));
    }

    std::unique_ptr<FakeRestService> tls;
};

TEST_F(CertificatePinTest, RejectedCertificateIsAcceptedOnlyWhenItsDigestIsThePin) {
    const QString pin = certificateDigest(selfSigned().certificate);
    // 44 characters is the padded base64 length of a 32-byte digest: 11 groups of four.
    ASSERT_EQ(pin.size(), 44);

    auto pinned = makeClient(tls->origin(), pin);
    EXPECT_EQ(run(pinned->get("secure/")).statusCode, 200);

    QByteArray otherDigest = QByteArray::fromBase64(pin.toLatin1());
    // Flipping one bit gives a pin that is well formed and of the right length, so only the
    // comparison of the bytes can refuse it.
    otherDigest[0] = static_cast<char>(otherDigest[0] ^ 0x01);
    for (const QString& wrong : {QString::fromLatin1(otherDigest.toBase64()), QString()}) {
        auto mispinned = makeClient(tls->origin(), wrong);
        const ApiFailure failure = failureOf(mispinned->get("secure/"));
        EXPECT_EQ(failure.kind(), ErrorType::network);
        EXPECT_EQ(failure.message(), "Secure SSL connection failed.");
    }
    // The one request is the pinned client's; the two refused clients ended before sending theirs.
    EXPECT_EQ(tls->requestsTo("GET", "secure/").size(), 1u);
}

// The refresh and the re-send after it go through the same certificate rules as the first attempt.
TEST_F(CertificatePinTest, RefreshAndResendTrustThePinnedServer) {
    signIn("access-0", "refresh-0");
    // Only the refreshed token gets a 200, so receiving the body proves that the refresh and the
    // second attempt both took place.
    tls->route("GET", "me/", [](const RecordedRequest& request) {
        return request.header("Authorization") == "Bearer access-1" ? FakeResponse::json(200, {{"who", "me"}})
                                                                     : FakeResponse::json(401, {{"detail", "expired"}});
    });
    tls->route("POST", "token/refresh/", FakeResponse::json(200, {{"access", "access-1"}, {"refresh", "refresh-1"}}));

    auto pinned = makeClient(tls->origin(), certificateDigest(selfSigned().certificate));
    EXPECT_EQ(run(pinned->get("me/")).body, (nlohmann::ordered_json{{"who", "me"}}));
    EXPECT_EQ(tls->requestsTo("POST", "token/refresh/").size(), 1u);
    EXPECT_EQ(tls->requestsTo("GET", "me/").size(), 2u);
    EXPECT_EQ(storage->value("refresh_token"), "refresh-1");

    // Without the pin the server is refused before anything reaches it, the refresh token included.
    signIn("access-0", "refresh-0");
    auto unpinned = makeClient(tls->origin());
    EXPECT_EQ(failureOf(unpinned->get("me/")).message(), "Secure SSL connection failed.");
    // Still the two GETs and one POST made by the pinned client.
    EXPECT_EQ(tls->requests().size(), 3u);
    EXPECT_EQ(storage->value("refresh_token"), "refresh-0");
}

TEST(VerifyServerCertificate, ComparesTheDerDigest) {
    const QSslCertificate& certificate = selfSigned().certificate;
    if (certificate.isNull()) GTEST_SKIP() << "no certificate";
    const QString pin = certificateDigest(certificate);
    EXPECT_TRUE(verifyServerCertificate(certificate, "127.0.0.1", 443, pin));
    // Unpadded base64 names the same bytes.
    EXPECT_TRUE(verifyServerCertificate(certificate, "127.0.0.1", 443, QString(pin).remove('=')));
    EXPECT_FALSE(verifyServerCertificate(certificate, "127.0.0.1", 443, "AAAA"));
    // A null certificate is refused even with a pin that is right for another one.
    EXPECT_FALSE(verifyServerCertificate(QSslCertificate(), "127.0.0.1", 443, pin));
}

}  // namespace
