#pragma once

#include <QString>
#include <QStringList>

// The role strings the REST service sends. Roles are compared in upper case and exactly; callers upper-case a
// role before any lookup here.
namespace UserRole {
inline const QString medRep = QStringLiteral("MED_REP");
inline const QString salesRep = QStringLiteral("SALES_REP");
inline const QString distributor = QStringLiteral("DISTRIBUTOR");
inline const QString supervisorDistributor = QStringLiteral("SUPERVISOR_DISTRIBUTOR");
inline const QString supplier = QStringLiteral("SUPPLIER");
inline const QString wholesaler = QStringLiteral("WHOLESALER");
inline const QString pharmacy = QStringLiteral("PHARMACY");
inline const QString laboratory = QStringLiteral("LABORATORY");
inline const QString labTech = QStringLiteral("LAB_TECH");
inline const QString radiology = QStringLiteral("RADIOLOGY");
inline const QString radTech = QStringLiteral("RAD_TECH");
inline const QString hospitalAdmin = QStringLiteral("HOSPITAL_ADMIN");
inline const QString surgeon = QStringLiteral("SURGEON");
inline const QString doctor = QStringLiteral("DOCTOR");
inline const QString aggregator = QStringLiteral("AGGREGATOR");
inline const QString systemAdmin = QStringLiteral("SYSTEM_ADMIN");
inline const QString superuser = QStringLiteral("SUPERUSER");
inline const QString patient = QStringLiteral("PATIENT");
// The role of a signed-out state.
inline const QString unknown = QStringLiteral("Unknown");

// Roles whose stored session survives a restart (18, "PATIENT" included).
const QStringList& restoreRoles();
// Roles the sign-in form lets in (the restore roles without "PATIENT"); registration accepts the same ones.
const QStringList& signInRoles();

// Roles that get the management-only controls of the dashboard, the lead screens and the activity discussion.
const QStringList& managementRoles();
// Upper-cases the role itself, so a role as the server sent it can be passed.
bool isManagementRole(const QString& role);

bool isRestoreRole(const QString& upperCaseRole);
bool isSignInRole(const QString& upperCaseRole);
}  // namespace UserRole

// The home route of a role, compared exactly: "pharmacy" in lower case is not "PHARMACY" and gives the default
// "/marketing/dashboard". Used by the splash, the sign-in form and the registration.
QString homeRouteForRole(const QString& role);
