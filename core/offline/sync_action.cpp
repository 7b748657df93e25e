/*
 * Renders a queued action as text, leaving out its payload and account, and orders two actions for
 * sending.
 */
#include "core/offline/sync_action.h"

QString SyncAction::toString() const {
    return QStringLiteral("SyncAction(\n id: ") + id + QStringLiteral(",\n endpoint: ") + endpoint +
           QStringLiteral(",\n method: ") + method + QStringLiteral(",\n priority: ") + QString::number(priority) +
           QStringLiteral(",\n retryCount: ") + QString::number(retryCount) + QStringLiteral(",\n status: ") +
           syncStatusText(status) + QStringLiteral("\n)\n");
}

bool compareSyncActions(const SyncAction& a, qint64 sequenceOfA, const SyncAction& b, qint64 sequenceOfB) {
    // Priority 3 with sequence 9 precedes priority 2 with sequence 4; equal pairs give false, as
    // sorting needs.
    if (a.priority != b.priority) return a.priority > b.priority;
    return sequenceOfA < sequenceOfB;
}
