#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// Turns reply bytes into the decoded body. An empty body is null, unless its content type says JSON. A body
// whose content type says JSON must parse; any other body is taken as JSON when it parses and as text
// otherwise. Nesting deeper than maxDepth, bytes that are not UTF-8 and a NUL byte never pass. The cost grows
// linearly with the size of the body, also for one object of very many keys.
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
