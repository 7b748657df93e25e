// The reply decoder on any body under any of the content types a server sends. A body it reads as JSON must
// be the document nlohmann's own parser builds (the wide-object index changes the cost, never the result); a
// body it keeps as text is the bytes unchanged; the lenient form is always valid UTF-8.
#include "core/network/reply_decoder.h"
#include "tests/fuzz/fuzz_support.h"

#include <QStringDecoder>

namespace {

const QByteArray kContentTypes[] = {"application/json", "text/plain", "", "application/problem+json; charset=utf-8",
                                    "text/html"};

bool validUtf8(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return !decoder.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray& type = kContentTypes[data[0] % std::size(kContentTypes)];
    const QByteArray body = fuzzBytes(data + 1, size - 1);

    const DecodedBody decoded = replyDecoder::decode(body, type);
    if (decoded.problem.isEmpty() && !body.isEmpty()) {
        const auto reference = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
        // A document nested deeper than the decoder reads is no document to it: text under a type that is not JSON.
        const bool tooDeep = replyDecoder::nestingDepth(body) > replyDecoder::maxDepth;
        if (!reference.is_discarded() && !tooDeep) {
            FUZZ_CHECK(decoded.value == reference);
            FUZZ_CHECK(decoded.value.dump() == reference.dump());
        } else {
            FUZZ_CHECK(!replyDecoder::isJsonContentType(type));
            FUZZ_CHECK(decoded.value.is_string());
            FUZZ_CHECK(decoded.value.get_ref<const std::string&>() == body.toStdString());
        }
    }
    if (!decoded.problem.isEmpty()) FUZZ_CHECK(decoded.value.is_null());

    const auto lenient = replyDecoder::decodeLenient(body, type);
    FUZZ_CHECK(validUtf8(lenient.dump()));
    (void)replyDecoder::nestingDepth(body);
    return 0;
}
