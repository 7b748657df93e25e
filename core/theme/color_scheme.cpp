/*
 * Supplies the app's two colour sets and fades single colours. ColorScheme::light and
 * ColorScheme::dark each fill a fresh scheme role by role and return it by value, so callers share
 * no state. appTheme and darkAppTheme pass the results to buildAppTheme, which uses withOpacity
 * for disabled text, tints and scroll thumbs.
 */
#include "core/theme/color_scheme.h"

#include <algorithm>

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

ColorScheme ColorScheme::light() {
    ColorScheme s;
    s.primary = QColor::fromRgb(0x0088FE);
    s.onPrimary = QColor::fromRgb(0xFFFFFF);
    s.primaryContainer = QColor::fromRgb(0xF0F9FF);
    s.onPrimaryContainer = QColor::fromRgb(0x02102A);
    s.secondary = QColor::fromRgb(0x16C60C);
    s.onSecondary = QColor::fromRgb(0xFFFFFF);
    s.secondaryContainer = QColor::fromRgb(0xE8FCE5);
    s.onSecondaryContainer = QColor::fromRgb(0x003713);
    s.tertiary = QColor::fromRgb(0x38BDF8);
    s.onTertiary = QColor::fromRgb(0x0047AB);
    s.tertiaryContainer = QColor::fromRgb(0xE8FCE5);
    s.error = QColor::fromRgb(0xD63B3B);
    s.onError = QColor::fromRgb(0xFFFFFF);
    s.errorContainer = QColor::fromRgb(0xFFECEC);
    s.onErrorContainer = QColor::fromRgb(0x5C0000);
    s.surface = QColor::fromRgb(0xFFFFFF);
    s.onSurface = QColor::fromRgb(0x002B6B);
    // The palette uses this as the window colour, so white surfaces stand out on it. The light
    // container steps do not run evenly from light to dark: "low" is lighter than "lowest".
    s.surfaceContainerLowest = QColor::fromRgb(0xF0F9FF);
    s.surfaceContainerLow = QColor::fromRgb(0xFFFFFF);
    s.surfaceContainer = QColor::fromRgb(0xE0F2FE);
    s.surfaceContainerHigh = QColor::fromRgb(0xE2E8F0);
    // Not given by the palette tables: a step lighter than "high" so filled search fields stay readable.
    s.surfaceContainerHighest = QColor::fromRgb(0xEEF2F7);
    s.onSurfaceVariant = QColor::fromRgb(0x475569);
    // Slate tones that sit with the blue palette; outline for controls, the variant for hairlines.
    s.outline = QColor::fromRgb(0x94A3B8);
    s.outlineVariant = QColor::fromRgb(0xCBD5E1);
    s.shadow = QColor::fromRgb(0x000000);
    s.scrim = QColor::fromRgb(0x000000);
    return s;
}

ColorScheme ColorScheme::dark() {
    ColorScheme s;
    s.primary = QColor::fromRgb(0x93C5FD);
    s.onPrimary = QColor::fromRgb(0x03122F);
    s.primaryContainer = QColor::fromRgb(0x0047AB);
    s.onPrimaryContainer = QColor::fromRgb(0xF0F9FF);
    s.secondary = QColor::fromRgb(0x86EFAC);
    s.onSecondary = QColor::fromRgb(0x003713);
    s.secondaryContainer = QColor::fromRgb(0x065F46);
    s.onSecondaryContainer = QColor::fromRgb(0xE8FCE5);
    s.tertiary = QColor::fromRgb(0x38BDF8);
    s.onTertiary = QColor::fromRgb(0x0047AB);
    // Copies the role set above, so it must stay below that assignment.
    s.tertiaryContainer = s.tertiary;
    s.error = QColor::fromRgb(0xFCA5A5);
    s.onError = QColor::fromRgb(0x5C0000);
    s.errorContainer = QColor::fromRgb(0x7F1D1D);
    s.onErrorContainer = QColor::fromRgb(0xFEE2E2);
    s.surface = QColor::fromRgb(0x071B36);
    s.onSurface = QColor::fromRgb(0xF9FAFB);
    // Unlike in the light scheme, the container colours from here to "highest" grow steadily
    // lighter.
    s.surfaceContainerLowest = QColor::fromRgb(0x001533);
    s.surfaceContainerLow = QColor::fromRgb(0x071B36);
    s.surfaceContainer = QColor::fromRgb(0x0A254A);
    s.surfaceContainerHigh = QColor::fromRgb(0x0F3261);
    s.surfaceContainerHighest = QColor::fromRgb(0x143D74);
    s.onSurfaceVariant = QColor::fromRgb(0xCBD5E1);
    s.outline = QColor::fromRgb(0x64748B);
    s.outlineVariant = QColor::fromRgb(0x1E3A5F);
    s.shadow = QColor::fromRgb(0x000000);
    s.scrim = QColor::fromRgb(0x000000);
    return s;
}
