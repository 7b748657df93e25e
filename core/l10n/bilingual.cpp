/*
 * Picks the English or Arabic form of a text and wraps values in direction marks, asking the
 * LocaleController on each call, so a text built earlier keeps its language until it is built
 * again.
 */
#include "core/l10n/bilingual.h"

#include "core/l10n/locale_controller.h"

bool isArabic() { return LocaleController::instance().isArabic(); }

QString tr2(const QString& english, const QString& arabic) { return isArabic() ? arabic : english; }

QString tr2(const char* english, const char* arabic) { return QString::fromUtf8(isArabic() ? arabic : english); }

QString ltr(const QString& value) {
    if (!isArabic()) return value;
    return QChar(0x2066) + value + QChar(0x2069);
}

QString isolate(const QString& text) {
    constexpr char16_t firstStrongIsolate = 0x2068;
    constexpr char16_t popIsolate = 0x2069;
    if (!isArabic() || text.isEmpty()) return text;
    // Already one isolate from end to end: wrapping it again changes nothing.
    if (text.front() == QChar(firstStrongIsolate)) {
        // Finds the mark that closes the first isolate. Two isolates side by side, each around one
        // letter, make 6 characters and the first closes at index 2, not 5, so the whole is
        // wrapped again.
        int depth = 0;
        qsizetype closes = -1;
        for (qsizetype i = 0; i < text.size() && closes < 0; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c == 0x2066 || c == 0x2067 || c == firstStrongIsolate) ++depth;
            if (c == popIsolate && --depth == 0) closes = i;
        }
        if (closes == text.size() - 1) return text;
    }
    return QChar(firstStrongIsolate) + text + QChar(popIsolate);
}
