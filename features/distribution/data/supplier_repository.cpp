/*
 * Reads the supplier's dashboard and fulfils purchase orders through the shared ApiClient. Both
 * calls take the same path: await the reply, refuse a body that is not a success envelope, and let
 * rethrowMapped in the catch block turn whatever was thrown, the refusal included, into the
 * failure callers see.
 */
#include "features/distribution/data/supplier_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "core/network/path_segment.h"

using Json = nlohmann::ordered_json;

SupplierRepository::SupplierRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Json> SupplierRepository::fetchDashboard() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("partners/supplier/dashboard/"));
        // No fallback text: a refusal without a message reads "Exception" alone.
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "");
        const auto it = reply.body.find("data");
        // Data that is present but not an object, such as null or a list, also gives an empty
        // object, so callers can look up keys without a type check.
        co_return it != reply.body.end() && it->is_object() ? *it : Json::object();
    } catch (...) {
        rethrowMapped();
    }
}

QCoro::Task<bool> SupplierRepository::fulfillOrder(QString poNumber) {
    try {
        const QString path =
            QStringLiteral("partners/supplier/po/") + requestPathSegment(poNumber) + QStringLiteral("/fulfill/");
        const ApiReply reply = co_await m_client->post(path);
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to fulfill purchase order.");
        co_return true;
    } catch (...) {
        rethrowMapped();
    }
}
