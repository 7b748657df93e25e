#include "shell/auth/sign_in_client.h"

namespace {
std::shared_ptr<SignInClient>& slot() {
    static std::shared_ptr<SignInClient> client;
    return client;
}
}  // namespace

std::shared_ptr<SignInClient> SignInClient::installed() {
    if (!slot()) slot() = std::make_shared<NoopSignInClient>();
    return slot();
}

void SignInClient::install(std::shared_ptr<SignInClient> client) { slot() = std::move(client); }
