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

#include <QString>

#include <optional>

// The "message" of a reply body in text form, cut as every server text is (cutServerText); none when absent.
std::optional<QString> replyMessage(const nlohmann::ordered_json& body);

// The server's own refusal of a reply it sent with a 2xx status: a plain failure with the body's "message" as
// text, or the fallback. Thrown inside the operation's guard, so it reaches callers through mapApiFailure like
// every other failure ("Unexpected Runtime Error: Exception: <text>").
[[noreturn]] void refuse(const nlohmann::ordered_json& body, const char* fallback);

// How a refusal reads to the user, as refuse() makes it reach them: "Unexpected Runtime Error: Exception: "
// and the reason. For a refusal an operation reports itself rather than throws.
QString refusalText(const QString& reason);

// Inside a catch block: throws the failure being handled as the ApiFailure that mapApiFailure makes of it.
[[noreturn]] void rethrowMapped();
