/*
 * Gives each queue state its fixed text.
 */
#include "core/offline/sync_status.h"

QString syncStatusText(SyncStatus status) {
    switch (status) {
        case SyncStatus::pending:
            return QStringLiteral("SyncStatus.pending");
        case SyncStatus::syncing:
            return QStringLiteral("SyncStatus.syncing");
        case SyncStatus::completed:
            return QStringLiteral("SyncStatus.completed");
        case SyncStatus::failed:
            return QStringLiteral("SyncStatus.failed");
        case SyncStatus::conflicted:
            return QStringLiteral("SyncStatus.conflicted");
    }
    // Reached only by a value outside the enum, such as a cast 9, which then reads as pending;
    // without a default label, compilers can warn about an unhandled enumerator.
    return QStringLiteral("SyncStatus.pending");
}
