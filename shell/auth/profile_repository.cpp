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
    } catch (...) {
        const ApiFailure failure = mapApiFailure(std::current_exception());
        if (failure.kind() == ErrorType::unauthorized || failure.kind() == ErrorType::forbidden)
            refusal = std::make_exception_ptr(failure);
    }
    if (refusal) std::rethrow_exception(refusal);
    co_return user;
}
