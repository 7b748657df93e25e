/*
 * Runs the application's session: it restores a stored one at start-up, signs in, registers and
 * logs out, and replaces one AuthState value that listeners follow through stateChanged. Tokens,
 * role and profile details are kept in SessionStore beside that state. completeLogin and logout
 * each advance the session generation, which ends the tickets taken before, and a count of running
 * logouts holds a new sign-in back until the store has been cleared. The accessors at the end
 * create the controller on first use and connect its listeners before the restore starts.
 */
#include "shell/auth/auth_controller.h"

#include "core/l10n/bilingual.h"
#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/network/api_failure.h"
#include "core/startup/app_host.h"
#include "core/startup/detached_task.h"
#include "core/storage/session_store.h"
#include "shell/auth/auth_repository.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/profile_repository.h"
#include "shell/auth/queued_work.h"
#include "shell/auth/session_end.h"
#include "shell/auth/sign_in_client.h"
#include "shell/auth/user_role.h"

#include <QCoro/QCoroSignal>

using nlohmann::ordered_json;

namespace {

// An absent value and an empty string count alike as not given.
bool isSet(const std::optional<QString>& value) { return value && !value->isEmpty(); }

// An empty role takes the fallback as well. The fallback is returned unchanged, so it must be
// passed in upper case; "med_rep" gives "MED_REP".
QString upperRoleOr(const std::optional<QString>& role, const QString& fallback) {
    return isSet(role) ? role->toUpper() : fallback;
}

// A member that is an object, or nullptr.
const ordered_json* objectMember(const ordered_json& data, std::string_view key) {
    // A missing key and a value of another type both end as nullptr, so callers need one test. The
    // result is not a copy: data must outlive it.
    const ordered_json* value = jsonio::member(data, key);
    return value && value->is_object() ? value : nullptr;
}

// Carries a text already written for the user. registerAccount shows it as it is, while other
// failures get their message from mapApiFailure.
class RegistrationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

AuthController::AuthController() = default;

void AuthController::publish(AuthState next) {
    // Callers build next with copyWith before this move empties m_state. The new state is in place
    // before the signal, so a directly connected slot that reads state() finds what it was handed
    // as current.
    AuthState previous = std::move(m_state);
    m_state = std::move(next);
    emit stateChanged(previous, m_state);
}

void AuthController::addSignOutHook(std::function<void()> hook) { m_signOutHooks.push_back(std::move(hook)); }

// The count is tested again after each signal, because another logout may have begun before this
// coroutine resumed. With no logout running it ends without suspending.
QCoro::Task<void> AuthController::waitForSignOut() {
    // Keeps the controller alive while the coroutine is suspended. shared_from_this throws unless
    // a shared_ptr already owns the controller, so it has to be created the way authEntry does it.
    auto self = shared_from_this();
    while (m_logoutsRunning > 0) co_await qCoro(this, &AuthController::signOutFinished);
}

// Rebuilds a user from the stored values alone, for a restore that received no profile.
QCoro::Task<AppUser> AuthController::storedUser() {
    SessionStore& store = SessionStore::instance();
    const auto userId = co_await store.readUserId();
    const auto role = co_await store.readRole();
    const auto clinicId = co_await store.readClinicId();
    const auto clinicName = co_await store.readClinicName();
    const auto orgId = co_await store.readOrgId();
    const auto orgName = co_await store.readOrgName();

    AppUser user;
    // An id that is missing or does not parse becomes 0, the same id completeLogin gives a user
    // without a profile.
    user.id = userId ? jsonio::parseInteger(userId->toStdString()).value_or(0) : 0;
    user.username = QStringLiteral("user");
    user.email = QString();
    user.role = upperRoleOr(role, UserRole::medRep);
    // The organisation's name stands in for the person's, then the clinic's. With an empty orgName
    // and the clinicName "North", fullName becomes "North".
    if (isSet(orgName)) {
        user.fullName = *orgName;
    } else if (isSet(clinicName)) {
        user.fullName = *clinicName;
    } else {
        user.fullName = QStringLiteral("Authenticated User");
    }
    user.clinicId = clinicId;
    user.clinicName = clinicName;
    user.partnerOrganizationId = orgId;
    user.partnerName = orgName;
    co_return user;
}

// Without a token the state becomes signed out; an unrecognized role or a session refused by the
// server also purges the store. A fetched profile signs the user in, and when the fetch merely
// fails the stored values do, so starting without a connection keeps the session.
QCoro::Task<void> AuthController::restoreSession() {
    auto self = shared_from_this();
    SessionStore& store = SessionStore::instance();
    // C++ allows no co_await inside a catch handler, so the exception is kept here and reported
    // after the try block. The other coroutines do the same.
    std::exception_ptr failure;
    try {
        co_await store.warmUp();
        const auto token = co_await store.readAccessToken();
        const auto storedRole = co_await store.readRole();
        // A missing role counts as medRep and then goes through the same check as a stored one.
        const QString role = upperRoleOr(storedRole, UserRole::medRep);

        if (!isSet(token)) {
            publish(m_state.copyWith(false, false));
        } else if (!UserRole::isRestoreRole(role)) {
            logWarning(QStringLiteral("Stored session role (") + role + QStringLiteral(") is unrecognized. Purging session."));
            co_await store.clearSession();
            publish(m_state.copyWith(false, false));
        } else {
            // Stays empty after a failure that is not a refusal, which leads to the offline branch
            // below.
            std::optional<AppUser> profile;
            bool refused = false;
            try {
                // fetchProfile turns passing failures into an empty result and throws ApiFailure
                // when the session itself is refused. The handlers below separate that refusal
                // from anything else raised here.
                const auto repository = profileRepository();
                profile = co_await repository->fetchProfile();
            } catch (const ApiFailure& refusal) {
                // The server no longer honours this session: keeping it would only fail every request.
                refused = refusal.kind() == ErrorType::unauthorized;
                if (!refused) logWarning(QStringLiteral("Failed to fetch profile during session restore: ") + refusal.message());
            } catch (...) {
                logWarning(QStringLiteral("Failed to fetch profile during session restore: ") +
                               errorText(std::current_exception()),
                           std::current_exception());
            }

            if (refused) {
                logWarning(QStringLiteral("Stored session was refused by the server. Purging session."));
                co_await store.clearSession();
                publish(m_state.copyWith(false, false));
            } else if (profile) {
                // Without an id in the profile the stored organisation is left as it is. With an
                // id but no name, an empty name is saved.
                if (isSet(profile->partnerOrganizationId)) {
                    const std::optional<QString> name = profile->partnerName.value_or(QString());
                    co_await store.saveOrganization(profile->partnerOrganizationId, name);
                }
                if (isSet(profile->clinicId)) {
                    const std::optional<QString> name = profile->clinicName.value_or(QString());
                    co_await store.saveClinic(profile->clinicId, name);
                }
                const QString profileRole = profile->role.toUpper();
                publish(m_state.copyWith(false, true, *profile, profileRole));
            } else {
                AppUser offline = co_await storedUser();
                // Copied out first because offline is moved in the next call, and C++ does not fix
                // the order in which arguments are evaluated.
                const QString offlineRole = offline.role;
                publish(m_state.copyWith(false, true, std::move(offline), offlineRole));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A failing store read or write ends here too: the state stops loading and is not
    // authenticated, and this step does not clear the store.
    if (failure) {
        co_await reportError(failure);
        publish(m_state.copyWith(false, false));
    }
    // Stands after the failure handling so that both outcomes reach it. By then a state with
    // isLoading false has been published, so the first frame does not show the loading state.
    releaseFirstFrame();
}

// The parameters are taken by value because the coroutine can still be running after the caller's
// own arguments are gone.
QCoro::Task<void> AuthController::completeLogin(QString accessToken, QString role,
                                                std::optional<ordered_json> profile,
                                                std::optional<QString> refreshToken) {
    auto self = shared_from_this();
    // Has to come before anything is saved: a logout still under way would erase the new tokens
    // with its clearSession.
    co_await waitForSignOut();
    // A new session: whatever the previous one left running writes nothing from here on.
    sessionGeneration::advance();
    // Taken with no await since the advance, so the ticket belongs to this session. A later logout
    // or sign-in advances again and ends it.
    const SessionTicket since = SessionTicket::now();
    SessionStore& store = SessionStore::instance();
    const QString upperRole = role.toUpper();
    const std::optional<QString> access = accessToken;
    // Only an absent refresh token is replaced; an empty string would be stored as it is.
    const std::optional<QString> refresh = refreshToken.value_or(accessToken);
    co_await store.saveTokens(access, refresh, since);
    const std::optional<QString> storedRole = upperRole;
    co_await store.saveRole(storedRole, since);

    AppUser user;
    if (!profile) {
        user.id = 0;
        user.username = QStringLiteral("user");
        user.email = QString();
        user.role = upperRole;
        user.fullName = QStringLiteral("Authenticated User");
    } else {
        user = AppUser::fromJson(*profile);
        if (isSet(user.partnerOrganizationId)) {
            const std::optional<QString> name = user.partnerName.value_or(QString());
            co_await store.saveOrganization(user.partnerOrganizationId, name, since);
        }
        if (isSet(user.clinicId)) {
            const std::optional<QString> name = user.clinicName.value_or(QString());
            co_await store.saveClinic(user.clinicId, name, since);
        }
        const std::optional<QString> userId = QString::number(user.id);
        co_await store.saveUserId(userId, since);
    }
    // A logout or a newer sign-in may have run during the saves. Publishing now would show an
    // ended session as signed in.
    if (!since.holds()) co_return;
    // The published role is the argument's, not the profile's. The last argument drops an error
    // left by an earlier attempt.
    publish(m_state.copyWith(false, true, std::move(user), upperRole, std::nullopt, true));
}

void AuthController::updateUser(const AppUser& user, const SessionTicket& since) {
    // The ticket stops a save begun under an earlier session, whose user would otherwise replace
    // the current one.
    if (!since.holds() || !m_state.isAuthenticated) return;
    publish(m_state.copyWith(std::nullopt, std::nullopt, user, user.role.toUpper()));
}

QCoro::Task<void> AuthController::logout() {
    auto self = shared_from_this();
    // Raised before the first await, so a sign-in that starts later sees it and waits. Logouts can
    // overlap, hence a count: going from 2 to 1 emits nothing, from 1 to 0 emits signOutFinished.
    ++m_logoutsRunning;
    // Comes before the hooks, so work still running for the account has lost its ticket by the
    // time its holders are reset.
    sessionGeneration::advance();
    for (const auto& hook : m_signOutHooks) {
        // One holder failing to reset must not keep the session from being cleared.
        try {
            hook();
        } catch (...) {
            logWarning(QStringLiteral("A sign-out hook failed"), std::current_exception());
        }
    }

    // A failure of the platform client is only logged, because the stored session must be cleared
    // regardless.
    try {
        const auto client = SignInClient::installed();
        co_await client->signOut();
    } catch (...) {
        logWarning(QStringLiteral("Sign-in client sign-out failed"), std::current_exception());
    }

    std::exception_ptr failure;
    try {
        co_await SessionStore::instance().clearSession();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_await reportError(failure);

    // Published even when clearing failed, and before the count drops: a waiting sign-in resumes
    // after this state, so it cannot overwrite the new signed-in one. signedOut() is used because
    // copyWith cannot remove the user.
    publish(AuthState::signedOut());
    --m_logoutsRunning;
    if (m_logoutsRunning == 0) emit signOutFinished();
}

QCoro::Task<Outcome> AuthController::registerAccount(ordered_json request) {
    auto self = shared_from_this();
    // Starts loading and clears the previous error; the user, role and authentication stay as they
    // were.
    publish(m_state.copyWith(true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));

    std::exception_ptr failure;
    try {
        const auto repository = authRepository();
        const auto reply = co_await repository->registerAccount(request);
        // Data that is absent or no object becomes {}, so the lookups find nothing and the sign-in
        // branch follows. The pointers below refer into this copy, which lives in the coroutine
        // across the awaits.
        const ordered_json data = reply.data && reply.data->is_object() ? *reply.data : ordered_json::object();
        const ordered_json* tokens = objectMember(data, "tokens");
        const ordered_json* inner = objectMember(data, "data");
        const ordered_json* profile = objectMember(data, "user_profile");

        // The token is looked for in data itself, then in "tokens", then in a nested "data", each
        // only when the earlier places gave none. A reply of {"tokens": {"access": "a1"}} gives
        // "a1".
        std::optional<QString> token = jsonio::optText(data, {"access", "token"});
        if (!token && tokens) token = jsonio::optText(*tokens, "access");
        if (!token && inner) token = jsonio::optText(*inner, "access");

        // The role in the reply comes first, then its profile's, and last the one the registration
        // asked for.
        std::optional<QString> replyRole = jsonio::optText(data, "role");
        if (!replyRole && profile) replyRole = jsonio::optText(*profile, "role");
        if (!replyRole) replyRole = jsonio::optText(request, "role");

        if (isSet(token)) {
            std::optional<QString> refresh = jsonio::optText(data, "refresh");
            if (!refresh && tokens) refresh = jsonio::optText(*tokens, "refresh");
            if (!refresh && inner) refresh = jsonio::optText(*inner, "refresh");
            const QString role = upperRoleOr(replyRole, UserRole::medRep);
            // Checked before completeLogin, which stores tokens without looking at the role, so a
            // refused role leaves nothing in the store.
            if (!UserRole::isSignInRole(role))
                throw RegistrationRefused(tr2(QStringLiteral("Access Restricted: Role (") + role +
                                                  QStringLiteral(") is not authorized."),
                                              QStringLiteral("عذراً، هذا الحساب غير مصرح له بالدخول إلى منظومة ترلون."))
                                              .toStdString());
            std::optional<ordered_json> profileMap;
            if (profile) profileMap = *profile;
            // An empty refresh token is passed on as none, so that completeLogin stores the access
            // token in its place.
            std::optional<QString> refreshToken;
            if (isSet(refresh)) refreshToken = refresh;
            const QString access = *token;
            co_await completeLogin(access, role, profileMap, refreshToken);
        } else {
            const QString fallbackRole = replyRole.value_or(QString());
            co_await signInAfterRegistration(request, fallbackRole);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await reportError(failure);
        QString message;
        // Rethrowing is how the kept exception's type is found; the catch-all below stops it from
        // leaving this block.
        try {
            std::rethrow_exception(failure);
        } catch (const RegistrationRefused& refusal) {
            message = QString::fromStdString(refusal.what());
        } catch (...) {
            message = mapApiFailure(failure).message();
        }
        // Ends loading and sets the error only, so a session that was signed in before the attempt
        // remains.
        publish(m_state.copyWith(false, std::nullopt, std::nullopt, std::nullopt, message));
        co_return Outcome::failure(message);
    }
    // The name to sign in again with, should the server end this session: the one registered with.
    if (m_state.isAuthenticated) {
        // Reads the same keys in the same order as the username in signInAfterRegistration.
        if (const auto name = jsonio::optText(request, {"phone", "username"}); isSet(name)) sessionEnd::noteSignedIn(*name);
    }
    co_return Outcome::success();
}

// Both references are used after awaits, so the caller must keep them alive until the task ends.
// registerAccount does so by awaiting it with values from its own frame.
QCoro::Task<void> AuthController::signInAfterRegistration(const ordered_json& request, const QString& replyRole) {
    ordered_json credentials = {
        {"username", jsonio::optText(request, {"phone", "username"}).value_or(QString()).toStdString()},
        {"password", jsonio::text(request, "password").toStdString()},
    };
    const auto repository = authRepository();
    const auto reply = co_await repository->login(std::move(credentials));
    const ordered_json data = reply.data && reply.data->is_object() ? *reply.data : ordered_json::object();
    const ordered_json* profile = objectMember(data, "user_profile");
    const auto access = jsonio::optText(data, {"access", "token"});
    // Not a RegistrationRefused, so registerAccount asks mapApiFailure for the message to show.
    if (!isSet(access)) throw std::runtime_error("The sign-in after registration returned no access token.");
    const auto refresh = jsonio::optText(data, "refresh");

    std::optional<QString> profileRole = profile ? jsonio::optText(*profile, "role") : std::nullopt;
    // The role from this sign-in's profile wins over the registration's. With an empty profile
    // role and the replyRole "med_rep" the result is "MED_REP"; with both empty it is medRep.
    const QString role = isSet(profileRole) ? profileRole->toUpper() : upperRoleOr(replyRole, UserRole::medRep);
    if (!UserRole::isSignInRole(role))
        throw RegistrationRefused(tr2(QStringLiteral("Access Restricted: Role (") + role +
                                          QStringLiteral(") is not authorized."),
                                      QStringLiteral("عذراً، هذا الحساب غير مصرح له بالدخول إلى منظومة ترلون."))
                                      .toStdString());
    // A missing profile is passed as an empty object, not as none, so completeLogin builds the
    // user with fromJson and saves a user id.
    const std::optional<ordered_json> profileMap = profile ? *profile : ordered_json::object();
    std::optional<QString> refreshToken;
    if (isSet(refresh)) refreshToken = refresh;
    const QString accessToken = *access;
    co_await completeLogin(accessToken, role, profileMap, refreshToken);
}

namespace {

std::shared_ptr<AuthController>& authSlot() {
    static std::shared_ptr<AuthController> controller;
    return controller;
}

// The entry is never deleted and survives resetAuthEntryForTesting, so its watchers stay connected
// when a new controller is made.
CurrentRoleEntry*& roleEntrySlot() {
    static CurrentRoleEntry* entry = nullptr;
    return entry;
}

}  // namespace

bool hasAuthEntry() { return authSlot() != nullptr; }

// Drops only the slot's reference. A controller with a coroutine still running lives until that
// ends.
void resetAuthEntryForTesting() { authSlot().reset(); }

CurrentRoleEntry& currentRoleEntry() {
    if (!roleEntrySlot()) roleEntrySlot() = new CurrentRoleEntry();
    // Called for its effect: it creates the controller, already connected to the role entry, when
    // there is none.
    authEntry();
    return *roleEntrySlot();
}

QString CurrentRoleEntry::value() const { return authEntry()->state().role; }

std::shared_ptr<AuthController> authEntry() {
    auto& slot = authSlot();
    if (slot) return slot;
    // The slot is filled before the connections and the restore, so a call to authEntry from
    // within them gets this controller, not a second one.
    slot = std::make_shared<AuthController>();
    if (!roleEntrySlot()) roleEntrySlot() = new CurrentRoleEntry();
    // Connected before restoreSession is called, because a QCoro task starts running at once and
    // may publish before it first suspends.
    QObject::connect(slot.get(), &AuthController::stateChanged, roleEntrySlot(),
                     [](const AuthState& previous, const AuthState& current) {
                         if (previous.role != current.role) emit roleEntrySlot()->changed(current.role);
                     });
    // Actions an account left queued leave once it is signed in again, without waiting for the user to act.
    QObject::connect(slot.get(), &AuthController::stateChanged, slot.get(),
                     [](const AuthState& previous, const AuthState& current) {
                         // Reacts only to the step from signed out to signed in, so a profile
                         // update does not send the queue again.
                         if (current.isAuthenticated && !previous.isAuthenticated) sendQueuedWorkOfSignedInAccount();
                     });
    // The restore runs on without being awaited; the controller keeps itself alive until it ends.
    startDetached(slot->restoreSession());
    return slot;
}
