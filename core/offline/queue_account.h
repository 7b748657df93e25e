#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The account a piece of offline work belongs to: the user with the tenant and the organisation the session
// named when it was queued. Work of one account is sent only under that account's own session.
struct QueueAccount {
    QString userId;
    std::optional<QString> tenantId;
    std::optional<QString> orgId;

    bool operator==(const QueueAccount&) const = default;

    // The stored form: {"user": ..., "tenant": ..., "organisation": ...} as compact JSON.
    QString text() const;
    // None for a text that is not such a form.
    static std::optional<QueueAccount> fromText(const QString& text);
    // A short stable name for the account's folders (hexadecimal digits of a hash of its text).
    QString folderName() const;
};

// The account signed in now, as the session store holds it; none while nobody is signed in. Throws when the
// session cannot be read (the keyring refused or did not answer).
QCoro::Task<std::optional<QueueAccount>> signedInAccount();
