/*
 * Keeps one process-wide client in a function-local static; installed() fills an empty slot with
 * the no-op client, also after install() was given null.
 */
#include "shell/auth/sign_in_client.h"

namespace {
std::shared_ptr<SignInClient>& signInClientSlot() {
    static std::shared_ptr<SignInClient> client;
    return client;
}
}  // namespace

std::shared_ptr<SignInClient> SignInClient::installed() {
    if (!signInClientSlot()) signInClientSlot() = std::make_shared<NoopSignInClient>();
    return signInClientSlot();
}

void SignInClient::install(std::shared_ptr<SignInClient> client) { signInClientSlot() = std::move(client); }
