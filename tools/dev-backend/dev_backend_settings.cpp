/*
 * Gathers the values the backend runs with into one DevBackendSettings. load() builds a Source
 * from the arguments and, when the file exists, the INI file, then asks it for each value and
 * range-checks the numbers. Text values are not judged there: an empty secret or password passes
 * through load(), and the caller learns of it from missing(), which therefore has to be asked
 * before the backend starts.
 */
#include "tools/dev-backend/dev_backend_settings.h"

#include "core/settings/app_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace {

struct Source {
    QStringList arguments;
    std::optional<QSettings> ini;

    // Scans the whole command line, so the last of repeated options wins: --port=8000 --port 9000
    // gives 9000. An option at the very end without a value is passed over. An environment
    // variable that is set but empty still counts as found and hides the INI value.
    std::optional<QString> value(const QString& option, const char* environment, const QString& iniKey) const {
        const QString flag = QStringLiteral("--") + option;
        std::optional<QString> found;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            if (arguments[i].startsWith(flag + QLatin1Char('='))) {
                found = arguments[i].mid(flag.size() + 1);
            } else if (arguments[i] == flag && i + 1 < arguments.size()) {
                // Stepping past the value keeps it from being read as an option itself.
                found = arguments[++i];
            }
        }
        if (found) return found;
        if (qEnvironmentVariableIsSet(environment)) return qEnvironmentVariable(environment);
        if (ini && ini->contains(iniKey)) return ini->value(iniKey).toString();
        return std::nullopt;
    }
};

QString iniPath() {
    const QString named = qEnvironmentVariable("TRELLON_DEV_BACKEND_INI");
    // Unlike the variables read through Source, an empty one here counts as not set.
    if (!named.isEmpty()) return named;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("trellon-crm/dev-backend.ini"));
}

int readInteger(const QString& text, const char* what, int low, int high) {
    bool ok = false;
    // toInt also fails on empty text and on numbers too large for an int, so those end in the same
    // exception as text that is no number.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        throw std::invalid_argument(std::string(what) + " must be a whole number from " + std::to_string(low) +
                                    " to " + std::to_string(high));
    return value;
}

}  // namespace

DevBackendSettings DevBackendSettings::load(const QStringList& arguments) {
    Source source;
    source.arguments = arguments;
    const QString path = iniPath();
    if (QFile::exists(path)) source.ini.emplace(path, QSettings::IniFormat);

    DevBackendSettings settings;
    if (auto port = source.value(QStringLiteral("port"), "TRELLON_DEV_BACKEND_PORT", QStringLiteral("port")))
        settings.port = static_cast<quint16>(readInteger(*port, "port", 0, 65535));
    // The upper limit is 30 days, 2592000 seconds.
    if (auto lifetime = source.value(QStringLiteral("access-token-lifetime"), "TRELLON_DEV_ACCESS_TOKEN_LIFETIME",
                                     QStringLiteral("access_token_lifetime")))
        settings.accessTokenLifetimeSeconds = readInteger(*lifetime, "access-token-lifetime", 1, 30 * 24 * 3600);
    settings.accountPassword = source
                                   .value(QStringLiteral("account-password"), "TRELLON_DEV_ACCOUNT_PASSWORD",
                                          QStringLiteral("account_password"))
                                   .value_or(QString());
    // The application's settings are loaded only when none of the three sources has the secret;
    // one found empty stays empty and is reported by missing().
    if (auto secret = source.value(QStringLiteral("signing-secret"), "TRELLON_SIGNING_SECRET",
                                   QStringLiteral("signing_secret"))) {
        settings.signingSecret = *secret;
    } else {
        AppSettings::instance().load(arguments);
        settings.signingSecret = AppSettings::instance().signingSecret();
    }
    return settings;
}

QStringList DevBackendSettings::missing() const {
    QStringList missing;
    if (signingSecret.isEmpty()) missing << QStringLiteral("signing secret (--signing-secret or TRELLON_SIGNING_SECRET)");
    if (accountPassword.isEmpty())
        missing << QStringLiteral("account password (--account-password or TRELLON_DEV_ACCOUNT_PASSWORD)");
    return missing;
}

QString DevBackendSettings::usage() {
    return QStringLiteral(
        "Usage: trellon_dev_backend [options]\n"
        "  --port N                   loopback port to listen on (0 picks a free one; TRELLON_DEV_BACKEND_PORT)\n"
        "  --signing-secret TEXT      request-signing secret shared with the app (TRELLON_SIGNING_SECRET)\n"
        "  --account-password TEXT    password of every seeded account (TRELLON_DEV_ACCOUNT_PASSWORD)\n"
        "  --access-token-lifetime S  seconds an access token is honoured (TRELLON_DEV_ACCESS_TOKEN_LIFETIME)\n"
        "Values may also come from the INI file trellon-crm/dev-backend.ini in the config folder\n"
        "(TRELLON_DEV_BACKEND_INI names another), keys port, signing_secret, account_password,\n"
        "access_token_lifetime.\n");
}
