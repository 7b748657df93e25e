#include "shell/auth/profile_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_response.h"

ProfileRepository::ProfileRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::optional<AppUser>> ProfileRepository::fetchProfile() {
    std::optional<AppUser> user;
    std::exception_ptr refusal;
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("profile/"));
        const auto envelope = ApiResponse<AppUser>::fromJson(
            reply.body, [](const nlohmann::ordered_json& data) -> std::optional<AppUser> {
                if (data.is_null()) return std::nullopt;
                return AppUser::fromJson(data);
            });
        if (envelope.isSuccess()) user = envelope.data;
    } catch (const TransportError& error) {
        // Only a 401 whose refresh the server refused (or that no refresh token could answer) ends the session;
        // a passing failure, a refresh included, must not sign the user out.
        const SessionRefresh refresh = error.sessionRefresh();
        if (error.statusCode() == 401 &&
            (refresh == SessionRefresh::refused || refresh == SessionRefresh::noRefreshToken))
            refusal = std::make_exception_ptr(mapApiFailure(error));
    } catch (...) {
    }
    if (refusal) std::rethrow_exception(refusal);
    co_return user;
}
