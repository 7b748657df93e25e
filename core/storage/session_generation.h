#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Which session the application is in. Every sign-in and every sign-out advances the generation; an operation
// that will write session or user state (tokens, the user, remembered credentials, a holder's data of the user)
// takes a ticket when it starts and writes nothing once the ticket no longer holds, so that nothing an account
// left running reaches the next one.
//
//   const SessionTicket since = SessionTicket::now();
//   const Reply reply = co_await fetch();
//   if (!since.holds()) co_return;                   // signed out, or someone else signed in, meanwhile
//
// SessionStore's writes check their ticket themselves (by default the one of the moment they are called).
class SessionTicket {
public:
    // A ticket of the session running now.
    static SessionTicket now();

    // True while no sign-in or sign-out happened since the ticket was taken.
    bool holds() const;
    quint64 generation() const { return m_generation; }

    bool operator==(const SessionTicket&) const = default;

private:
    explicit SessionTicket(quint64 generation) : m_generation(generation) {}
    quint64 m_generation = 0;
};

namespace sessionGeneration {
// The generation running now; starts at 1.
quint64 current();
// A session begins or ends: every ticket taken before is void from here on. Gives the new generation.
quint64 advance();

// The server refused to renew the session of the ticket (its token refresh answered 401 or 400). The handler (the
// shell's: it ends the session as a sign-out does) runs once per session: only while the ticket still holds.
void reportRefused(const SessionTicket& ticket);
void setRefusedHandler(std::function<void()> handler);
}  // namespace sessionGeneration
