#pragma once

#include "features/distribution/data/distributor_dashboard_data.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class ApiClient;

// The distributor's data access. Every operation throws ApiFailure (after mapApiFailure) on any failure: the
// transport, an HTTP status, a refused envelope or a reply that does not read.
class DistributorRepository {
public:
    explicit DistributorRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<DistributorDashboardData> fetchDashboard();
    QCoro::Task<void> toggleSupplier(qint64 partnerId);
    QCoro::Task<void> toggleClinic(QString facilityId);
    QCoro::Task<void> requestPayout(QString justification, double amount);

    ApiClient& client() const { return *m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

// The one repository of the run, from the ServiceLocator (registered there on first use).
std::shared_ptr<DistributorRepository> distributorRepository();
