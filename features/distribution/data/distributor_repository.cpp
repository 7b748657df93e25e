#include "features/distribution/data/distributor_repository.h"

#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/distribution_requests.h"

DistributorRepository::DistributorRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<DistributorDashboardData> DistributorRepository::fetchDashboard() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("partners/distributor/dashboard/"));
        ensureSuccessResponse(reply);
        co_return DistributorDashboardData::fromData(jsonio::member(reply.body, "data"));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> DistributorRepository::toggleSupplier(qint64 partnerId) {
    try {
        ensureSuccessResponse(co_await m_client->post(toggleSupplierPath(partnerId)));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> DistributorRepository::toggleClinic(QString facilityId) {
    try {
        ensureSuccessResponse(co_await m_client->post(toggleClinicPath(facilityId)));
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<void> DistributorRepository::requestPayout(QString justification, double amount) {
    try {
        nlohmann::ordered_json body{{"amount", amount}, {"justification", justification.toStdString()}};
        ensureSuccessResponse(co_await m_client->post(QStringLiteral("partners/distributor/ajax/request-payout/"),
                                                      std::move(body)));
    } catch (...) {
        rethrowMapped();
    }
}

std::shared_ptr<DistributorRepository> distributorRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    if (!locator.isRegistered<DistributorRepository>()) {
        locator.registerLazy<DistributorRepository>(
            [] { return std::make_shared<DistributorRepository>(ServiceLocator::instance().get<ApiClient>()); });
    }
    return locator.get<DistributorRepository>();
}
