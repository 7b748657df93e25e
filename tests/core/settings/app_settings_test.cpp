/*
 * Checks which source wins when the settings singleton looks up a value: a test override, then the
 * command line, the environment, the INI file and last a built-in default, which the secrets lack.
 * A test prepares its sources first and then calls load, because the getters return what load
 * found. The singleton outlives a test, so the fixture reloads it afterwards.
 */
#include "core/settings/app_settings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Points the settings at a private INI file and clears the variables, restoring both after.
class AppSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("settings.ini");
        qputenv("TRELLON_SETTINGS_FILE", path.toUtf8());
        for (const char* name : {"TRELLON_SERVER_ORIGIN", "TRELLON_SIGNING_SECRET", "TRELLON_TENANT_DOMAIN"})
            qunsetenv(name);
    }
    void TearDown() override {
        for (const char* name : {"TRELLON_SETTINGS_FILE", "TRELLON_SERVER_ORIGIN", "TRELLON_SIGNING_SECRET"})
            qunsetenv(name);
        // Comes after the variables are unset: the reset drops overrides and the empty load
        // replaces the test's command line, so the next test starts without them.
        AppSettings::instance().resetForTesting();
        AppSettings::instance().load({});
    }
    void writeIni(const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(AppSettingsTest, CommandLineBeatsEnvironmentBeatsIniBeatsDefault) {
    AppSettings& settings = AppSettings::instance();
    writeIni("server_origin=https://ini.example\nsigning_secret=ini-secret\ntenant_domain=.ini.example\n");
    qputenv("TRELLON_SERVER_ORIGIN", "https://env.example/");
    qputenv("TRELLON_SIGNING_SECRET", "env-secret");

    settings.load({"--signing-secret", "cli-secret", "--unrelated"});
    EXPECT_EQ(settings.signingSecret(), "cli-secret");
    // The variable ends in a slash and the setting does not, so load trims it.
    EXPECT_EQ(settings.serverOrigin(), "https://env.example");
    EXPECT_EQ(settings.tenantDomain(), ".ini.example");
    EXPECT_EQ(settings.facilityLinkDomain(), AppSettings::defaultValue(AppSettings::Key::facilityLinkDomain));

    // A second load starts afresh: cli-secret from the first call is forgotten and env-secret
    // shows again. This call also uses the one-argument form of an option, the first call the
    // two-argument form.
    settings.load({"--server-origin=https://cli.example"});
    EXPECT_EQ(settings.serverOrigin(), "https://cli.example");
    EXPECT_EQ(settings.signingSecret(), "env-secret");
}

TEST_F(AppSettingsTest, SecretsHaveNoDefault) {
    AppSettings& settings = AppSettings::instance();
    settings.load({});
    EXPECT_TRUE(settings.signingSecret().isEmpty());
    EXPECT_TRUE(settings.pinnedCertificateDigest().isEmpty());
    EXPECT_FALSE(AppSettings::defaultValue(AppSettings::Key::signingSecret).has_value());
    EXPECT_FALSE(AppSettings::defaultValue(AppSettings::Key::pinnedCertificateDigest).has_value());
    EXPECT_FALSE(settings.serverOrigin().isEmpty());
}

TEST_F(AppSettingsTest, TestValuesWinUntilReset) {
    AppSettings& settings = AppSettings::instance();
    settings.load({"--server-origin=https://cli.example"});
    settings.setForTesting(AppSettings::Key::serverOrigin, "http://127.0.0.1:9");
    EXPECT_EQ(settings.serverOrigin(), "http://127.0.0.1:9");
    // The reset removes just the override; the value from load is still underneath it.
    settings.resetForTesting();
    EXPECT_EQ(settings.serverOrigin(), "https://cli.example");
}

}  // namespace
