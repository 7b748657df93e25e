#pragma once

#include "core/storage/session_generation.h"

#include <QtGlobal>

// One kind of request that can be asked again before its reply (a refresh, a reload after a change, a filter, a
// page). Each request takes a ticket when it starts; when its reply arrives, only the holder of the newest ticket
// may publish it, its failure, or the end of its busy flag. An older reply publishes nothing at all, so it can
// neither bring back old data nor end the busy flag that a newer request has raised. A ticket is also stale once
// the session it was issued in has ended (a sign-out, or a sign-in of anyone): no reply reaches the next account.
//
//   const RequestTicket ticket = m_treeLoads.issue();
//   publish({.isLoading = true});
//   Tree tree = co_await fetchTree();
//   if (!m_treeLoads.accept(ticket)) co_return;      // a newer load is on its way or has landed
//   publish({.isLoading = false, .tree = tree});
class RequestTicket {
public:
    // A ticket of no request: never the newest.
    RequestTicket() = default;

private:
    friend class LatestRequest;
    explicit RequestTicket(quint64 serial) : m_serial(serial), m_session(SessionTicket::now()) {}
    quint64 m_serial = 0;
    SessionTicket m_session = SessionTicket::now();
};

class LatestRequest {
public:
    // Starts a request: every ticket handed out before this one is stale from now on.
    RequestTicket issue() {
        m_waiting = true;
        return RequestTicket(++m_serial);
    }

    // True while the ticket is the newest one (a step between two awaits of one request asks this).
    bool isNewest(const RequestTicket& ticket) const {
        return ticket.m_serial != 0 && ticket.m_serial == m_serial && ticket.m_session.holds();
    }

    // The reply of the ticket's request has arrived: true when it may publish. The newest request is then no
    // longer waiting.
    bool accept(const RequestTicket& ticket) {
        if (!isNewest(ticket)) return false;
        m_waiting = false;
        return true;
    }

    // True while the newest request still waits for its reply.
    bool isWaiting() const { return m_waiting; }

    // Makes every ticket out there stale without starting a request (a reset, a sign-out).
    void supersede() {
        ++m_serial;
        m_waiting = false;
    }

private:
    quint64 m_serial = 0;
    bool m_waiting = false;
};
