#pragma once

#include <QString>

#include <optional>

// What the login page shows after the server ended the session during the run: the name the user signed in with,
// filled in, and once, that the session has ended.
namespace sessionEnd {

// A sign-in succeeded with this name (as typed on the login page).
void noteSignedIn(const QString& identifier);
// The server refused the session; the next login page built tells the user.
void noteEndedByServer();
// The name to fill, once, when the session was ended by the server since the last look; none otherwise.
std::optional<QString> takeEndedByServer();

QString endedText();

}  // namespace sessionEnd
