#pragma once

#include <QString>

// The state of a queued action. The order is part of the stored form: its record keeps the position.
enum class SyncStatus { pending, syncing, completed, failed, conflicted };

// "SyncStatus.pending", "SyncStatus.syncing", ...
QString syncStatusText(SyncStatus status);
