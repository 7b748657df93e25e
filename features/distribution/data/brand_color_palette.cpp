/*
 * Supplies the shared list of brand colours, built on first use, and parses a colour's text.
 */
#include "features/distribution/data/brand_color_palette.h"

const QStringList& brandColorPalette() {
    static const QStringList palette = {
        QStringLiteral("#0A5C8E"), QStringLiteral("#10B981"), QStringLiteral("#3B82F6"), QStringLiteral("#6366F1"),
        QStringLiteral("#8B5CF6"), QStringLiteral("#F59E0B"), QStringLiteral("#EF4444"), QStringLiteral("#14B8A6"),
        QStringLiteral("#0F172A"), QStringLiteral("#D97706"), QStringLiteral("#E11D48"), QStringLiteral("#4F46E5"),
    };
    return palette;
}

QColor colorFromBrandHex(const QString& hex) {
    // Exactly six characters after the hash keep the number within 24 bits, clear of the alpha
    // byte added below.
    if (hex.size() != 7 || !hex.startsWith(QLatin1Char('#'))) return {};
    bool ok = false;
    // The digits stand for red, green and blue; the colour is always fully opaque.
    const uint rgb = QStringView(hex).mid(1).toUInt(&ok, 16);
    // A failed conversion yields 0, which would otherwise pass for black.
    if (!ok) return {};
    // "#10B981" becomes 0xFF10B981.
    return QColor::fromRgba(0xFF000000u | rgb);
}
