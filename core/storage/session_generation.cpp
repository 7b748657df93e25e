#include "core/storage/session_generation.h"

#include "core/storage/session_store.h"

namespace {

quint64& generationSlot() {
    static quint64 generation = 1;
    return generation;
}

std::function<void()>& refusedHandler() {
    static std::function<void()> handler;
    return handler;
}

// The generation whose refusal was handed on already.
quint64& refusedGeneration() {
    static quint64 generation = 0;
    return generation;
}

bool isSet(const std::optional<QString>& value) { return value && !value->trimmed().isEmpty(); }

}  // namespace

quint64 sessionGeneration::current() { return generationSlot(); }

quint64 sessionGeneration::advance() { return ++generationSlot(); }

void sessionGeneration::reportRefused(const SessionTicket& ticket) {
    if (!ticket.holds() || refusedGeneration() == ticket.generation()) return;
    refusedGeneration() = ticket.generation();
    if (const auto& handler = refusedHandler()) handler();
}

void sessionGeneration::setRefusedHandler(std::function<void()> handler) { refusedHandler() = std::move(handler); }

SessionTicket SessionTicket::now() { return SessionTicket(sessionGeneration::current()); }

bool SessionTicket::holds() const { return m_generation == sessionGeneration::current(); }

QCoro::Task<std::optional<SessionAccount>> readSignedInAccount() {
    SessionStore& store = SessionStore::instance();
    const std::optional<QString> access = co_await store.readAccessToken();
    const std::optional<QString> userId = co_await store.readUserId();
    if (!isSet(access) || !isSet(userId)) co_return std::nullopt;
    const std::optional<QString> tenantId = co_await store.readTenantId();
    const std::optional<QString> orgId = co_await store.readOrgId();
    co_return SessionAccount{*userId, tenantId.value_or(QString()), orgId.value_or(QString())};
}
