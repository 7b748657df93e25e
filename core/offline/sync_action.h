#pragma once

#include "core/offline/sync_status.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One request queued while offline, kept in the box "sync_queue" until the server confirms it.
struct SyncAction {
    QString id;
    // Relative to the API base URL, such as "leads/".
    QString endpoint;
    QString method = QStringLiteral("POST");
    // JSON text: {"_is_multipart": false, "data": body} or {"_is_multipart": true, "data": fields, "files": ...}.
    QString payload;
    QDateTime createdAt;
    int retryCount = 0;
    int maxRetries = 5;
    // Higher is sent first.
    int priority = 2;
    SyncStatus status = SyncStatus::pending;

    // Fields 9 to 14 of the stored layout. Nothing writes them; they are kept as read so that a record passes
    // through unchanged.
    std::optional<QDateTime> reserved9;
    std::optional<QString> reserved10;
    std::optional<QDateTime> reserved11;
    std::optional<QString> reserved12;
    std::optional<QString> reserved13;
    std::optional<QString> reserved14;

    // The account that queued it (queueAccountText); none for an action queued before accounts were recorded.
    std::optional<QString> account;
    // Why the server refused it for good: set with the status failed, and kept for whoever looks at it.
    std::optional<QString> failure;
    // Refused for good while its account was not the one signed in: its account is told at its next sign-in.
    bool refusalUntold = false;

    // "SyncAction(\n id: ..., ...\n)\n"
    QString toString() const;
};

// The queue order: higher priority first, then the order of queueing, which is the sequence (the key) the store
// gave each action as it was added; never the clock, which may be set back between two actions.
bool compareSyncActions(const SyncAction& a, qint64 sequenceOfA, const SyncAction& b, qint64 sequenceOfB);
