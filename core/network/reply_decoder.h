#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// Turns reply bytes into the decoded body. An empty body is null. A body whose content type says JSON must
// parse; any other body is taken as JSON when it parses and as text otherwise. Nesting deeper than
// maxDepth and bytes that are not UTF-8 never parse.
struct DecodedBody {
    nlohmann::ordered_json value;
    // Why the body could not be read where JSON or UTF-8 text was expected; empty when it could. The text
    // never quotes the body.
    QString problem;
};

namespace replyDecoder {
constexpr int maxDepth = 256;

DecodedBody decode(const QByteArray& bytes, const QByteArray& contentType);
// The same, but a body that cannot be read becomes its lossy text instead of a problem: for refused replies,
// whose body is only shown.
nlohmann::ordered_json decodeLenient(const QByteArray& bytes, const QByteArray& contentType);

bool isJsonContentType(const QByteArray& contentType);
int nestingDepth(const QByteArray& bytes);
}  // namespace replyDecoder
