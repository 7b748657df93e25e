#include "core/network/auth_interceptor.h"

#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/network/request_signer.h"
#include "core/network/server_text.h"
#include "core/startup/app_version.h"
#include "core/storage/session_store.h"

#include <QUuid>

#include <algorithm>

namespace {

QByteArray newUuid() { return QUuid::createUuid().toByteArray(QUuid::WithoutBraces); }

bool presentAuthInterceptor(const std::optional<QString>& value) { return value.has_value() && !value->isEmpty(); }

// Printable ASCII only: a control character would end the header line and start another, and a byte above
// 0x7E has no agreed reading in a header.
bool fitsInHeader(const QString& value) {
    return std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// A stored value that may go into a header: present, not empty, and printable ASCII.
bool usable(const std::optional<QString>& value, const char* what) {
    if (!presentAuthInterceptor(value)) return false;
    if (fitsInHeader(*value)) return true;
    logWarning(QStringLiteral("The stored ") + QLatin1String(what) +
               QStringLiteral(" holds a character no header may carry; it is left out."));
    return false;
}

// A token the server issued is kept only when a later request can carry it: not blank, within the limit, and of
// characters a header may hold.
void checkIssuedToken(const QString& token, const char* which) {
    const auto fail = [&](const char* why) {
        throw std::runtime_error(std::string("the refresh reply's ") + which + " token " + why);
    };
    if (token.trimmed().isEmpty()) fail("is blank");
    if (token.size() > AuthInterceptor::longestToken) fail("is longer than a header may carry");
    if (!fitsInHeader(token)) fail("holds a character no header may carry");
}

// The user a refresh reply names beside its tokens ("user_id", or the id of "user" or "user_profile"), if any.
std::optional<QString> namedUser(const nlohmann::ordered_json& tokens) {
    if (auto id = jsonio::optText(tokens, "user_id")) return id;
    for (const char* key : {"user", "user_profile"}) {
        const nlohmann::ordered_json* user = jsonio::member(tokens, key);
        if (!user) continue;
        if (!user->is_object()) return jsonio::textOf(user);
        if (auto id = jsonio::optText(*user, "id")) return id;
    }
    return std::nullopt;
}

// Whether the keyring holds the given account now (its user, tenant and organisation).
QCoro::Task<bool> keyringHoldsAccount(RequestSession::Values own) {
    SessionStore& session = SessionStore::instance();
    const std::optional<QString> user = co_await session.readUserId();
    const std::optional<QString> tenant = co_await session.readTenantId();
    const std::optional<QString> org = co_await session.readOrgId();
    co_return user == own.userId && tenant == own.tenantId && org == own.orgId;
}

bool isNetworkTrouble(TransportErrorKind kind) {
    return kind == TransportErrorKind::ConnectionTimeout || kind == TransportErrorKind::SendTimeout ||
           kind == TransportErrorKind::ReceiveTimeout || kind == TransportErrorKind::ConnectionError;
}

}  // namespace

AuthInterceptor::AuthInterceptor(QUrl baseUrl, QString signingSecret, TransportOptions refreshOptions)
    : m_baseUrl(std::move(baseUrl)),
      m_signingSecret(signingSecret.toUtf8()),
      m_refreshClient(std::make_unique<HttpTransport>(std::move(refreshOptions))) {
    serverText::noteSecret(signingSecret);
}

AuthInterceptor::~AuthInterceptor() = default;

QCoro::Task<SentRequest> AuthInterceptor::onRequest(SentRequest request) {
    auto turn = co_await m_requests.acquire();

    SessionStore& session = SessionStore::instance();
    // A snapshot carries its own values; any other request reads the session's afresh (another process may have
    // rotated the token), and the client does not send it when the session ended meanwhile.
    RequestSession::Values values = request.session.values();
    if (!request.session.isSnapshot()) {
        values.accessToken = co_await session.readAccessToken();
        values.tenantId = co_await session.readTenantId();
        values.orgId = co_await session.readOrgId();
        values.clinicId = co_await session.readClinicId();
        // The user as this process knows it, without another keyring read: a 401 is answered only while the
        // keyring still holds that user.
        values.userId = session.memory().userId;
        request.session.prepared(values);
    }
    const std::optional<QString>& accessToken = values.accessToken;
    const std::optional<QString>& tenantId = values.tenantId;
    const std::optional<QString>& orgId = values.orgId;
    const std::optional<QString>& clinicId = values.clinicId;
    std::optional<QString> deviceId = co_await session.readDeviceId();
    if (!usable(deviceId, "device id")) {
        deviceId = QString::fromLatin1(newUuid());
        co_await session.saveDeviceId(deviceId);
    }

    const QByteArray correlationId = newUuid();
    const QByteArray timestamp = requestTimestamp();

    request.setHeader("X-Correlation-ID", correlationId);
    request.setHeader("X-App-Version", appVersionText().toUtf8());
    request.setHeader("X-Device-ID", deviceId->toUtf8());
    if (usable(accessToken, "access token")) {
        request.setHeader("Authorization", "Bearer " + accessToken->toUtf8());
        serverText::noteSecret(*accessToken);
    }
    if (usable(tenantId, "tenant id")) request.setHeader("X-Tenant-ID", tenantId->toUtf8());
    if (usable(orgId, "organisation id")) request.setHeader("X-Organization-ID", orgId->toUtf8());
    if (usable(clinicId, "clinic id")) request.setHeader("X-Clinic-ID", clinicId->toUtf8());

    if (request.method != "GET") {
        QByteArray payload;
        switch (request.body.kind()) {
            case ApiBody::Kind::None:
                break;
            case ApiBody::Kind::Multipart:
                request.setHeader("X-Is-Multipart", "true");
                break;
            case ApiBody::Kind::Json:
            case ApiBody::Kind::Text:
                // What goes on the wire is exactly what was signed.
                payload = request.body.encoded();
                request.payload = payload;
                request.setHeader("Content-Type", "application/json");
                break;
        }
        request.setHeader("X-Request-Signature", signRequest(timestamp, payload, m_signingSecret));
        request.setHeader("X-Timestamp", timestamp);
    }
    co_return request;
}

QCoro::Task<ApiReply> AuthInterceptor::onError(TransportError error) {
    auto turn = co_await m_failures.acquire();

    if (isNetworkTrouble(error.kind())) {
        logWarning(QStringLiteral("Network/Timeout detected on ") + error.request().path() +
                   QStringLiteral(". Session preserved."));
        throw error;
    }
    const std::optional<int> status = error.statusCode();
    if (status == 402) {
        logWarning(QStringLiteral("Payment required (402) on ") + error.request().path());
        throw error;
    }
    if (status != 401 || error.request().url.path().contains(QStringLiteral("token/refresh/"))) throw error;

    // Everything from here belongs to the request's own session: once it has ended, nothing of the session running
    // now (its refresh token, its bearer) may answer for it.
    const RequestSession owner = error.request().session;
    if (!owner.holds()) {
        logInfo(QStringLiteral("The session of ") + error.request().path() +
                QStringLiteral(" ended before its 401 came; it is handed on without a refresh."));
        error.setSessionRefresh(SessionRefresh::sessionEnded);
        throw error;
    }
    SessionStore& session = SessionStore::instance();
    std::optional<QString> refreshToken;
    std::optional<QString> sessionUser;
    // Whether the keyring holds the owner's account: only then is a renewed pair stored there, or a refusal taken
    // as the end of the session signed in (another process may have signed in another account under a snapshot).
    bool keyringIsOwners = true;
    if (owner.isSnapshot()) {
        const RequestSession::Values own = owner.values();
        keyringIsOwners = co_await keyringHoldsAccount(own);
        // The keyring's refresh token of the same account may be newer (another request rotated it).
        if (keyringIsOwners) refreshToken = co_await session.readRefreshToken();
        if (!presentAuthInterceptor(refreshToken)) refreshToken = own.refreshToken;
        sessionUser = own.userId;
    } else {
        (void)co_await session.readAccessToken();
        refreshToken = co_await session.readRefreshToken();
        sessionUser = co_await session.readUserId();
        // Another process signed another user in meanwhile: the keyring's refresh token is not this request's.
        const std::optional<QString> preparedFor = owner.userId();
        if (presentAuthInterceptor(preparedFor) && sessionUser != preparedFor) {
            logInfo(QStringLiteral("The keyring holds another user than the one ") + error.request().path() +
                    QStringLiteral(" was sent for; its 401 is handed on without a refresh."));
            error.setSessionRefresh(SessionRefresh::sessionEnded);
            throw error;
        }
    }
    if (!owner.holds()) {
        error.setSessionRefresh(SessionRefresh::sessionEnded);
        throw error;
    }
    if (!presentAuthInterceptor(refreshToken)) {
        error.setSessionRefresh(SessionRefresh::noRefreshToken);
        throw error;
    }
    serverText::noteSecret(*refreshToken);

    m_refreshing = true;
    std::optional<QString> newAccess;
    SessionRefresh outcome = SessionRefresh::failed;
    try {
        SentRequest refresh(owner);
        refresh.method = "POST";
        refresh.url = m_baseUrl.resolved(QUrl(QStringLiteral("token/refresh/")));
        refresh.relativePath = QStringLiteral("token/refresh/");
        refresh.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
        refresh.body = nlohmann::ordered_json{{"refresh", refreshToken->toStdString()}};
        refresh.payload = refresh.body.encoded();
        const ApiReply answer = co_await m_refreshClient->send(std::move(refresh));

        if (answer.statusCode == 200 && answer.hasBody()) {
            nlohmann::ordered_json tokens = answer.body;
            if (tokens.is_object() && tokens.contains("data") && !tokens["data"].is_null()) tokens = tokens["data"];
            if (!tokens.is_object() || !tokens.contains("access") || !tokens["access"].is_string())
                throw std::runtime_error("the refresh reply holds no access token");
            const QString access = QString::fromStdString(tokens["access"].get<std::string>());
            QString rotated = *refreshToken;
            if (tokens.contains("refresh") && !tokens["refresh"].is_null()) {
                if (!tokens["refresh"].is_string())
                    throw std::runtime_error("the refresh reply's refresh token is no text");
                rotated = QString::fromStdString(tokens["refresh"].get<std::string>());
            }
            // Refused before it is stored: such a token would be written into every later request's header, or
            // (blank, or too long for a server to take) fail every later request without a refresh ever again.
            checkIssuedToken(access, "access");
            checkIssuedToken(rotated, "refresh");
            serverText::noteSecret(access);
            serverText::noteSecret(rotated);
            const std::optional<QString> replyUser = namedUser(tokens);
            if (replyUser && sessionUser && !sessionUser->isEmpty() && *replyUser != *sessionUser)
                throw std::runtime_error("the refresh reply names another user than the session's");
            if (!owner.holds()) throw std::runtime_error("the session ended while its refresh ran");
            if (owner.isSnapshot()) {
                owner.renew(access, rotated);
                keyringIsOwners = co_await keyringHoldsAccount(owner.values());
            }
            if (keyringIsOwners) {
                std::exception_ptr unstored;
                try {
                    co_await session.saveTokens(access, rotated, owner.ticket());
                } catch (...) {
                    unstored = std::current_exception();
                }
                // The store holds the pair for the run; the request goes on with it.
                if (unstored) co_await reportError(unstored);
            }
            if (!owner.holds()) throw std::runtime_error("the session ended while its refresh ran");
            newAccess = access;
        }
    } catch (const TransportError& refusal) {
        const std::optional<int> refusedWith = refusal.statusCode();
        if (refusedWith && *refusedWith >= 400 && *refusedWith < 500 && *refusedWith != 408 && *refusedWith != 429)
            outcome = SessionRefresh::refused;
        // The server itself refused to renew the session: it ends here too. A transport fault or a 5xx says
        // nothing of the session.
        if ((refusedWith == 400 || refusedWith == 401 || refusedWith == 403) && keyringIsOwners)
            sessionGeneration::reportRefused(owner.ticket());
        logWarning(QStringLiteral("Token refresh failed for ") + error.request().path() +
                       QStringLiteral("; passing the 401 on."),
                   std::current_exception());
    } catch (...) {
        logWarning(QStringLiteral("Token refresh failed for ") + error.request().path() +
                       QStringLiteral("; passing the 401 on."),
                   std::current_exception());
    }
    if (!newAccess) {
        m_refreshing = false;
        error.setSessionRefresh(outcome);
        throw error;
    }

    // The session was renewed: from here the re-sent request's own outcome is the caller's, a failure included
    // (a 503 stays a 503, a 400 keeps its message), never the first 401.
    SentRequest again = error.request();
    again.setHeader("Authorization", "Bearer " + newAccess->toUtf8());
    std::exception_ptr resendFailure;
    std::optional<ApiReply> resent;
    try {
        resent = co_await m_refreshClient->send(std::move(again));
    } catch (...) {
        resendFailure = std::current_exception();
    }
    m_refreshing = false;
    if (resendFailure) std::rethrow_exception(resendFailure);
    co_return std::move(*resent);
}
