/*
 * Turns whatever a request threw into one ApiFailure: a kind that callers can branch on and a text
 * for the user. mapApiFailure sorts by the error's type; a TransportError goes on to
 * mapTransportError and, when the server refused the request, to mapBadResponse. The ApiFailure
 * constructor passes each text through cutServerText, so the mappers can join server words freely.
 * shownFailureText later recognises a text by the prefixes put on here, so a prefix must change in
 * both places.
 */
#include "core/network/api_failure.h"

#include "core/async/timeout_error.h"
#include "core/l10n/bilingual.h"
#include "core/network/server_text.h"
#include "core/storage/secure_storage.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {

// The name of the HTTP client in the first line of an unknown transport failure.
const QString clientName = QStringLiteral("ApiClient");
// The fixed beginnings of the failure texts that go on with words of the server or of an error.
const QString kRuntimeErrorPrefix = QStringLiteral("Unexpected Runtime Error: ");
// Must match the prefix mapBadResponse builds, such as "[HTTP 500] ". It is anchored at the start,
// so a 404 text, which opens with "Endpoint Not Found:", does not match.
const QRegularExpression kStatusPrefix(QStringLiteral("^\\[HTTP \\d+\\] "));

// A user name or password inside the URL is dropped before the URL enters a message.
QString urlText(const SentRequest& request) { return request.url.toString(QUrl::RemoveUserInfo); }

QString jsonText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // The replace handler turns invalid UTF-8 into replacement characters; the default one would
    // throw while the failure is being described.
    return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString textOf(const std::exception& error) {
    // The plain message is used because what() of an ApiFailure also carries the "ErrorType.…: "
    // label.
    if (const auto* failure = dynamic_cast<const ApiFailure*>(&error)) return failure->message();
    if (dynamic_cast<const TransportError*>(&error) || dynamic_cast<const nlohmann::json::exception*>(&error))
        return QString::fromUtf8(error.what());
    if (dynamic_cast<const TimeoutError*>(&error)) return QStringLiteral("TimeoutException: ") + error.what();
    if (dynamic_cast<const SocketError*>(&error)) return QStringLiteral("SocketException: ") + error.what();
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? QStringLiteral("Exception") : QStringLiteral("Exception: ") + text;
}

}  // namespace

QString cutServerText(QString text) {
    // Secrets go before the cut, so one lying across the limit is still seen whole.
    text = serverText::withoutSecrets(std::move(text));
    constexpr qsizetype kMaxLength = 2000;
    if (text.size() <= kMaxLength) return text;
    qsizetype end = kMaxLength;
    // Never splits a surrogate pair: when the 2000th unit is the first half of one, the text ends
    // after 1999 units.
    if (text.at(end - 1).isHighSurrogate()) --end;
    text.truncate(end);
    return text;
}

QString errorTypeText(ErrorType type) {
    // Indexed by the enumerator's value, so the names must stay in the order of ErrorType, and a
    // new kind needs its name here.
    static const char* const names[] = {"server",    "unknown",    "offline",      "timeout",   "network",
                                        "cancelled", "validation", "unauthorized", "forbidden", "notFound"};
    return QStringLiteral("ErrorType.") + QLatin1String(names[static_cast<int>(type)]);
}

ApiFailure::ApiFailure(ErrorType kind, QString message, std::optional<int> statusCode, std::exception_ptr cause)
    : m_kind(kind), m_message(cutServerText(std::move(message))), m_statusCode(statusCode), m_cause(std::move(cause)) {
    // Built from m_message, not from the argument, so what() carries the stripped and shortened
    // text too.
    m_what = (errorTypeText(m_kind) + QStringLiteral(": ") + m_message).toStdString();
}

// Isolates only the words that came from the server or an error, leaving the prefix outside. For
// "[HTTP 400] Bad name" own is 11, so just "Bad name" is isolated; a text with neither prefix
// comes back unchanged.
QString shownFailureText(const QString& message) {
    qsizetype own = 0;
    if (message.startsWith(kRuntimeErrorPrefix)) {
        own = kRuntimeErrorPrefix.size();
    } else if (const auto status = kStatusPrefix.match(message); status.hasMatch()) {
        own = status.capturedEnd();
    } else {
        return message;
    }
    return message.left(own) + isolate(message.mid(own));
}

namespace {

QString wholeErrorText(std::exception_ptr error) {
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!error) return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return textOf(e);
    } catch (const QString& text) {
        return text;
    } catch (const std::string& text) {
        return QString::fromStdString(text);
    } catch (const char* text) {
        return QString::fromUtf8(text);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace

QString errorText(std::exception_ptr error) { return cutServerText(wholeErrorText(error)); }

ApiFailure mapBadResponse(const TransportError& error) {
    // Without a reply the status is 0, which ends in the default case as a server failure.
    const int status = error.response() ? error.response()->statusCode : 0;
    const nlohmann::ordered_json body = error.response() ? error.response()->body : nlohmann::ordered_json();

    QString detail;
    if (body.is_object()) {
        // The first key that is present and not null wins, even with an empty text. So {"message":
        // "", "error": "x"} leaves detail empty and the raw body is shown below, not "x".
        for (const char* key : {"message", "error", "detail"}) {
            const auto it = body.find(key);
            if (it != body.end() && !it->is_null()) {
                detail = jsonText(*it);
                break;
            }
        }
    }
    if (detail.isEmpty()) {
        // An empty string counts as no body, while an empty object is shown as "{}".
        const bool noBody = body.is_null() || (body.is_string() && body.get<std::string>().empty());
        detail = QStringLiteral("Raw Server Response:\n") +
                 (noBody ? QStringLiteral("Empty Response Body") : jsonText(body));
    }
    const QString prefix = QStringLiteral("[HTTP ") + QString::number(status) + QStringLiteral("] ");

    switch (status) {
        case 400:
            return ApiFailure(ErrorType::validation, prefix + detail, status);
        case 401:
            return ApiFailure(ErrorType::unauthorized, prefix + detail, status);
        case 403:
            return ApiFailure(ErrorType::forbidden, prefix + detail, status);
        case 404:
            // A 404 names the requested URL and leaves the server's detail out.
            return ApiFailure(ErrorType::notFound,
                              QStringLiteral("Endpoint Not Found:\n") + prefix + urlText(error.request()), status);
        default:
            return ApiFailure(ErrorType::server, prefix + detail, status);
    }
}

ApiFailure mapTransportError(const TransportError& error) {
    switch (error.kind()) {
        case TransportErrorKind::ConnectionTimeout:
        case TransportErrorKind::SendTimeout:
        case TransportErrorKind::ReceiveTimeout:
            return ApiFailure(
                ErrorType::timeout,
                QStringLiteral("Timeout: The server took too long to respond. URL: ") + urlText(error.request()));
        case TransportErrorKind::BadCertificate:
            return ApiFailure(ErrorType::network, QStringLiteral("Secure SSL connection failed."));
        case TransportErrorKind::BadResponse:
            return mapBadResponse(error);
        case TransportErrorKind::Cancelled:
            return ApiFailure(ErrorType::cancelled, QStringLiteral("Request cancelled."));
        case TransportErrorKind::ConnectionError:
            return ApiFailure(
                ErrorType::offline,
                QStringLiteral("Connection Refused: Cannot reach backend server. URL: ") + urlText(error.request()));
        case TransportErrorKind::Unknown:
            break;
    }
    // Only the transport's own texts and the URL: never the request's headers or body.
    const QString message = clientName + QStringLiteral(" Unknown Error: ") + error.message() +
                            QStringLiteral("\nOrigin: ") + error.underlying() + QStringLiteral("\nURL: ") +
                            urlText(error.request());
    // The cause is a copy of the transport error, so it stays valid after the caller's catch block
    // ends.
    return ApiFailure(ErrorType::unknown, message, std::nullopt, std::make_exception_ptr(error));
}

ApiFailure mapApiFailure(const std::exception& error) {
    // An error that is already mapped passes through as it is, so mapping twice adds no second
    // prefix.
    if (const auto* failure = dynamic_cast<const ApiFailure*>(&error)) return *failure;
    if (const auto* transport = dynamic_cast<const TransportError*>(&error)) return mapTransportError(*transport);
    if (dynamic_cast<const SocketError*>(&error))
        return ApiFailure(ErrorType::offline, QStringLiteral("No internet connection."));
    if (dynamic_cast<const TimeoutError*>(&error))
        return ApiFailure(ErrorType::timeout, QStringLiteral("The request timed out."));
    // Its text is written for the user already.
    if (dynamic_cast<const KeyringNoAnswer*>(&error))
        return ApiFailure(ErrorType::unknown, QString::fromUtf8(error.what()));
    // Only a base reference is at hand here, and copying it would slice off the real type; a
    // runtime_error with the same text is kept as the cause.
    return ApiFailure(ErrorType::unknown, kRuntimeErrorPrefix + textOf(error),
                      std::nullopt, std::make_exception_ptr(std::runtime_error(error.what())));
}

// Prefer this overload when an exception_ptr is at hand: for an unrecognised error it keeps the
// original as the cause, and it also takes thrown values that are not std::exception.
ApiFailure mapApiFailure(std::exception_ptr error) {
    try {
        if (!error) return ApiFailure(ErrorType::unknown, QStringLiteral("Unexpected Runtime Error: null"));
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // Lists the types the reference overload maps specially. A type added there must be
            // added here too, or it falls through to the unknown failure below.
            if (dynamic_cast<const ApiFailure*>(&e) || dynamic_cast<const TransportError*>(&e) ||
                dynamic_cast<const SocketError*>(&e) || dynamic_cast<const TimeoutError*>(&e) ||
                dynamic_cast<const KeyringNoAnswer*>(&e))
                return mapApiFailure(e);
        } catch (...) {
        }
        // errorText has already cut the words, and the constructor cuts the joined text again, so
        // the limit of 2000 includes the prefix.
        return ApiFailure(ErrorType::unknown, kRuntimeErrorPrefix + errorText(error),
                          std::nullopt, error);
    } catch (...) {
        // Mapping never fails: even a failure to build the message gives a plain unknown failure.
        return ApiFailure(ErrorType::unknown, QStringLiteral("Unexpected Runtime Error"));
    }
}
