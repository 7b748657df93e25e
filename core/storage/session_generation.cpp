/*
 * Holds the process-wide session number and the tickets compared against it. A ticket keeps the
 * number current when it was taken and holds until advance raises it; reportRefused builds on that
 * to pass on one refusal per session.
 */
#include "core/storage/session_generation.h"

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
    // Generations start at 1, so 0 matches no session and the first refusal gets through.
    static quint64 generation = 0;
    return generation;
}

}  // namespace

quint64 sessionGeneration::current() { return generationSlot(); }

quint64 sessionGeneration::advance() { return ++generationSlot(); }

void sessionGeneration::reportRefused(const SessionTicket& ticket) {
    if (!ticket.holds() || refusedGeneration() == ticket.generation()) return;
    // Recorded before the handler runs, so a report made from inside it stops at the check above.
    // With generation 3 current, a second report of ticket 3 returns there; once advance gives 4,
    // ticket 3 no longer holds.
    refusedGeneration() = ticket.generation();
    if (const auto& handler = refusedHandler()) handler();
}

void sessionGeneration::setRefusedHandler(std::function<void()> handler) { refusedHandler() = std::move(handler); }

SessionTicket SessionTicket::now() { return SessionTicket(sessionGeneration::current()); }

bool SessionTicket::holds() const { return m_generation == sessionGeneration::current(); }
