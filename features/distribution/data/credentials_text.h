#pragma once

#include "features/distribution/data/issued_credentials.h"

#include <QString>

#include <optional>

// The login that an onboarding reply words into its success text, read line by line: a line with "User:" (or
// "Username:") gives the username and a line with "Pass:" (or "Password:") the password, each the whole rest of
// that line, trimmed, so a password with blanks stays whole; a later line overrides an earlier one. Labels are
// matched whatever their case. The name is "Facility Admin" and the role "Director/Surgeon".
// Nothing when the text carries no password label: only then may the text be shown as it is, since a text with
// one holds a password that belongs in the one-time dialog alone. The result is for that dialog; nobody keeps it.
std::optional<IssuedCredentials> credentialsInSuccessText(const QString& text);
