#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>

class ApiClient;

// The purchase orders that clinics and partners sent to the signed-in supplier. Every operation throws
// ApiFailure (after mapApiFailure): the transport, an HTTP status, or a reply whose "status" is not "success".
class SupplierRepository {
public:
    explicit SupplierRepository(std::shared_ptr<ApiClient> client);

    // The dashboard's "data" object (empty when the reply has none).
    QCoro::Task<nlohmann::ordered_json> fetchDashboard();
    // True once the server has fulfilled the order; a refusal throws with the server's message.
    QCoro::Task<bool> fulfillOrder(QString poNumber);

private:
    std::shared_ptr<ApiClient> m_client;
};
