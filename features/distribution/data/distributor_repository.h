#pragma once

#include "features/distribution/data/distributor_dashboard_data.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class ServiceLocator;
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
    // One multipart request of the form's fields, each as text, and the picked logo under "logo"; the reply's
    // message, or the fixed success text when it has none. A logo that cannot be read fails before sending.
    QCoro::Task<QString> onboardClinic(nlohmann::ordered_json fields, std::optional<QString> logoPath);
    QCoro::Task<QString> onboardPartner(nlohmann::ordered_json fields, std::optional<QString> logoPath);

    ApiClient& client() const { return *m_client; }

private:
    QCoro::Task<QString> onboard(QString path, nlohmann::ordered_json fields, std::optional<QString> logoPath,
                                 QString successText);

    std::shared_ptr<ApiClient> m_client;
};

// Records the repository's factory in the locator (the application's start-up does it; the accessor below does
// it itself when no start-up ran, as in tests).
void registerDistributorRepository(ServiceLocator& locator);
// The one repository of the run, from the ServiceLocator.
std::shared_ptr<DistributorRepository> distributorRepository();
