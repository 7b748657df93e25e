/*
 * Turns the type scale into fonts and line heights, and loads the font faces those fonts name. The
 * table in textStyleSpec() is the one source for sizes, weights, spacing and height factors; the
 * other style functions derive their results from it. Loading runs once per process, either
 * directly through loadAppFonts() or on a worker that the start-up preload schedules for after the
 * first frame. Both ways meet in the same static result, so the faces are not registered twice.
 */
#include "core/theme/text_styles.h"

#include "core/logging/logging.h"
#include "core/startup/app_host.h"
#include "core/startup/start_up_preloads.h"
#include "core/theme/asset_paths.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QWidget>

#include <cmath>
#include <future>
#include <limits>

TextStyleSpec textStyleSpec(TextStyle style) {
    switch (style) {
        case TextStyle::displayLarge: return {57, 700, -0.5, 1.12};
        case TextStyle::displayMedium: return {45, 700, -0.25, 1.16};
        case TextStyle::displaySmall: return {36, 600, 0, 1.22};
        case TextStyle::headlineLarge: return {32, 700, -0.25, 1.25};
        case TextStyle::headlineMedium: return {26, 700, 0, 1.29};
        case TextStyle::headlineSmall: return {22, 600, 0, 1.32};
        case TextStyle::titleLarge: return {18, 700, 0, 1.38};
        case TextStyle::titleMedium: return {16, 600, 0.1, 1.44};
        case TextStyle::titleSmall: return {14, 600, 0.1, 1.43};
        case TextStyle::bodyLarge: return {16, 400, 0.15, 1.5};
        case TextStyle::bodyMedium: return {14, 400, 0.25, 1.43};
        case TextStyle::bodySmall: return {12, 400, 0.4, 1.33};
        case TextStyle::labelLarge: return {14, 600, 0.1, 1.43};
        case TextStyle::labelMedium: return {12, 600, 0.5, 1.33};
        case TextStyle::labelSmall: return {11, 500, 0.5, 1.45};
    }
    // Reached only by a value outside the enumeration; it gets the numbers of bodyMedium.
    return {14, 400, 0.25, 1.43};
}

QFont appFont(int pixelSize, int weight) {
    QFont font(QString::fromLatin1(kAppFontFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont withEmojiFallback(QFont font) {
    // The font's own family stays first, so the emoji families serve only characters it lacks. Any
    // further families the font carried are replaced.
    font.setFamilies({font.family(), QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"),
                      QStringLiteral("Apple Color Emoji")});
    return font;
}

QFont textStyleFont(TextStyle style) {
    const TextStyleSpec spec = textStyleSpec(style);
    QFont font = appFont(spec.pixelSize, spec.weight);
    // Absolute spacing adds pixels between letters; the percentage type would read these small
    // numbers quite differently.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spec.letterSpacing);
    return font;
}

int textStyleLineHeight(TextStyle style) {
    const TextStyleSpec spec = textStyleSpec(style);
    // For titleLarge, 18 * 1.38 = 24.84, which rounds to 25.
    return qRound(spec.pixelSize * spec.lineHeight);
}

int lineHeightFor(const QFont& font) {
    const int size = QFontInfo(font).pixelSize();
    const bool strong = font.weight() >= QFont::DemiBold;
    double factor = 0;
    int bestDistance = std::numeric_limits<int>::max();
    bool bestStrong = false;
    // The loop relies on the enumerators running from zero without gaps and on labelSmall being
    // the last; a style added after it would be skipped.
    for (int i = 0; i <= static_cast<int>(TextStyle::labelSmall); ++i) {
        const TextStyleSpec spec = textStyleSpec(static_cast<TextStyle>(i));
        const int distance = std::abs(spec.pixelSize - size);
        const bool specStrong = spec.weight >= 600;
        // Nearest size first; between styles of one size, the one of the same boldness.
        const bool better =
            distance < bestDistance || (distance == bestDistance && specStrong == strong && bestStrong != strong);
        if (!better) continue;
        // On a remaining tie the earlier style wins: 20 px lies 2 away from both headlineSmall and
        // titleLarge, and keeps the factor 1.32, giving 26.
        bestDistance = distance;
        bestStrong = specStrong;
        factor = spec.lineHeight;
    }
    return std::max(1, qRound(size * factor));
}

void setStyledText(QLabel* label, const QString& text, TextStyle style) {
    label->setFont(textStyleFont(style));
    // Set before the text, so the label never interprets the new text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
}

void setTextStyle(QWidget* widget, TextStyle style, int weight) {
    QFont font = textStyleFont(style);
    // Zero, the default, keeps the weight of the style.
    if (weight > 0) font.setWeight(static_cast<QFont::Weight>(weight));
    widget->setFont(font);
}

bool loadAppFonts() {
    // Initialisation of a local static runs once, and other threads calling meanwhile block until
    // it ends. A failed load is remembered too and not tried again.
    static const bool loaded = [] {
        int count = 0;
        for (const char* face : {"Cairo_400Regular.ttf", "Cairo_500Medium.ttf", "Cairo_600SemiBold.ttf",
                                 "Cairo_700Bold.ttf"}) {
            const QString path = assetPath(QStringLiteral("fonts/") + QString::fromLatin1(face));
            if (QFontDatabase::addApplicationFont(path) >= 0) {
                ++count;
            } else {
                logWarning(QStringLiteral("Font face could not be loaded: ") + path);
            }
        }
        // One face is enough for success; each missing one is only logged.
        return count > 0;
    }();
    return loaded;
}

namespace {

bool& fontsAfterFirstFrame() {
    static bool deferred = false;
    return deferred;
}

// The font database reads the system's font configuration and scans its font folders the first time it is
// asked: tens of milliseconds, and the first frame draws no text. In the application's start a worker loads the
// faces once that frame is out. What draws text before the worker is done waits for it in loadAppFonts: the
// splash before its first text, the router before any later page. The end of the event loop waits for the worker.
[[maybe_unused]] const bool fontsPreloaded = addStartUpPreload([]() -> StartUpPreloadWait {
    // Set when the preload runs, not when it is registered. Without that run the flag stays false
    // and loadAppFontsUnlessFirstFrameHeld() loads at once.
    fontsAfterFirstFrame() = true;
    afterFirstFrameOut([] {
        // Static, so the future outlives this callback.
        static std::shared_future<bool> loading;
        startKeptWorker(loading, loadAppFonts);
    });
    return {};
});

}  // namespace

// Both conditions are needed: loading must have been deferred, and the first frame must still be
// held.
bool appFontsWaitForFirstFrame() { return fontsAfterFirstFrame() && isFirstFrameHeld(); }

void loadAppFontsUnlessFirstFrameHeld() {
    if (!appFontsWaitForFirstFrame()) loadAppFonts();
}
