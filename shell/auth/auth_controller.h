#pragma once

// The signed-in session of the whole application.
//
//   auto auth = authEntry();                      // created on first read; starts the session restore
//   connect(auth.get(), &AuthController::stateChanged, this,
//           [this](const AuthState& previous, const AuthState& current) { ... });
//   currentRoleEntry().value();                   // "MED_REP", or "Unknown" while signed out
//
// Signing out. logout() clears the stored session and publishes the signed-out state. Every app-wide holder
// that keeps data of the signed-in account (notifications and their polling, the marketing workspace,
// supervisor drilldowns, the supplier workspace, workspace badges, one-time credentials) registers a sign-out
// hook once, when it is created, and returns to its initial state in it:
//
//   authEntry()->addSignOutHook([weak = std::weak_ptr(controller)] { if (auto c = weak.lock()) c->reset(); });
//
// Hooks run synchronously when logout starts, before anything is awaited, in the order they were added; a hook
// must not throw and must not start requests for the signed-out account. A sign-in started while a logout is
// still clearing the store waits for it (waitForSignOut), so the next account's tokens are never deleted by the
// previous account's logout.

#include "core/models/outcome.h"
#include "core/storage/session_generation.h"
#include "shell/auth/auth_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

class AuthController : public QObject, public std::enable_shared_from_this<AuthController> {
    Q_OBJECT

public:
    // The restoring state (loading, signed out, role "Unknown"); starts nothing.
    AuthController();

    const AuthState& state() const { return m_state; }

    // Restores a stored session at start-up and releases the held first frame, whatever happens.
    QCoro::Task<void> restoreSession();

    // Stores the tokens (the access token twice when no refresh token is given), the role and the profile's
    // organisation, clinic and user id, and publishes the signed-in state. The role is not checked here.
    QCoro::Task<void> completeLogin(QString accessToken, QString role,
                                    std::optional<nlohmann::ordered_json> profile = std::nullopt,
                                    std::optional<QString> refreshToken = std::nullopt);

    // Replaces the user after a profile save; the role follows the user's, upper-cased. Nothing changes when
    // the session of the ticket (taken when the save started) has ended since.
    void updateUser(const AppUser& user, const SessionTicket& since);

    // Runs the sign-out hooks, signs the platform sign-in client out, clears the stored session and publishes
    // the signed-out state. Remembered credentials and the biometric flag stay. Does not navigate.
    QCoro::Task<void> logout();

    // Creates an account from the registration fields and signs it in. Succeeds when signed in; otherwise it
    // carries the failure's message (also published as the state's error).
    QCoro::Task<Outcome> registerAccount(nlohmann::ordered_json request);

    // Resumes once no logout is clearing the stored session.
    QCoro::Task<void> waitForSignOut();

    void addSignOutHook(std::function<void()> hook);

signals:
    // Every change of the state, with the state before it.
    void stateChanged(const AuthState& previous, const AuthState& current);
    void signOutFinished();

private:
    void publish(AuthState next);
    QCoro::Task<AppUser> storedUser();
    // Registration's sign-in with the fields it sent, for a reply that carried no token.
    QCoro::Task<void> signInAfterRegistration(const nlohmann::ordered_json& request, const QString& replyRole);

    AuthState m_state;
    std::vector<std::function<void()>> m_signOutHooks;
    int m_logoutsRunning = 0;
};

// The app-wide controller: created on first read, which starts the session restore; kept for the run.
std::shared_ptr<AuthController> authEntry();
// Whether the app-wide controller exists already (reading authEntry would create it).
bool hasAuthEntry();
// Tests begin each case without a controller; the next authEntry makes a new one.
void resetAuthEntryForTesting();

// The role of the current AuthState as one watched value.
class CurrentRoleEntry : public QObject {
    Q_OBJECT
public:
    explicit CurrentRoleEntry(QObject* parent = nullptr) : QObject(parent) {}

    QString value() const;

signals:
    // Only when the role itself changes.
    void changed(const QString& role);
};

// Watches authEntry (creating it on first read).
CurrentRoleEntry& currentRoleEntry();
