#include "core/network/api_refusal.h"

#include "core/models/json_io.h"
#include "core/network/api_failure.h"

#include <stdexcept>
#include <string>

void refuse(const nlohmann::ordered_json& body, const char* fallback) {
    const std::optional<QString> message = jsonio::textOf(jsonio::member(body, "message"));
    throw std::runtime_error(message ? message->toStdString() : std::string(fallback));
}

void rethrowMapped() { throw mapApiFailure(std::current_exception()); }
