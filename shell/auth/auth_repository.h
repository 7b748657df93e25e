#pragma once

#include "core/network/api_response.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <nlohmann/json.hpp>

class ApiClient;

// The token calls of the session. Both return the reply envelope with its "data" as it came; neither looks at
// "status". Failures of the HTTP client propagate as it raises them; a reply that is no JSON object raises a
// JSON type error.
class AuthRepository {
public:
    using Envelope = ApiResponse<nlohmann::ordered_json>;

    explicit AuthRepository(std::shared_ptr<ApiClient> client);
    virtual ~AuthRepository() = default;

    // POST "token/" with {"username", "password"}.
    virtual QCoro::Task<Envelope> login(nlohmann::ordered_json credentials);
    // POST "auth/register/" with the registration fields.
    virtual QCoro::Task<Envelope> registerAccount(nlohmann::ordered_json request);

private:
    std::shared_ptr<ApiClient> m_client;
};
