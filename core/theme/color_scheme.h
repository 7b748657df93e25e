#pragma once

#include <QColor>

// The app's colour roles (Material 3 names). Two fixed schemes exist; only the light one is ever shown.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor shadow;
    QColor scrim;

    static ColorScheme light();
    static ColorScheme dark();
};

enum class Brightness { light, dark };

// A colour with its alpha replaced by a fraction (0..1) of full opacity.
QColor withOpacity(QColor color, double opacity);

// Fixed colours outside the scheme that several pieces share.
namespace AppColors {
inline const QColor successGreen{0x16, 0xC6, 0x0C};
inline const QColor errorRed{0xD6, 0x3B, 0x3B};
inline const QColor snackBarNeutral{0x00, 0x2B, 0x6B};
inline const QColor fieldFill{0xE0, 0xF2, 0xFE};
inline const QColor captionBackground{0x00, 0x15, 0x33};
}  // namespace AppColors
