#include "features/distribution/data/credentials_text.h"

#include <QRegularExpression>

namespace {

QString valueAfter(const QString& text, const QString& labels) {
    const QRegularExpression pattern(QStringLiteral("(?:%1)\\s*:\\s*([^\\s,;|]+)").arg(labels),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

std::optional<IssuedCredentials> credentialsInSuccessText(const QString& text) {
    if (!text.contains(QStringLiteral("Pass:"))) return std::nullopt;
    IssuedCredentials credentials;
    credentials.password = valueAfter(text, QStringLiteral("Pass(?:word)?"));
    credentials.username = valueAfter(text, QStringLiteral("User(?:name)?|Login"));
    credentials.name = valueAfter(text, QStringLiteral("Name"));
    return credentials;
}
