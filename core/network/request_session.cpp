/*
 * Holds the session values a request travels with, in one state block that copies share through a
 * pointer. current() starts with empty values that prepared() fills later, while read() collects a
 * consistent set from the store and returns it through snapshot(). After that, renew() swaps the
 * token pair in place.
 */
#include "core/network/request_session.h"

#include "core/storage/session_store.h"

#include <stdexcept>

// Reached through a shared pointer, which is why the const methods renew() and prepared() can
// change it for all copies.
struct RequestSession::State {
    SessionTicket ticket;
    bool snapshot = false;
    Values values;
};

RequestSession::RequestSession(std::shared_ptr<State> state) : m_state(std::move(state)) {}

RequestSession RequestSession::current() {
    return RequestSession(std::make_shared<State>(State{SessionTicket::now(), false, {}}));
}

RequestSession RequestSession::snapshot(SessionTicket ticket, Values values) {
    return RequestSession(std::make_shared<State>(State{ticket, true, std::move(values)}));
}

QCoro::Task<RequestSession> RequestSession::read() {
    SessionStore& store = SessionStore::instance();
    // A sign-in clears every entry and then writes the new ones one by one: a single pass may see the user of
    // one account and the token of the next. The user and the token read again after the others tell.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Taken before the first read, so a sign-in or sign-out during any of the awaits below
        // makes holds() false and the pass is discarded.
        const SessionTicket ticket = SessionTicket::now();
        Values values;
        values.userId = co_await store.readUserId();
        values.tenantId = co_await store.readTenantId();
        values.orgId = co_await store.readOrgId();
        values.clinicId = co_await store.readClinicId();
        values.accessToken = co_await store.readAccessToken();
        values.refreshToken = co_await store.readRefreshToken();
        // If the first read gave user A and the store now gives B, the comparison fails and the
        // next pass starts with fresh values.
        const std::optional<QString> userAgain = co_await store.readUserId();
        const std::optional<QString> accessAgain = co_await store.readAccessToken();
        if (ticket.holds() && userAgain == values.userId && accessAgain == values.accessToken)
            co_return snapshot(ticket, std::move(values));
    }
    throw std::runtime_error("the session kept changing while it was read");
}

const SessionTicket& RequestSession::ticket() const { return m_state->ticket; }

bool RequestSession::isSnapshot() const { return m_state->snapshot; }

// Returns a copy, so a set already fetched does not change when renew() runs later.
RequestSession::Values RequestSession::values() const { return m_state->values; }

void RequestSession::renew(QString accessToken, QString refreshToken) const {
    m_state->values.accessToken = std::move(accessToken);
    m_state->values.refreshToken = std::move(refreshToken);
}

void RequestSession::prepared(Values values) const {
    if (!m_state->snapshot) m_state->values = std::move(values);
}
