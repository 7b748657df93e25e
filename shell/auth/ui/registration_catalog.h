#pragma once

#include "shell/auth/ui/auth_icons.h"

#include <QString>

#include <vector>

// The roles the registration form offers, in its three groups.
struct RegistrationRole {
    QString role;
    AuthIcon icon;
    QString english;
    QString arabic;
};

struct RegistrationRoleGroup {
    QString englishHeading;
    QString arabicHeading;
    std::vector<RegistrationRole> roles;
};

const std::vector<RegistrationRoleGroup>& registrationRoleGroups();

// Facility and supply-chain roles register with the name of their organisation.
bool requiresOrganization(const QString& role);

// The registration's own specialty choices (other forms use other tables).
struct RegistrationSpecialty {
    QString key;
    QString english;
    QString arabic;
};

const std::vector<RegistrationSpecialty>& registrationSpecialties();
