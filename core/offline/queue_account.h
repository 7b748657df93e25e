#pragma once

#include "core/storage/session_generation.h"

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

// Who did a piece of offline work, taken at the moment they acted (the press): the session running then and its
// account as this process holds it in memory. Work queued later in the operation still names them, also when a
// sign-out has run meanwhile; no queued row is written without its owner.
struct QueueOwner {
    SessionTicket session = SessionTicket::now();
    // None when this process did not hold the account in memory at that moment.
    std::optional<QueueAccount> account;

    static QueueOwner now();
};

// The owner's account: the one taken at the press, else the one signed in, read while the owner's session still
// holds. None when nobody was signed in (or the session ended before it could be read). Throws when the session
// cannot be read.
QCoro::Task<std::optional<QueueAccount>> accountOf(QueueOwner owner);
