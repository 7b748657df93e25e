#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The deployment's settings. Each value comes from the first source that has it: a command-line option
// ("--server-origin=https://..." or "--server-origin https://..."), an environment variable
// (TRELLON_SERVER_ORIGIN), the INI file "trellon-crm/settings.ini" in the user's config folder (key
// "server_origin"), then the default. Secrets have no default: without a source they are empty.
class AppSettings {
  public:
    enum class Key {
        serverOrigin,
        signingSecret,
        pinnedCertificateDigest,
        tenantDomain,
        facilityLinkDomain,
        supportContact,
        mapsHost,
    };

    static AppSettings& instance();

    // Reads the sources again; the arguments are the program's, less the program path.
    void load(const QStringList& arguments);

    QString value(Key key) const;

    // Scheme and host (and port) of the REST service, without a trailing "/".
    QString serverOrigin() const;
    QString signingSecret() const { return value(Key::signingSecret); }
    // Base64 SHA-256 of the server certificate's DER bytes.
    QString pinnedCertificateDigest() const { return value(Key::pinnedCertificateDigest); }
    // The suffix after a tenant's subdomain, with its leading dot.
    QString tenantDomain() const { return value(Key::tenantDomain); }
    // The suffix of the facility links in deployment messages, with its leading dot.
    QString facilityLinkDomain() const { return value(Key::facilityLinkDomain); }
    // The support WhatsApp number.
    QString supportContact() const { return value(Key::supportContact); }
    // The host of the maps web service that lead and route links open, without scheme or path.
    QString mapsHost() const { return value(Key::mapsHost); }

    // The names of a key in each source.
    static QString optionName(Key key);       // "server-origin"
    static QString environmentName(Key key);  // "TRELLON_SERVER_ORIGIN"
    static QString iniName(Key key);          // "server_origin"
    static std::optional<QString> defaultValue(Key key);
    // The INI file the settings read; TRELLON_SETTINGS_FILE names another.
    static QString iniPath();

    // Tests set values that win over every source, and clear them again.
    void setForTesting(Key key, QString value);
    void resetForTesting();

  private:
    AppSettings();
    std::map<Key, QString> m_loaded;
    std::map<Key, QString> m_overrides;
};
