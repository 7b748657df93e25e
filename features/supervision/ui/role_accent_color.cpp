#include "features/supervision/ui/role_accent_color.h"

#include "core/l10n/bilingual.h"
#include "shell/auth/ui/registration_catalog.h"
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

QString roleBadgeText(const QString& role, const QString& roleDisplay) {
    if (!isArabic()) return roleDisplay;
    QString code = role.toUpper();
    if (code == QLatin1String("DOCTOR")) code = QStringLiteral("SURGEON");
    for (const RegistrationRoleGroup& group : registrationRoleGroups()) {
        for (const RegistrationRole& known : group.roles)
            if (known.role == code) return known.arabic;
    }
    if (code == QLatin1String("PATIENT")) return QStringLiteral("مريض");
    return roleDisplay;
}
