/*
 * Picks a colour by upper-casing the grade code and comparing it in turn, so "dormant" gives amber
 * and an empty string reaches the last return.
 */
#include "features/supervision/ui/adoption_grade_color.h"

#include "shell/ui/material_colors.h"

QColor adoptionGradeColor(const QString& grade) {
    const QString code = grade.toUpper();
    if (code == QLatin1String("CHAMPION")) return QColor(0x69, 0xF0, 0xAE);
    if (code == QLatin1String("ACTIVE")) return QColor(0x18, 0xFF, 0xFF);
    if (code == QLatin1String("MODERATE")) return QColor(0xFF, 0xAB, 0x40);
    if (code == QLatin1String("DORMANT")) return material::amber;
    return QColor(0xFF, 0x52, 0x52);
}
