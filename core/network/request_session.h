#pragma once

#include "core/storage/session_generation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The session a request goes out under. It is taken when the work begins (the press, the start of a flush) and
// travels with the request: its bearer token and tenant headers, a refresh on its 401 and the re-send all come
// from it, and once it has ended (a sign-out or another sign-in since) its 401 goes back to the caller untouched.
//
// Two forms:
//   - RequestSession::current(): the session running at the call. Its request reads the stored token and tenant
//     headers when it is prepared and is not sent when the session ended meanwhile. ApiClient takes it itself for
//     every call made without a session.
//   - RequestSession::read(): a snapshot. The account and its tokens read once, together; every request given
//     it carries exactly these values, whatever the keyring holds later (another account signed in by this or
//     another process). A refresh under it renews the snapshot for every later request given it.
//
//   const RequestSession session = co_await RequestSession::read();
//   if (!session.userId()) co_return;                    // nobody is signed in
//   co_await client->post(session, "mobile/sync/", batch);
//
// Copies share one state: a refresh under any copy is seen by all.
class RequestSession {
  public:
    struct Values {
        std::optional<QString> accessToken;
        std::optional<QString> refreshToken;
        std::optional<QString> tenantId;
        std::optional<QString> orgId;
        std::optional<QString> clinicId;
        std::optional<QString> userId;

        bool operator==(const Values&) const = default;
    };

    // The session running now; its values are read when its request is prepared.
    static RequestSession current();
    // A snapshot of the session running now, read together: when the keyring's account or token changes while
    // it is read (a sign-in, also by another process) it is read again. Throws when the keyring cannot be read
    // (KeyringNoAnswer among others) or the session keeps changing.
    static QCoro::Task<RequestSession> read();
    // A snapshot of given values under a given ticket.
    static RequestSession snapshot(SessionTicket ticket, Values values);

    const SessionTicket& ticket() const;
    // True while no sign-in or sign-out happened since the session was taken.
    bool holds() const { return ticket().holds(); }
    bool isSnapshot() const;

    // A snapshot's values as they stand (renewed by a refresh); for current(), what its request was prepared with
    // (the user as this process knew it), empty before.
    Values values() const;
    std::optional<QString> accessToken() const { return values().accessToken; }
    std::optional<QString> refreshToken() const { return values().refreshToken; }
    std::optional<QString> tenantId() const { return values().tenantId; }
    std::optional<QString> orgId() const { return values().orgId; }
    std::optional<QString> clinicId() const { return values().clinicId; }
    std::optional<QString> userId() const { return values().userId; }

    // A refresh under the snapshot renewed its pair (the interceptor's).
    void renew(QString accessToken, QString refreshToken) const;
    // The values a current() session's request was prepared with (the interceptor's); a snapshot keeps its own.
    void prepared(Values values) const;

  private:
    struct State;
    explicit RequestSession(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};
