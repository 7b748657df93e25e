/*
 * Answers the app's requests from accounts and tokens held in memory. A request enters through
 * handle, which checks the signature of writes, and goes on to dispatch, which takes the first
 * matching route, fills in the path parameters and calls the handler. Handlers turn a bearer token
 * into an account with requireAccount and shape their replies with envelope or failure. Tokens
 * refer to accounts by id, so each use of a token looks the account up again.
 */
#include "tools/dev-backend/dev_backend.h"

#include "core/network/request_signer.h"
#include "tests/support/multipart_parts.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrl>

using nlohmann::ordered_json;

namespace {

// Five minutes either way: isSignatureValid compares the absolute difference, so a sender's clock
// may run ahead as far as it may lag.
constexpr qint64 kSignatureWindowMs = 5 * 60 * 1000;

// Keeps an unset value apart from an empty one: the first becomes JSON null, the second an empty
// string.
ordered_json textOrNull(const std::optional<QString>& value) {
    return value ? ordered_json(value->toStdString()) : ordered_json(nullptr);
}

// Compares without stopping at the first difference, so the time taken tells nothing about the secret.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    // The loop below indexes b by the size of a, so the sizes must agree first.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString digitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit()) digits.append(c);
    return digits;
}

}  // namespace

// Unset optional fields appear as null instead of being left out, so the set of keys is the same
// for every account.
ordered_json DevAccount::profile() const {
    ordered_json json = {
        {"id", id},
        {"username", username.toStdString()},
        {"email", email.toStdString()},
        {"role", role.toStdString()},
        {"first_name", firstName.toStdString()},
        {"last_name", lastName.toStdString()},
        {"full_name", fullName().toStdString()},
        {"phone_code", phoneCode.toStdString()},
        {"phone_number", phone.toStdString()},
        {"city", textOrNull(city)},
        {"country", "Yemen"},
        {"clinic_id", textOrNull(clinicId)},
        {"clinic_name", textOrNull(clinicName)},
        {"partner_organization_id", textOrNull(partnerOrganizationId)},
        {"partner_name", textOrNull(partnerName)},
        {"doctor_specialty", textOrNull(doctorSpecialty)},
        {"doctor_fee", doctorFee ? ordered_json(*doctorFee) : ordered_json(nullptr)},
        {"doctor_bio", textOrNull(doctorBio)},
        {"clinic_address", textOrNull(clinicAddress)},
        {"clinic_primary_color", textOrNull(clinicPrimaryColor)},
    };
    for (const char* key : {"profile_picture", "doctor_stamp", "clinic_logo", "partner_logo"}) {
        const auto it = pictures.find(key);
        // The stored path has no "/api/" because the picture route compares it with request.path;
        // the prefix is added only in what the client reads.
        json[key] = it == pictures.end() ? ordered_json(nullptr) : ordered_json("/api/" + it->second.path.toStdString());
    }
    return json;
}

// Only the wanted name is put in lower case here, so the keys of headers must already be lower
// case to be found.
QByteArray DevRequest::header(const QByteArray& name) const {
    const auto it = headers.find(name.toLower());
    return it == headers.end() ? QByteArray() : it->second;
}

QString DevRequest::param(const QString& name) const {
    const auto it = params.find(name);
    return it == params.end() ? QString() : it->second;
}

// Does not throw on bad input: an empty body gives null and malformed JSON gives nlohmann's
// discarded value. Callers must check the type before reading members.
ordered_json DevRequest::json() const {
    if (body.isEmpty()) return nullptr;
    return ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

// A part counts as a field when it has a name and no file name. When a name occurs twice, the
// later part wins.
std::map<QString, QString> DevRequest::formFields() const {
    std::map<QString, QString> fields;
    for (const MultipartPart& part : multipartParts(header("content-type"), body)) {
        if (!part.name.isEmpty() && part.fileName.isEmpty()) fields[part.name] = QString::fromUtf8(part.value);
    }
    return fields;
}

std::map<QString, DevRequest::FormFile> DevRequest::formFiles() const {
    std::map<QString, FormFile> files;
    for (const MultipartPart& part : multipartParts(header("content-type"), body)) {
        if (!part.name.isEmpty() && !part.fileName.isEmpty()) files[part.name] = {part.fileName, part.value};
    }
    return files;
}

DevReply DevReply::json(int status, const ordered_json& body) {
    DevReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

DevReply DevReply::text(int status, QByteArray body) {
    DevReply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = std::move(body);
    return reply;
}

DevBackend::DevBackend(DevBackendSettings settings) : m_settings(std::move(settings)) {}

DevBackend::~DevBackend() = default;

// The pattern is split once, and empty parts are dropped as in match, so leading, trailing and
// doubled slashes make no difference. The method is stored in upper case and compared exactly, so
// requests must carry it in upper case too.
void DevBackend::route(QByteArray method, QString path, Handler handler) {
    m_routes.push_back({method.toUpper(), path.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
}

// Returns the parameters on a match, an empty map when the pattern has none, and nullopt
// otherwise. A segment starting with a colon takes exactly one segment of any text:
// media/profiles/:account/:upload/:name with media/profiles/3/1/logo.png gives account = 3, upload
// = 1 and name = logo.png.
std::optional<std::map<QString, QString>> DevBackend::match(const Route& route, const QString& path) {
    // The path comes percent-encoded: it is split first, then each segment is decoded.
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() != route.segments.size()) return std::nullopt;
    std::map<QString, QString> params;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& pattern = route.segments[i];
        // Decoding this late keeps an encoded slash inside its segment: a%2Fb is one segment and
        // becomes a/b.
        const QString segment = QUrl::fromPercentEncoding(segments[i].toUtf8());
        if (pattern.startsWith(QLatin1Char(':'))) {
            params[pattern.mid(1)] = segment;
        } else if (pattern != segment) {
            return std::nullopt;
        }
    }
    return params;
}

bool DevBackend::hasRoute(const QByteArray& method, const QString& path) const {
    for (const Route& route : m_routes)
        if (route.method == method && match(route, path)) return true;
    return false;
}

namespace {

// The token refresh comes from the app's own bare client, which signs nothing: the refresh token it carries is its
// proof. Every other write is signed.
bool takenUnsigned(const DevRequest& request) {
    // Compared as a whole text, trailing slash included, although match ignores that slash:
    // "token/refresh" without it needs a signature.
    return request.method == "POST" && request.path == QLatin1String("token/refresh/");
}

}  // namespace

// The signature is checked here and not in dispatch, so a caller that goes straight to dispatch
// skips the check.
DevReply DevBackend::handle(DevRequest request) const {
    if (request.method != "GET" && !takenUnsigned(request) && !isSignatureValid(request))
        return failure(403, QStringLiteral("Invalid or missing request signature."));
    return dispatch(std::move(request));
}

DevReply DevBackend::dispatch(DevRequest request) const {
    // Routes are tried in the order they were registered, so a fixed path must be registered
    // before a pattern with a parameter that would also cover it.
    for (const Route& route : m_routes) {
        if (route.method != request.method) continue;
        auto params = match(route, request.path);
        if (!params) continue;
        request.params = std::move(*params);
        return route.handler(request);
    }
    return failure(404, QStringLiteral("Not found: ") + QString::fromLatin1(request.method) + QLatin1Char(' ') +
                            request.path);
}

// Both headers must be there and the timestamp must be a number inside the window. The signature
// is computed over the timestamp's text as received, so the sender must sign exactly what it puts
// in the header.
bool DevBackend::isSignatureValid(const DevRequest& request) const {
    const QByteArray timestamp = request.header("x-timestamp");
    const QByteArray signature = request.header("x-request-signature");
    if (timestamp.isEmpty() || signature.isEmpty()) return false;
    bool ok = false;
    const qint64 sentAt = timestamp.toLongLong(&ok);
    if (!ok || qAbs(QDateTime::currentMSecsSinceEpoch() - sentAt) > kSignatureWindowMs) return false;
    // A multipart body is signed as empty: its parts are not part of the signature.
    const QByteArray payload = request.header("x-is-multipart") == "true" ? QByteArray() : request.body;
    return sameBytes(signRequest(timestamp, payload, m_settings.signingSecret.toUtf8()), signature.toLower());
}

// Replaces whatever id the caller set with the next in sequence. The returned reference is the
// stored account, for filling in fields that depend on the id.
DevAccount& DevBackend::addAccount(DevAccount account) {
    account.id = m_nextId++;
    m_accounts.push_back(std::move(account));
    return m_accounts.back();
}

// Looks by username, e-mail or phone, ignoring case in the first two, and returns the first
// account that fits, in the order they were added.
DevAccount* DevBackend::findAccount(const QString& identifier) {
    const QString wanted = identifier.trimmed();
    if (wanted.isEmpty()) return nullptr;
    const QString wantedDigits = digitsOnly(wanted);
    for (DevAccount& account : m_accounts) {
        if (account.username.compare(wanted, Qt::CaseInsensitive) == 0) return &account;
        if (!account.email.isEmpty() && account.email.compare(wanted, Qt::CaseInsensitive) == 0) return &account;
        // Only digits with at most a leading plus count as a phone. "+967770000001" has 13
        // characters and 12 digits, so it is compared and fits code +967 with phone 770000001;
        // "770 000 001" has 11 characters and 9 digits and is skipped.
        if (!wantedDigits.isEmpty() && wantedDigits.size() == wanted.size() - (wanted.startsWith('+') ? 1 : 0)) {
            const QString phone = digitsOnly(account.phone);
            if (wantedDigits == phone || wantedDigits == digitsOnly(account.phoneCode) + phone) return &account;
        }
    }
    return nullptr;
}

DevAccount* DevBackend::findAccount(qint64 id) {
    for (DevAccount& account : m_accounts)
        if (account.id == id) return &account;
    return nullptr;
}

bool DevBackend::isPasswordValid(const DevAccount& account, const QString& password) const {
    if (account.password.isEmpty()) return false;
    // Hashing makes both sides 32 bytes long, so sameBytes does not return early when the
    // passwords differ in length.
    return sameBytes(QCryptographicHash::hash(account.password.toUtf8(), QCryptographicHash::Sha256),
                     QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256));
}

QString DevBackend::newToken() const {
    QByteArray bytes(32, Qt::Uninitialized);
    // Filled as eight 32-bit words, hence the size divided by 4; the 32 bytes become 43 Base64url
    // characters without padding.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Earlier pairs of the account stay valid, so several sessions can run side by side. Only the
// access token gets an expiry time.
DevBackend::TokenPair DevBackend::issueTokens(const DevAccount& account) {
    TokenPair pair{newToken(), newToken()};
    m_accessTokens[pair.access] = {account.id,
                                   QDateTime::currentDateTimeUtc().addSecs(m_settings.accessTokenLifetimeSeconds)};
    m_refreshTokens[pair.refresh] = account.id;
    return pair;
}

std::optional<DevBackend::TokenPair> DevBackend::refreshTokens(const QString& refreshToken) {
    const auto it = m_refreshTokens.find(refreshToken);
    if (it == m_refreshTokens.end()) return std::nullopt;
    const DevAccount* account = findAccount(it->second);
    if (!account) return std::nullopt;
    // Removed only once the account is found, and before the new pair is stored, so the old token
    // cannot be used again.
    m_refreshTokens.erase(it);
    return issueTokens(*account);
}

// Returns null for a missing "Bearer " prefix, an unknown or expired token, and an account that no
// longer exists; the profile handlers answer all of these with unauthorized().
DevAccount* DevBackend::requireAccount(const DevRequest& request) {
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer ")) return nullptr;
    const auto it = m_accessTokens.find(QString::fromLatin1(authorization.mid(7)));
    if (it == m_accessTokens.end()) return nullptr;
    // Expired tokens are removed here, when someone presents them.
    if (it->second.expires < QDateTime::currentDateTimeUtc()) {
        m_accessTokens.erase(it);
        return nullptr;
    }
    return findAccount(it->second.accountId);
}

ordered_json DevBackend::envelope(ordered_json data, const QString& message) {
    return {{"status", "success"}, {"message", message.toStdString()}, {"data", std::move(data)}};
}

DevReply DevBackend::failure(int status, const QString& message) {
    // data is sent as null so that a failure has the same three keys as a success envelope.
    return DevReply::json(status, {{"status", "error"}, {"message", message.toStdString()}, {"data", nullptr}});
}

DevReply DevBackend::unauthorized() {
    return failure(401, QStringLiteral("Authentication credentials were not provided or have expired."));
}
