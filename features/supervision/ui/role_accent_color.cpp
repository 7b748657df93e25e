/*
 * Folds the role to upper case and returns at the first match. Surgeons and doctors share one red,
 * and an unlisted or empty role ends in the blue-grey of the last line.
 */
#include "features/supervision/ui/role_accent_color.h"

#include "shell/ui/material_colors.h"
#include "shell/ui/style_color.h"

QColor roleAccentColor(const QString& role) {
    const QString code = role.toUpper();
    if (code == QLatin1String("SURGEON") || code == QLatin1String("DOCTOR")) return QColor(0xFF, 0x52, 0x52);
    if (code == QLatin1String("HOSPITAL_ADMIN")) return kBrandBlue;
    if (code == QLatin1String("PHARMACY")) return material::teal;
    if (code == QLatin1String("WHOLESALER")) return material::green;
    if (code == QLatin1String("SUPPLIER")) return material::purple;
    return QColor(0x60, 0x7D, 0x8B);
}
