#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

// The app's two text tables. They hold only the shared texts of the sign-in form and the dashboard's key
// figures; every other text lives in its screen in both languages (see core/l10n/bilingual.h).
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // "ar" or "en".
    virtual QString languageCode() const = 0;

    virtual QString loginWithBiometrics() const = 0;
    virtual QString registerHere() const = 0;
    virtual QString signIn() const = 0;
    virtual QString targetIngress() const = 0;
    virtual QString conversions() const = 0;
    virtual QString visitsDone() const = 0;
    virtual QString startDate() const = 0;
    virtual QString identifierRequired() const = 0;
    virtual QString passwordRequired() const = 0;
    virtual QString forgotPassword() const = 0;
    virtual QString password() const = 0;
    virtual QString totalCampaignLeads() const = 0;
    virtual QString noAccountPrompt() const = 0;
    virtual QString onboardedNodes() const = 0;
    virtual QString identifierHint() const = 0;

    // The languages the tables cover, in this order: "ar", "en".
    static QStringList supportedLanguages();

    // The table of the language in force (LocaleController's current language); never absent.
    static const AppLocalizations& of();
    // Whether a table is the English one; agrees with isArabic() for the table in force.
    bool isEnglish() const;

    // Hands the toolkit the table of a locale.
    class Delegate {
    public:
        // Supported when the locale's language is Arabic or English, whatever its country.
        static bool isSupported(const QLocale& locale);
        static bool isSupported(const QString& languageCode);
        // A new table for "ar" or "en"; any other language throws UnsupportedLocaleError.
        static std::unique_ptr<AppLocalizations> load(const QLocale& locale);
        static std::unique_ptr<AppLocalizations> load(const QString& languageCode);
    };
};

class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
    QString loginWithBiometrics() const override;
    QString registerHere() const override;
    QString signIn() const override;
    QString targetIngress() const override;
    QString conversions() const override;
    QString visitsDone() const override;
    QString startDate() const override;
    QString identifierRequired() const override;
    QString passwordRequired() const override;
    QString forgotPassword() const override;
    QString password() const override;
    QString totalCampaignLeads() const override;
    QString noAccountPrompt() const override;
    QString onboardedNodes() const override;
    QString identifierHint() const override;
};

class AppLocalizationsAr final : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("ar"); }
    QString loginWithBiometrics() const override;
    QString registerHere() const override;
    QString signIn() const override;
    QString targetIngress() const override;
    QString conversions() const override;
    QString visitsDone() const override;
    QString startDate() const override;
    QString identifierRequired() const override;
    QString passwordRequired() const override;
    QString forgotPassword() const override;
    QString password() const override;
    QString totalCampaignLeads() const override;
    QString noAccountPrompt() const override;
    QString onboardedNodes() const override;
    QString identifierHint() const override;
};
