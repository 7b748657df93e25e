#pragma once

#include "core/models/app_user.h"
#include "core/storage/session_generation.h"

#include <QString>

#include <optional>

// What the login page shows after the server ended the session during the run: the name the ended session was
// entered with, filled in, and once, that the session has ended.
namespace sessionEnd {

// The session of the ticket was entered with this name (as typed on the login page, or the registration's phone).
// It is that session's alone: another session never shows it, and it is forgotten when the session ends.
void noteSignedIn(const QString& identifier, const SessionTicket& session = SessionTicket::now());
// The server refused the session running now, whose user is given: the next login page built fills the name the
// session was entered with, else the user's own user name (none for a user rebuilt offline), and tells the user.
void noteEndedByServer(const std::optional<AppUser>& user);
// The session running now ends (a sign-out, or the server's refusal once noted): its name is not kept.
void noteSessionEnds();
// The name to fill, once, when the session was ended by the server since the last look; none otherwise.
std::optional<QString> takeEndedByServer();

QString endedText();

}  // namespace sessionEnd
