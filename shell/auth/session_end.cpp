#include "shell/auth/session_end.h"

#include "core/l10n/bilingual.h"

namespace {

struct Notice {
    QString identifier;
    bool ended = false;
};

Notice& notice() {
    static Notice held;
    return held;
}

}  // namespace

void sessionEnd::noteSignedIn(const QString& identifier) { notice() = {identifier, false}; }

void sessionEnd::noteEndedByServer() { notice().ended = true; }

std::optional<QString> sessionEnd::takeEndedByServer() {
    if (!notice().ended) return std::nullopt;
    notice().ended = false;
    return notice().identifier;
}

QString sessionEnd::endedText() {
    return tr2("Your session has ended. Please sign in again.", "انتهت جلستك. يرجى تسجيل الدخول مجددًا.");
}
