#pragma once

#include <memory>

#include "core/storage/secure_storage.h"

#include <QSet>
#include <QString>

#include <coroutine>
#include <map>
#include <optional>
#include <vector>

// Secure storage held in memory, with switches to make operations fail or hang, and a record of every call.
// Operations complete at once unless hung. A hung operation stays suspended until releaseHung(): a hung read
// then gives the value stored when it was called, a hung write or removal lands only then. Whether an
// operation fails is decided when it is called, and a failing one changes nothing.
class InMemorySecureStorage : public SecureStorage {
public:
    enum class Op { read, write, remove };
    struct Call {
        Op op;
        QString key;
        // The written value; none for reads, removals and writes of an absent value.
        std::optional<QString> value;
    };

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, std::optional<QString> value) override;
    QCoro::Task<void> remove(QString key) override;

    // A keyring holding the session a sign-in of the user leaves: the user's id and an access token.
    static std::shared_ptr<InMemorySecureStorage> signedIn(const QString& userId = QStringLiteral("user-1")) {
        auto storage = std::make_shared<InMemorySecureStorage>();
        storage->set(QStringLiteral("user_id"), userId);
        storage->set(QStringLiteral("access_token"), QStringLiteral("access-") + userId);
        return storage;
    }

    // Direct access to the entries, bypassing switches and the record.
    void set(const QString& key, const QString& value) { m_entries[key] = value; }
    std::optional<QString> value(const QString& key) const;
    const std::map<QString, QString>& entries() const { return m_entries; }

    void setFailReads(bool fail) { m_failReads = fail; }
    // Writes and removals.
    void setFailWrites(bool fail) { m_failWrites = fail; }
    // Every operation on these keys fails.
    void setFailingKeys(QSet<QString> keys) { m_failingKeys = std::move(keys); }

    void setHangReads(bool hang) { m_hangReads = hang; }
    // Writes and removals.
    void setHangWrites(bool hang) { m_hangWrites = hang; }
    // Completes every hung operation, in the order they were called.
    void releaseHung();
    std::size_t hungCount() const { return m_hung.size(); }

    const std::vector<Call>& calls() const { return m_calls; }
    // The keys of the recorded calls of one kind, in call order.
    std::vector<QString> keysOf(Op op) const;
    void clearCalls() { m_calls.clear(); }

private:
    struct Hang {
        InMemorySecureStorage* storage;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { storage->m_hung.push_back(waiter); }
        void await_resume() const noexcept {}
    };
    bool fails(Op op, const QString& key) const;
    QCoro::Task<void> change(Op op, QString key, std::optional<QString> value);

    std::map<QString, QString> m_entries;
    std::vector<Call> m_calls;
    std::vector<std::coroutine_handle<>> m_hung;
    QSet<QString> m_failingKeys;
    bool m_failReads = false;
    bool m_failWrites = false;
    bool m_hangReads = false;
    bool m_hangWrites = false;
};
