/*
 * Posts logins and registrations through ApiClient and unwraps both replies the same way, leaving
 * the judgement of their content to the caller.
 */
#include "shell/auth/auth_repository.h"

#include "core/network/api_client.h"

namespace {

AuthRepository::Envelope readEnvelope(const ApiReply& reply) {
    return AuthRepository::Envelope::fromJson(
        reply.body, [](const nlohmann::ordered_json& data) -> std::optional<nlohmann::ordered_json> {
            // A JSON null becomes none, so callers need not tell the two apart. An empty object is
            // kept as data.
            if (data.is_null()) return std::nullopt;
            return data;
        });
}

}  // namespace

AuthRepository::AuthRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<AuthRepository::Envelope> AuthRepository::login(nlohmann::ordered_json credentials) {
    const ApiReply reply = co_await m_client->post(QStringLiteral("token/"), std::move(credentials));
    co_return readEnvelope(reply);
}

QCoro::Task<AuthRepository::Envelope> AuthRepository::registerAccount(nlohmann::ordered_json request) {
    const ApiReply reply = co_await m_client->post(QStringLiteral("auth/register/"), std::move(request));
    co_return readEnvelope(reply);
}
