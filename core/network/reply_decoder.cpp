#include "core/network/reply_decoder.h"

#include <QStringDecoder>

namespace replyDecoder {

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded view converts lazily: only the conversion to text runs the decoder.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<nlohmann::ordered_json> parseJson(const QByteArray& bytes, QString* problem) {
    if (nestingDepth(bytes) > maxDepth) {
        *problem = QStringLiteral("The reply body is nested too deeply.");
        return std::nullopt;
    }
    auto parsed = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded()) {
        *problem = QStringLiteral("The reply body is not valid JSON.");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

int nestingDepth(const QByteArray& bytes) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

DecodedBody decode(const QByteArray& bytes, const QByteArray& contentType) {
    DecodedBody out;
    if (bytes.isEmpty()) return out;
    QString problem;
    if (!isUtf8(bytes)) {
        out.problem = QStringLiteral("The reply body is not UTF-8 text.");
        return out;
    }
    if (auto parsed = parseJson(bytes, &problem)) {
        out.value = std::move(*parsed);
        return out;
    }
    if (isJsonContentType(contentType)) {
        out.problem = problem;
        return out;
    }
    out.value = bytes.toStdString();
    return out;
}

nlohmann::ordered_json decodeLenient(const QByteArray& bytes, const QByteArray& contentType) {
    DecodedBody decoded = decode(bytes, contentType);
    if (decoded.problem.isEmpty()) return std::move(decoded.value);
    // Invalid bytes become U+FFFD, so the text is valid UTF-8 wherever it goes.
    return QString::fromUtf8(bytes).toStdString();
}

}  // namespace replyDecoder
