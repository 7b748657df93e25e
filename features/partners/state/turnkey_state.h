#pragma once

#include "features/distribution/data/issued_credentials.h"
#include "features/partners/data/deployed_facility.h"
#include "features/partners/data/facility_department.h"
#include "features/partners/data/facility_staff_member.h"
#include "features/partners/data/facility_ward.h"

#include <QList>
#include <QString>

#include <optional>

// What the deployment form, the deployed network and the tenant proxy share; the controller replaces it whole.
struct TurnkeyState {
    bool isLoading = false;
    bool isSubmitting = false;
    QList<DeployedFacility> network;
    std::optional<DeployedFacility> facility;
    QList<FacilityStaffMember> staff;
    QList<FacilityDepartment> departments;
    QList<FacilityWard> wards;
    qint64 totalPatients = 0;
    // The tenant id the proxy data above was loaded for, as the proxy asked for it.
    std::optional<QString> proxyTenantId;
    std::optional<IssuedCredentials> newCredentials;
    std::optional<QString> error;
    std::optional<QString> successMessage;

    // A value left unset keeps the current one; the two flags win over a value given beside them.
    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSubmitting;
        std::optional<QList<DeployedFacility>> network;
        std::optional<DeployedFacility> facility;
        std::optional<QList<FacilityStaffMember>> staff;
        std::optional<QList<FacilityDepartment>> departments;
        std::optional<QList<FacilityWard>> wards;
        std::optional<qint64> totalPatients;
        std::optional<QString> proxyTenantId;
        std::optional<IssuedCredentials> newCredentials;
        std::optional<QString> error;
        std::optional<QString> successMessage;
        bool clearMessages = false;
        bool clearCredentials = false;
    };

    TurnkeyState copyWith(Changes changes) const;
    // The proxy data, when it was loaded for this tenant.
    bool holdsTenant(const QString& tenantId) const { return facility && proxyTenantId == tenantId; }
};
