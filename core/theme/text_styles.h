#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The app's type scale, all in "Cairo". Pick one for a label with setTextStyle(label, TextStyle::titleLarge).
enum class TextStyle {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};

struct TextStyleSpec {
    int pixelSize;
    int weight;            // CSS weight: 400 regular .. 700 bold
    double letterSpacing;  // logical pixels
    double lineHeight;     // multiple of the size
};

// The family every text of the app uses.
inline constexpr const char* kAppFontFamily = "Cairo";

TextStyleSpec textStyleSpec(TextStyle style);
// A Cairo font of the given pixel size and CSS weight (400, 500, 600, 700, 900), without letter spacing.
QFont appFont(int pixelSize, int weight = 400);
QFont textStyleFont(TextStyle style);
// The font with the colour emoji families of the common systems after its own: the parts of an emoji sequence
// (a doctor is a man, a joiner and a staff) all fall back to one emoji font, which joins them into one picture,
// instead of each part going to whichever font has it.
QFont withEmojiFallback(QFont font);

// Sets the widget's font to a text style, letter spacing included; optionally overrides the weight (e.g. a bold
// title large).
void setTextStyle(QWidget* widget, TextStyle style, int weight = 0);

// The style's line height in pixels: its size times its height factor.
int textStyleLineHeight(TextStyle style);
// The line height, in pixels, of a text set in font: the height factor of the scale's style of that size (the
// title rather than the body of a size both have, when the font is semi-bold or heavier), or of the nearest size
// for a size the scale does not hold. The app's style lays out every text of more than one line by it.
int lineHeightFor(const QFont& font);
// Sets a label's text, as plain text, in a style; wrapped over as many lines as it needs.
void setStyledText(QLabel* label, const QString& text, TextStyle style);

// Loads the Cairo faces from the asset folder once; false when none could be loaded. Called from several threads,
// every caller returns once the faces are in.
bool loadAppFonts();
// True while the application's start holds its first frame back: the faces then come once that frame is out, and
// what is built until then draws no text in it (the splash fades its texts in from nothing).
bool appFontsWaitForFirstFrame();
// loadAppFonts, but for what is built while the start holds its first frame back.
void loadAppFontsUnlessFirstFrameHeld();
