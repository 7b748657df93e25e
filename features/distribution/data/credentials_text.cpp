/*
 * Extracts a login from free text. A password label anywhere in the text decides whether there is
 * a result at all; then each line is tried against both labels, and what follows a label fills the
 * matching field.
 */
#include "features/distribution/data/credentials_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The word boundary keeps a label from matching inside a longer word; blanks before the colon are
// accepted, as in "Username :".
const QRegularExpression& userLabel() {
    static const QRegularExpression pattern(QStringLiteral("\\buser(?:name)?\\s*:"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& passLabel() {
    static const QRegularExpression pattern(QStringLiteral("\\bpass(?:word)?\\s*:"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The rest of the line after the label's first occurrence, trimmed; none without the label.
std::optional<QString> afterLabel(const QString& line, const QRegularExpression& label) {
    const QRegularExpressionMatch match = label.match(line);
    if (!match.hasMatch()) return std::nullopt;
    // Trimming also removes the carriage return that a CRLF line keeps after the split at the
    // newline.
    return line.mid(match.capturedEnd()).trimmed();
}

}  // namespace

std::optional<IssuedCredentials> credentialsInSuccessText(const QString& text) {
    // Only the password label is required; a text without a username label still gives a result.
    if (!passLabel().match(text).hasMatch()) return std::nullopt;
    IssuedCredentials credentials;
    credentials.name = QStringLiteral("Facility Admin");
    credentials.role = QStringLiteral("Director/Surgeon");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (std::optional<QString> user = afterLabel(line, userLabel())) credentials.username = std::move(*user);
        if (std::optional<QString> pass = afterLabel(line, passLabel())) credentials.password = std::move(*pass);
    }
    return credentials;
}
