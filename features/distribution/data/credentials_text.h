#pragma once

#include "features/distribution/data/issued_credentials.h"

#include <QString>

#include <optional>

// The login that an onboarding reply words into its success text ("... User: 777123456 Pass: x9Yt2"): the
// username after "User:", "Username:" or "Login:" and the password after "Pass:" or "Password:", each up to
// the next blank or comma. Nothing when the text carries no "Pass:". The result is for the credentials dialog
// only; nobody keeps it.
std::optional<IssuedCredentials> credentialsInSuccessText(const QString& text);
