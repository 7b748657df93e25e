/*
 * Removes credentials from text in two passes: first by exact value, then by shape. noteSecret
 * feeds a bounded list shared by the whole process, and withoutSecrets combines it with the access
 * token in memory before applying the patterns, which also catch credentials that were not noted.
 */
#include "core/network/server_text.h"

#include "core/storage/session_store.h"

#include <QRegularExpression>

#include <algorithm>
#include <deque>

namespace {

constexpr qsizetype kShortestSecret = 8;
constexpr std::size_t kSecretsKept = 48;

std::deque<QString>& notedSecrets() {
    static std::deque<QString> secrets;
    return secrets;
}

void strikeSecret(QString& text, const QString& secret) {
    if (secret.size() < kShortestSecret) return;
    text.replace(secret, serverText::struck);
}

}  // namespace

void serverText::noteSecret(const QString& secret) {
    if (secret.trimmed().size() < kShortestSecret) return;
    std::deque<QString>& secrets = notedSecrets();
    // Noting a known secret again moves it to the newest end, so it is not stored twice and is
    // dropped later; the 49th distinct secret pushes out the oldest.
    const auto known = std::find(secrets.begin(), secrets.end(), secret);
    if (known != secrets.end()) secrets.erase(known);
    secrets.push_back(secret);
    while (secrets.size() > kSecretsKept) secrets.pop_front();
}

QString serverText::withoutSecrets(QString text) {
    if (text.isEmpty()) return text;
    // The longest first: a secret that holds another is struck whole.
    std::vector<QString> secrets(notedSecrets().begin(), notedSecrets().end());
    if (const auto& access = SessionStore::instance().memory().accessToken) secrets.push_back(*access);
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets) strikeSecret(text, secret);

    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"',;<>]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The guards on both sides demand exactly 64 digits, so a run of 65 is left alone.
    static const QRegularExpression signature(QStringLiteral("(?<![0-9A-Fa-f])[0-9A-Fa-f]{64}(?![0-9A-Fa-f])"));
    static const QRegularExpression webToken(QStringLiteral("eyJ[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]*"));
    // The captured prefix is put back, so the text still shows that a bearer credential stood
    // there.
    text.replace(bearer, QStringLiteral("\\1") + struck);
    text.replace(signature, struck);
    text.replace(webToken, struck);
    return text;
}
