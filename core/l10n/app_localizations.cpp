/*
 * Supplies the shared texts as one class per language and picks between them in two separate ways.
 * AppLocalizations::of() follows the LocaleController and hands out one of two objects that live
 * for the whole run, while the Delegate goes by the locale or code it is given and builds a new
 * table for the caller to own. The codes "ar" and "en" are spelled out separately in
 * supportedLanguages(), isSupported() and loadTable(), so these must be changed together when a
 * language is added.
 */
#include "core/l10n/app_localizations.h"

#include "core/l10n/locale_controller.h"

QString AppLocalizationsEn::loginWithBiometrics() const { return QStringLiteral("Login with Biometrics"); }
QString AppLocalizationsEn::registerHere() const { return QStringLiteral("Register Here"); }
QString AppLocalizationsEn::signIn() const { return QStringLiteral("Sign In"); }
QString AppLocalizationsEn::targetIngress() const { return QStringLiteral("Target Ingress"); }
QString AppLocalizationsEn::conversions() const { return QStringLiteral("Conversions"); }
QString AppLocalizationsEn::visitsDone() const { return QStringLiteral("Visits Done"); }
QString AppLocalizationsEn::startDate() const { return QStringLiteral("Start Date"); }
QString AppLocalizationsEn::identifierRequired() const { return QStringLiteral("Identifier is required"); }
QString AppLocalizationsEn::passwordRequired() const { return QStringLiteral("Password is required"); }
QString AppLocalizationsEn::forgotPassword() const { return QStringLiteral("Forgot Password?"); }
QString AppLocalizationsEn::password() const { return QStringLiteral("Password"); }
QString AppLocalizationsEn::totalCampaignLeads() const { return QStringLiteral("Total Campaign Leads"); }
QString AppLocalizationsEn::noAccountPrompt() const { return QStringLiteral("Don't have an account?"); }
QString AppLocalizationsEn::onboardedNodes() const { return QStringLiteral("Onboarded Nodes"); }
QString AppLocalizationsEn::identifierHint() const { return QStringLiteral("Phone, Email, or Username"); }

// The Arabic table is written for its readers, not word for word: some texts say more than the English ones.
QString AppLocalizationsAr::loginWithBiometrics() const { return QStringLiteral("الدخول السريع بالبصمة"); }
QString AppLocalizationsAr::registerHere() const { return QStringLiteral("سجل الآن مجاناً"); }
QString AppLocalizationsAr::signIn() const { return QStringLiteral("سجل دخولك"); }
// The Arabic label also says "top 50"; the number is part of the literal and does not change with
// the data.
QString AppLocalizationsAr::targetIngress() const { return QStringLiteral("دخول الأهداف (أعلى 50)"); }
QString AppLocalizationsAr::conversions() const { return QStringLiteral("التحويلات الناجحة"); }
QString AppLocalizationsAr::visitsDone() const { return QStringLiteral("الزيارات المنجزة"); }
QString AppLocalizationsAr::startDate() const { return QStringLiteral("تاريخ البدء"); }
// The Arabic says only that this field is required, without naming it, so it makes sense only
// beside the identifier's own input.
QString AppLocalizationsAr::identifierRequired() const { return QStringLiteral("هذا الحقل مطلوب"); }
QString AppLocalizationsAr::passwordRequired() const { return QStringLiteral("الرجاء إدخال كلمة المرور"); }
QString AppLocalizationsAr::forgotPassword() const { return QStringLiteral("نسيت كلمة المرور؟"); }
QString AppLocalizationsAr::password() const { return QStringLiteral("كلمة المرور"); }
QString AppLocalizationsAr::totalCampaignLeads() const { return QStringLiteral("إجمالي عملاء الحملة"); }
QString AppLocalizationsAr::noAccountPrompt() const { return QStringLiteral("ليس لديك حساب مسبق؟"); }
QString AppLocalizationsAr::onboardedNodes() const { return QStringLiteral("العقد المفعلة (المنشآت)"); }
QString AppLocalizationsAr::identifierHint() const { return QStringLiteral("رقم الهاتف، البريد أو اسم المستخدم"); }

QStringList AppLocalizations::supportedLanguages() { return {QStringLiteral("ar"), QStringLiteral("en")}; }

// A returned reference stays valid after a language switch but still gives the old language's
// texts, so call this again when texts are set anew.
const AppLocalizations& AppLocalizations::of() {
    static const AppLocalizationsEn english;
    static const AppLocalizationsAr arabic;
    if (LocaleController::instance().isArabic()) return arabic;
    return english;
}

// Tests the class of this object, not the controller's language, so it also answers for a table
// made by the Delegate.
bool AppLocalizations::isEnglish() const { return dynamic_cast<const AppLocalizationsEn*>(this) != nullptr; }

namespace {

// The language part of a locale, with Qt's mapping of retired codes ("iw" reads as Hebrew, "he").
QString languageCodeOf(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

// The code must match exactly: "en" finds a table, "EN" or "en_US" throws. shownLocale serves only
// the error text.
std::unique_ptr<AppLocalizations> loadTable(const QString& code, const QString& shownLocale) {
    if (code == QLatin1String("ar")) return std::make_unique<AppLocalizationsAr>();
    if (code == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
    throw UnsupportedLocaleError(
        "AppLocalizations.delegate failed to load unsupported locale \"" + shownLocale.toStdString() +
        "\". This is likely an issue with the generator of the text tables: the tables and the supported "
        "languages no longer agree.");
}

}  // namespace

bool AppLocalizations::Delegate::isSupported(const QLocale& locale) { return isSupported(languageCodeOf(locale)); }

// LocaleController::setLanguage asks this overload before it switches, so a code accepted here can
// become the language in force.
bool AppLocalizations::Delegate::isSupported(const QString& languageCode) {
    return languageCode == QLatin1String("ar") || languageCode == QLatin1String("en");
}

// The language alone picks the table, but an error shows the full name: a French locale of France
// is looked up as "fr" and reported as "fr_FR".
std::unique_ptr<AppLocalizations> AppLocalizations::Delegate::load(const QLocale& locale) {
    return loadTable(languageCodeOf(locale), locale.name());
}

std::unique_ptr<AppLocalizations> AppLocalizations::Delegate::load(const QString& languageCode) {
    return loadTable(languageCode, languageCode);
}
