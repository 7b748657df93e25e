#pragma once

#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/network/api_response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

// The data access of one partner dashboard: one GET of "marketing/dashboards/<type>/". Every failure (the
// transport, an HTTP status, a refused envelope, a reply of the wrong shape) leaves fetch as an ApiFailure.
// Record names its type key and the text of a refusal without a message.
template <class Record>
class PartnerDashboardRepository {
  public:
    explicit PartnerDashboardRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

    static QString endpoint() {
        return QStringLiteral("marketing/dashboards/") + QLatin1String(Record::kTypeKey) + QLatin1Char('/');
    }

    QCoro::Task<Record> fetch() {
        try {
            const ApiReply reply = co_await m_client->get(endpoint());
            if (!isSuccessEnvelope(reply.body)) refuse(reply.body, Record::kDefaultFailure);
            const jsonio::Json* data = jsonio::member(reply.body, "data");
            if (!data || !data->is_object()) throw jsonio::JsonShapeError("\"data\" is not an object");
            co_return Record::fromJson(*data);
        } catch (...) {
            rethrowMapped();
        }
    }

  private:
    std::shared_ptr<ApiClient> m_client;
};
