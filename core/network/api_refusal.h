#pragma once

#include <nlohmann/json.hpp>

// The two steps every repository operation ends with.
//
//   try {
//       const ApiReply reply = co_await client->post(path, body);
//       if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to save");
//       ...
//   } catch (...) {
//       rethrowMapped();
//   }

// The server's own refusal of a reply it sent with a 2xx status: a plain failure with the body's "message" as
// text, or the fallback. Thrown inside the operation's guard, so it reaches callers through mapApiFailure like
// every other failure ("Unexpected Runtime Error: Exception: <text>").
[[noreturn]] void refuse(const nlohmann::ordered_json& body, const char* fallback);

// Inside a catch block: throws the failure being handled as the ApiFailure that mapApiFailure makes of it.
[[noreturn]] void rethrowMapped();
