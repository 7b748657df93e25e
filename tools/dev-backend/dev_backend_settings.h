#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the development backend runs with. Each value comes from the first source that has it: a command-line
// option ("--account-password=..." or "--account-password ..."), an environment variable, the INI file
// "trellon-crm/dev-backend.ini" in the user's config folder (TRELLON_DEV_BACKEND_INI names another), then the
// default. The signing secret falls back to the application's own setting, so one secret serves both sides.
// Neither secret has a default: the backend refuses to start without them.
struct DevBackendSettings {
    // 0 picks a free port.
    quint16 port = 8000;
    QString signingSecret;
    // The password of every seeded account.
    QString accountPassword;
    // How long an access token is honoured before the app has to refresh it.
    int accessTokenLifetimeSeconds = 3600;

    // Reads the sources; the arguments are the program's, less the program path. Throws std::invalid_argument
    // for an unreadable value.
    static DevBackendSettings load(const QStringList& arguments);

    // What is missing for the backend to start, empty when nothing is.
    QStringList missing() const;

    // The help text of the options.
    static QString usage();
};
