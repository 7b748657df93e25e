#pragma once

#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/data/whatsapp_outreach_payload.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class ApiClient;

// One page of the follow-up list.
struct FollowUpPage {
    QList<FollowUpUser> users;
    nlohmann::ordered_json kpis = nlohmann::ordered_json::object();
    bool hasMore = false;
};

// The five requests of the new users outreach centre. A reply counts only when its body's "status" is
// "success"; every failure leaves as the ApiFailure of mapApiFailure, a refusal as
// "Unexpected Runtime Error: Exception: " + the server's message or the fallback.
class UsersOutreachRepository {
  public:
    using Json = nlohmann::ordered_json;

    explicit UsersOutreachRepository(std::shared_ptr<ApiClient> client);

    // The query holds "page" first, then the filters in their order.
    QCoro::Task<FollowUpPage> fetchUsers(Json query);
    // The success texts are the server's "message", or the defaults.
    QCoro::Task<QString> bulkCreateLeads(QList<qint64> userIds, std::optional<qint64> campaignId,
                                         QString classification);
    QCoro::Task<QString> createLeadForUser(qint64 userId, std::optional<qint64> campaignId, QString classification);
    QCoro::Task<QString> logOutreach(qint64 userId, QString status, QString notes);
    QCoro::Task<WhatsAppOutreachPayload> fetchWhatsAppPayload(qint64 userId, QString templateKind);

  private:
    std::shared_ptr<ApiClient> m_client;
};

QString userCreateLeadPath(qint64 userId);
QString userLogOutreachPath(qint64 userId);
QString userWhatsAppMessagePath(qint64 userId);
