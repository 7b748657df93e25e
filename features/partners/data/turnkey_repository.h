#pragma once

#include "features/distribution/data/issued_credentials.h"
#include "features/partners/data/deployed_facility.h"
#include "features/partners/data/facility_department.h"
#include "features/partners/data/facility_staff_member.h"
#include "features/partners/data/facility_ward.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

class ServiceLocator;
class ApiClient;

// One tenant as its proxy dashboard reads it.
struct TenantProxyDashboard {
    DeployedFacility clinic;
    QList<FacilityStaffMember> staff;
    QList<FacilityDepartment> departments;
    QList<FacilityWard> wards;
    qint64 totalPatients = 0;
};

// The field map of a deployment form: names and values in the order they are sent; a value left out goes as
// an empty field.
using DeploymentFields = std::vector<std::pair<QString, std::optional<QString>>>;

// The data access of every "b2b/turnkey/" path. Every operation throws ApiFailure (after mapApiFailure) on any
// failure: the transport, an HTTP status, a refused reply or one that does not read.
class TurnkeyRepository {
public:
    using Json = nlohmann::ordered_json;

    explicit TurnkeyRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<QList<DeployedFacility>> fetchNetwork();
    // The reply's "data": an object, or null when the server sent none (a deployment that went through but
    // returned no login).
    QCoro::Task<Json> deployFacility(bool hospital, DeploymentFields fields, std::optional<QString> logoPath);
    QCoro::Task<TenantProxyDashboard> fetchProxyDashboard(QString tenantId);
    QCoro::Task<void> addWard(QString tenantId, Json body);
    QCoro::Task<void> addDepartment(QString tenantId, Json body);
    // The new member's login; empty texts when the reply carried none.
    QCoro::Task<IssuedCredentials> hireStaff(QString tenantId, Json body);

private:
    std::shared_ptr<ApiClient> m_client;
};

// The one repository of the run, from the ServiceLocator (registered there on first use).
// Records the repository's factory in the locator (the application's start-up does it; the accessor below does
// it itself when no start-up ran, as in tests).
void registerTurnkeyRepository(ServiceLocator& locator);
std::shared_ptr<TurnkeyRepository> turnkeyRepository();
