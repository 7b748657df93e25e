#include "shell/auth/session_end.h"

#include "core/l10n/bilingual.h"

#include <utility>

namespace {

struct Notice {
    // The name the session of the ticket was entered with.
    QString identifier;
    std::optional<SessionTicket> session;
    // Set when the server ended a session: the name to fill on the next login page.
    std::optional<QString> ended;
};

Notice& notice() {
    static Notice held;
    return held;
}

// The user name of a user the server described; a user rebuilt from storage has the stand-in "user" and no e-mail.
QString ownUserName(const std::optional<AppUser>& user) {
    if (!user || user->username.isEmpty()) return {};
    if (user->username == QStringLiteral("user") && user->email.isEmpty()) return {};
    return user->username;
}

}  // namespace

void sessionEnd::noteSignedIn(const QString& identifier, const SessionTicket& session) {
    notice().identifier = identifier;
    notice().session = session;
}

void sessionEnd::noteEndedByServer(const std::optional<AppUser>& user) {
    Notice& held = notice();
    const bool entered = held.session && held.session->holds() && !held.identifier.isEmpty();
    held.ended = entered ? held.identifier : ownUserName(user);
    noteSessionEnds();
}

void sessionEnd::noteSessionEnds() {
    notice().identifier.clear();
    notice().session.reset();
}

std::optional<QString> sessionEnd::takeEndedByServer() { return std::exchange(notice().ended, std::nullopt); }

QString sessionEnd::endedText() {
    return tr2("Your session has ended. Please sign in again.", "انتهت جلستك. يرجى تسجيل الدخول مجددًا.");
}
