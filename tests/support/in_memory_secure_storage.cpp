/*
 * Records each operation, settles its outcome from the switches, and only then suspends if hanging
 * is on. Writes and removals share change(), where an absent value erases the key. Suspended
 * operations wait in m_hung, and releaseHung() resumes them.
 */
#include "tests/support/in_memory_secure_storage.h"

std::optional<QString> InMemorySecureStorage::value(const QString& key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return std::nullopt;
    return it->second;
}

bool InMemorySecureStorage::fails(Op op, const QString& key) const {
    if (m_failingKeys.contains(key)) return true;
    // Removals count as writes here, so setFailWrites() covers both.
    return op == Op::read ? m_failReads : m_failWrites;
}

QCoro::Task<std::optional<QString>> InMemorySecureStorage::read(QString key) {
    m_calls.push_back({Op::read, key, std::nullopt});
    const bool failing = fails(Op::read, key);
    // Taken before the possible suspension: if "a" is stored and a write of "b" lands while the
    // read hangs, the read still gives "a".
    std::optional<QString> stored = value(key);
    if (m_hangReads) co_await Hang{this};
    if (failing) throw SecureStorageError("in-memory storage: read of \"" + key.toStdString() + "\" failed");
    co_return stored;
}

QCoro::Task<void> InMemorySecureStorage::write(QString key, std::optional<QString> value) {
    m_calls.push_back({Op::write, key, value});
    co_await change(Op::write, std::move(key), std::move(value));
}

QCoro::Task<void> InMemorySecureStorage::remove(QString key) {
    m_calls.push_back({Op::remove, key, std::nullopt});
    co_await change(Op::remove, std::move(key), std::nullopt);
}

QCoro::Task<void> InMemorySecureStorage::change(Op op, QString key, std::optional<QString> value) {
    const bool failing = fails(op, key);
    if (m_hangWrites) co_await Hang{this};
    if (failing) throw SecureStorageError("in-memory storage: change of \"" + key.toStdString() + "\" failed");
    if (value) {
        m_entries[key] = *value;
    } else {
        m_entries.erase(key);
    }
}

void InMemorySecureStorage::releaseHung() {
    // The list is moved out first because a resumed caller may start another operation that hangs,
    // and adding to the list being walked would invalidate the loop. Such a new one waits for the
    // next release.
    const auto hung = std::move(m_hung);
    m_hung.clear();
    for (const auto waiter : hung) waiter.resume();
}

std::vector<QString> InMemorySecureStorage::keysOf(Op op) const {
    std::vector<QString> keys;
    for (const Call& call : m_calls) {
        if (call.op == op) keys.push_back(call.key);
    }
    return keys;
}
