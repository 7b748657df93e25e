/*
 * Answers role questions by looking an exact string up in fixed lists, and maps a role to its
 * start route through a chain of comparisons. The sign-in list is derived from the restore list,
 * so the two cannot drift apart. The lists are built on first use and then shared by reference.
 */
#include "shell/auth/user_role.h"

namespace UserRole {

const QStringList& restoreRoles() {
    static const QStringList roles = {medRep,   salesRep,  distributor,   supervisorDistributor,
                                      supplier, wholesaler, pharmacy,     laboratory,
                                      labTech,  radiology,  radTech,      hospitalAdmin,
                                      surgeon,  doctor,     aggregator,   systemAdmin,
                                      superuser, patient};
    return roles;
}

const QStringList& signInRoles() {
    // Filtering keeps the other 17 of the 18 restore roles, so a role added to restoreRoles() may
    // sign in too unless it is removed here as well.
    static const QStringList roles = [] {
        QStringList all = restoreRoles();
        all.removeAll(patient);
        return all;
    }();
    return roles;
}

const QStringList& managementRoles() {
    static const QStringList roles = {distributor, supervisorDistributor, supplier, superuser};
    return roles;
}

// Unlike the two checks below, "supplier" passes here, while isRestoreRole("supplier") is false.
bool isManagementRole(const QString& role) { return managementRoles().contains(role.toUpper()); }

bool isRestoreRole(const QString& upperCaseRole) { return restoreRoles().contains(upperCaseRole); }

bool isSignInRole(const QString& upperCaseRole) { return signInRoles().contains(upperCaseRole); }

}  // namespace UserRole

QString homeRouteForRole(const QString& role) {
    using namespace UserRole;
    if (role == pharmacy) return QStringLiteral("/partner/pharmacy");
    if (role == laboratory || role == labTech) return QStringLiteral("/partner/laboratory");
    if (role == radiology || role == radTech) return QStringLiteral("/partner/radiology");
    if (role == hospitalAdmin) return QStringLiteral("/partner/hospital");
    if (role == surgeon || role == doctor) return QStringLiteral("/partner/doctor");
    if (role == aggregator) return QStringLiteral("/partner/aggregator");
    if (role == supplier || role == wholesaler) return QStringLiteral("/supplier/dashboard");
    if (role == distributor) return QStringLiteral("/distributor/dashboard");
    if (role == supervisorDistributor) return QStringLiteral("/supervisor/matrix");
    // Reached by MED_REP, SALES_REP, SYSTEM_ADMIN, SUPERUSER and PATIENT, and by an empty or
    // unknown role, so the result is never empty.
    return QStringLiteral("/marketing/dashboard");
}
