/*
 * Gives a refusal the same wording whether refuse() throws it or refusalText() returns it, since
 * both go through mapApiFailure as a runtime_error.
 */
#include "core/network/api_refusal.h"

#include "core/models/json_io.h"
#include "core/network/api_failure.h"

#include <stdexcept>
#include <string>

std::optional<QString> replyMessage(const nlohmann::ordered_json& body) {
    std::optional<QString> message = jsonio::textOf(jsonio::member(body, "message"));
    if (message) message = cutServerText(std::move(*message));
    return message;
}

void refuse(const nlohmann::ordered_json& body, const char* fallback) {
    // A message that is present but empty still wins; the fallback is used only when replyMessage
    // gives none.
    const std::optional<QString> message = replyMessage(body);
    throw std::runtime_error(message ? message->toStdString() : std::string(fallback));
}

QString refusalText(const QString& reason) {
    return mapApiFailure(std::make_exception_ptr(std::runtime_error(cutServerText(reason).toStdString()))).message();
}

void rethrowMapped() { throw mapApiFailure(std::current_exception()); }
