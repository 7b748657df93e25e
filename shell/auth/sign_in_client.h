#pragma once

#include <QCoro/QCoroTask>

#include <memory>

// The platform's account sign-in client (Google sign-in where the platform has one). The session only ever signs
// it out at logout; where the platform has no such client the installed one is a no-op.
class SignInClient {
public:
    virtual ~SignInClient() = default;

    virtual QCoro::Task<void> signOut() = 0;

    // The installed client; a no-op client until a platform installs its own.
    static std::shared_ptr<SignInClient> installed();
    static void install(std::shared_ptr<SignInClient> client);
};

class NoopSignInClient final : public SignInClient {
public:
    QCoro::Task<void> signOut() override { co_return; }
};
