#include "core/l10n/bilingual.h"

#include "core/l10n/locale_controller.h"

bool isArabic() { return LocaleController::instance().isArabic(); }

QString tr2(const QString& english, const QString& arabic) { return isArabic() ? arabic : english; }

QString tr2(const char* english, const char* arabic) { return QString::fromUtf8(isArabic() ? arabic : english); }

QString ltr(const QString& value) {
    if (!isArabic()) return value;
    return QChar(0x2066) + value + QChar(0x2069);
}
