/*
 * Resolves the settings into m_loaded during load, so that later reads come from memory and a
 * changed source is noticed only at the next load. The names used in the environment and the INI
 * file are both derived from the option name, which keeps the three in step. The shared instance
 * loads itself on first use. Test overrides sit in a map of their own, which value() consults
 * first and load leaves alone.
 */
#include "core/settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <array>

namespace {

// load walks this list, so a key left out of it would read as empty whatever its sources say.
constexpr std::array allKeys{
    AppSettings::Key::serverOrigin, AppSettings::Key::signingSecret,      AppSettings::Key::pinnedCertificateDigest,
    AppSettings::Key::tenantDomain, AppSettings::Key::facilityLinkDomain, AppSettings::Key::supportContact,
    AppSettings::Key::mapsHost};

// Scans to the end, so the last occurrence wins: "--maps-host=a --maps-host b" gives "b".
std::optional<QString> fromArguments(const QStringList& arguments, const QString& option) {
    const QString flag = QStringLiteral("--") + option;
    std::optional<QString> found;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The "=" belongs to the match, so a longer option that merely begins with this name is
        // not taken. "--maps-host=" gives an empty value that still counts as found and hides the
        // later sources.
        if (argument.startsWith(flag + QLatin1Char('='))) {
            found = argument.mid(flag.size() + 1);
        } else if (argument == flag && i + 1 < arguments.size()) {
            // Steps over the value so that it is not examined as an option itself. A bare flag at
            // the very end has no value and is ignored.
            found = arguments[++i];
        }
    }
    return found;
}

}  // namespace

AppSettings& AppSettings::instance() {
    static AppSettings settings;
    return settings;
}

AppSettings::AppSettings() {
    QStringList arguments;
    // The argument list needs an application object. Without one, the first load uses the other
    // sources, and the command line counts only after an explicit load.
    if (QCoreApplication::instance()) arguments = QCoreApplication::arguments().mid(1);
    load(arguments);
}

QString AppSettings::optionName(Key key) {
    switch (key) {
        case Key::serverOrigin:
            return QStringLiteral("server-origin");
        case Key::signingSecret:
            return QStringLiteral("signing-secret");
        case Key::pinnedCertificateDigest:
            return QStringLiteral("pinned-cert-sha256");
        case Key::tenantDomain:
            return QStringLiteral("tenant-domain");
        case Key::facilityLinkDomain:
            return QStringLiteral("facility-link-domain");
        case Key::supportContact:
            return QStringLiteral("support-contact");
        case Key::mapsHost:
            return QStringLiteral("maps-host");
    }
    return {};
}

QString AppSettings::environmentName(Key key) {
    // "maps-host" becomes "TRELLON_MAPS_HOST".
    return QStringLiteral("TRELLON_") + optionName(key).toUpper().replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString AppSettings::iniName(Key key) { return optionName(key).replace(QLatin1Char('-'), QLatin1Char('_')); }

std::optional<QString> AppSettings::defaultValue(Key key) {
    switch (key) {
        // The development backend of tools/ listens here.
        case Key::serverOrigin:
            return QStringLiteral("http://127.0.0.1:8000");
        case Key::tenantDomain:
            return QStringLiteral(".trellon.cloud");
        case Key::facilityLinkDomain:
            return QStringLiteral(".trellon.health");
        case Key::supportContact:
            return QString();
        case Key::mapsHost:
            return QStringLiteral("www.google.com");
        // Secrets come only from the deployment.
        case Key::signingSecret:
        case Key::pinnedCertificateDigest:
            return std::nullopt;
    }
    return std::nullopt;
}

QString AppSettings::iniPath() {
    const QString named = qEnvironmentVariable("TRELLON_SETTINGS_FILE");
    // An empty variable counts as unset here, unlike the settings' own variables in load.
    if (!named.isEmpty()) return named;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("trellon-crm/settings.ini"));
}

void AppSettings::load(const QStringList& arguments) {
    // Cleared first, so a value that has since vanished from its source does not survive a reload.
    m_loaded.clear();
    QSettings ini(iniPath(), QSettings::IniFormat);
    for (const Key key : allKeys) {
        if (auto value = fromArguments(arguments, optionName(key))) {
            m_loaded[key] = *value;
            continue;
        }
        const QString environment = environmentName(key);
        // Asks whether the variable is set, not whether it has text: one set to nothing still wins
        // over the INI file and the default.
        if (qEnvironmentVariableIsSet(environment.toLatin1().constData())) {
            m_loaded[key] = qEnvironmentVariable(environment.toLatin1().constData());
            continue;
        }
        const QVariant stored = ini.value(iniName(key));
        if (stored.isValid()) {
            m_loaded[key] = stored.toString();
            continue;
        }
        // A key without a default gets no entry, which value() answers with an empty string.
        if (auto fallback = defaultValue(key)) m_loaded[key] = *fallback;
    }
}

QString AppSettings::value(Key key) const {
    if (const auto it = m_overrides.find(key); it != m_overrides.end()) return it->second;
    if (const auto it = m_loaded.find(key); it != m_loaded.end()) return it->second;
    return {};
}

QString AppSettings::serverOrigin() const {
    QString origin = value(Key::serverOrigin).trimmed();
    while (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
    return origin;
}

void AppSettings::setForTesting(Key key, QString value) { m_overrides[key] = std::move(value); }

void AppSettings::resetForTesting() { m_overrides.clear(); }
