/*
 * Keeps the keys of the running holds in a state shared by the guard and its holds, and enables
 * the attached controls only while that set is empty. tryHold and join add a key; ending a hold
 * takes one away, and both then run apply. Since each hold shares ownership of the state, it can
 * still end properly after the guard is gone.
 */
#include "shell/ui/busy_guard.h"

#include <utility>

void BusyGuard::Hold::State::apply() {
    const bool idle = running.empty();
    for (const QPointer<QWidget>& control : controls) {
        if (control) control->setEnabled(idle);
    }
    if (changed) changed();
}

BusyGuard::Hold::Hold(std::shared_ptr<State> state, QString key) : m_state(std::move(state)), m_key(std::move(key)) {}

BusyGuard::Hold::Hold(Hold&& other) noexcept
    : m_state(std::exchange(other.m_state, nullptr)), m_key(std::move(other.m_key)) {}

BusyGuard::Hold& BusyGuard::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        release();
        m_state = std::exchange(other.m_state, nullptr);
        m_key = std::move(other.m_key);
    }
    return *this;
}

BusyGuard::Hold::~Hold() { release(); }

void BusyGuard::Hold::release() {
    // Emptying m_state first makes a second release, such as the destructor's, stop at the check
    // below.
    const std::shared_ptr<State> state = std::exchange(m_state, nullptr);
    if (!state) return;
    const auto found = state->running.find(m_key);
    // Erases one entry through the iterator, as erasing by key would drop them all: after two
    // joins under one key, the first release leaves one entry and the controls stay off.
    if (found != state->running.end()) state->running.erase(found);
    state->apply();
}

BusyGuard::BusyGuard() : m_state(std::make_shared<Hold::State>()) {}

BusyGuard::~BusyGuard() {
    // A hold still running must not call back into the screen that owned this guard; its controls are watched
    // by QPointer and may go with it.
    m_state->changed = nullptr;
}

void BusyGuard::attach(QWidget* control) {
    if (!control) return;
    m_state->controls.emplace_back(control);
    control->setEnabled(!isBusy());
}

void BusyGuard::onChange(std::function<void()> changed) { m_state->changed = std::move(changed); }

BusyGuard::Hold BusyGuard::tryHold(const QString& key) {
    if (m_state->running.contains(key)) return {};
    m_state->running.insert(key);
    m_state->apply();
    return Hold(m_state, key);
}

BusyGuard::Hold BusyGuard::join(const QString& key) {
    m_state->running.insert(key);
    m_state->apply();
    return Hold(m_state, key);
}

bool BusyGuard::isBusy() const { return !m_state->running.empty(); }

bool BusyGuard::isBusy(const QString& key) const { return m_state->running.contains(key); }
