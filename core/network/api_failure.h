#pragma once

#include "core/network/transport_error.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

// What went wrong, as controllers and screens see it.
enum class ErrorType {
    server,
    unknown,
    offline,
    timeout,
    network,
    cancelled,
    validation,
    unauthorized,
    forbidden,
    notFound
};

// "ErrorType.server", "ErrorType.notFound", ...
QString errorTypeText(ErrorType type);

// The failure value of the data layer: repositories throw it, controllers show its message. Its message is cut
// as every server text is (cutServerText), so no failure can carry more to a screen, whoever built it, and it
// holds no direction marks: shownFailureText adds them when and in the language it is shown.
class ApiFailure : public std::exception {
  public:
    ApiFailure(ErrorType kind, QString message, std::optional<int> statusCode = std::nullopt,
               std::exception_ptr cause = nullptr);

    ErrorType kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    std::optional<int> statusCode() const { return m_statusCode; }
    std::exception_ptr cause() const { return m_cause; }

    const char* what() const noexcept override { return m_what.c_str(); }

  private:
    ErrorType m_kind;
    QString m_message;
    std::optional<int> m_statusCode;
    std::exception_ptr m_cause;
    std::string m_what;
};

// A failure of the operating system's network layer outside the HTTP client.
class SocketError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one failure for any error. An ApiFailure comes back unchanged; a TransportError is mapped by its kind; a
// SocketError is offline, a TimeoutError (core/async) is timeout; anything else is unknown with
// "Unexpected Runtime Error: " and the error's text form.
ApiFailure mapApiFailure(std::exception_ptr error);
ApiFailure mapApiFailure(const std::exception& error);
ApiFailure mapTransportError(const TransportError& error);
ApiFailure mapBadResponse(const TransportError& error);

// A text written by a server, as it may be logged, stored or shown: every secret the app holds struck out
// (serverText::withoutSecrets) and cut to the 2,000 characters a message may carry (never inside a surrogate
// pair), so that a reply of megabytes does not become a message of megabytes, wherever its text is read.
QString cutServerText(QString text);

// A failure's message as a screen shows it in the language in force. In Arabic the words of the server or of
// the error after the mapping's fixed beginning ("[HTTP 400] ", "Unexpected Runtime Error: ") keep their own
// reading order (isolate()); any other text, and every text in English, comes back as it is.
QString shownFailureText(const QString& message);

// The text form of an error: for a refusal thrown as std::runtime_error or std::logic_error (or a class of
// this project derived from std::exception) "Exception: " and its text ("Exception" for an empty one); for a
// thrown QString, std::string or C string the text itself; for a JSON type or parse error its description.
// Cut as a server text is, since an error's text may be one.
QString errorText(std::exception_ptr error);
