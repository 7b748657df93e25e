/*
 * Installs a verifier that reports no support and fails every prompt; the registrar is unused.
 */
#include "platform/plugins/local_user_verification/unavailable_user_verification.h"
#include "platform/plugins/native_plugins.h"

#include <memory>

void registerLocalUserVerificationPlugin(KestrelPluginRegistrarRef) {
    LocalUserVerification::install(std::make_shared<UnavailableUserVerification>());
}
