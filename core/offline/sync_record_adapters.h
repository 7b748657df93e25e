#pragma once

#include "core/offline/sync_action.h"
#include "core/offline/sync_status.h"
#include "core/storage/local_store.h"

// SyncStatus under type id 1: one byte, the status's position (0 to 4); a byte outside 1 to 4 reads as pending.
class SyncStatusAdapter : public RecordAdapterFor<SyncStatus> {
public:
    static constexpr int id = 1;
    int typeId() const override { return id; }

protected:
    void writeRecord(ValueWriter& writer, const SyncStatus& status) const override;
    SyncStatus readRecord(ValueReader& reader) const override;
};

// SyncAction under type id 2: the number of fields (15, and one more for each of 15 and 16 that is written) as
// one byte, then each field's index as one byte and its value. Fields may come in any order; 0 to 8 must be
// there, 9 to 14 may be null; 15 (the account that queued it) and 16 (why the server refused it for good) are
// there only when set; later indices are skipped, so an older build reads the action as it was.
class SyncActionAdapter : public RecordAdapterFor<SyncAction> {
public:
    static constexpr int id = 2;
    int typeId() const override { return id; }

protected:
    void writeRecord(ValueWriter& writer, const SyncAction& action) const override;
    SyncAction readRecord(ValueReader& reader) const override;
};

// Registers both adapters with the store, each unless its type id has one already.
void registerSyncRecordAdapters(LocalStore& store);
