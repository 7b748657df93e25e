// The id of a request path, in both forms and as a record number. An id that is taken stays one segment of the
// path the client builds, after the URL parser and the dot-segment removal of the network stack, and the server
// reads it back as the id; any other is refused with the failure the screen shows.
#include "core/network/api_failure.h"
#include "core/network/path_segment.h"
#include "tests/fuzz/fuzz_support.h"

#include <QUrl>

#include <cstring>

namespace {

const QString kPrefix = QStringLiteral("/api/marketing/leads/");
const QString kSuffix = QStringLiteral("/convert_to_node/");

void check(const QString& id, const std::function<QString()>& segment) {
    QString taken;
    try {
        taken = segment();
    } catch (const ApiFailure& refused) {
        FUZZ_CHECK(refused.kind() == ErrorType::validation);
        return;
    }
    // As ApiClient::resolve builds it, and as the request line carries it.
    const QUrl url(QStringLiteral("https://api.trellon.test") + kPrefix + taken + kSuffix);
    FUZZ_CHECK(url.isValid());
    const QString sent = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
    FUZZ_CHECK(sent.startsWith(kPrefix) && sent.endsWith(kSuffix));
    const QString middle = sent.mid(kPrefix.size(), sent.size() - kPrefix.size() - kSuffix.size());
    FUZZ_CHECK(!middle.isEmpty() && !middle.contains(u'/'));
    FUZZ_CHECK(QUrl::fromPercentEncoding(middle.toLatin1()) == id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString id = QString::fromUtf8(fuzzBytes(data, size));
    check(id, [&] { return requestPathSegment(id); });
    check(id, [&] { return requestPathSegment(id, PathIdForm::number); });
    if (size >= sizeof(qint64)) {
        qint64 number = 0;
        std::memcpy(&number, data, sizeof number);
        check(QString::number(number), [&] { return requestPathSegment(number); });
    }
    return 0;
}
