#pragma once

#include "core/models/app_user.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The signed-in user's own record.
class ProfileRepository {
public:
    explicit ProfileRepository(std::shared_ptr<ApiClient> client);
    virtual ~ProfileRepository() = default;

    // GET "profile/": the user when the reply's "status" is "success" and it carries "data"; none for any other
    // reply and for every transport or parsing failure, without a report. The one exception: a refusal of the
    // session itself (a 401 whose token refresh the server refused, or with no refresh token to try) is thrown
    // as its ApiFailure (unauthorized), so that a restore can tell a dead session from a passing failure.
    virtual QCoro::Task<std::optional<AppUser>> fetchProfile();

private:
    std::shared_ptr<ApiClient> m_client;
};
