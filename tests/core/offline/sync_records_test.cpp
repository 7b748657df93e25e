/*
 * Checks the stored byte form of queued actions and their statuses by passing values through one
 * registry that holds both adapters. A stored record is a type id byte, a four-byte little-endian
 * length and a body; an action's body is a count byte followed by index-value pairs. One test
 * writes and reads back a whole action, while the others build bytes by hand, so that reading is
 * checked apart from writing.
 */
#include "core/offline/sync_record_adapters.h"

#include <gtest/gtest.h>
#include <QtEndian>

namespace {

using json = nlohmann::ordered_json;

class SyncRecordsTest : public ::testing::Test {
protected:
    // Both adapters are needed even for a single action, because its field 8 is itself a stored
    // status record.
    SyncRecordsTest() {
        registry.add(std::make_shared<SyncStatusAdapter>());
        registry.add(std::make_shared<SyncActionAdapter>());
    }

    // Method, retry count and retry limit stay at their defaults, which the read-back test expects
    // as POST, 0 and 5. Account and failure stay unset, which gives the shorter layout. The 250
    // milliseconds would show a loss of sub-second precision.
    static SyncAction sample() {
        SyncAction action;
        action.id = "1714550400000000_123";
        action.endpoint = "leads/";
        action.payload = R"({"_is_multipart":false,"data":{"a":1}})";
        action.createdAt = QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15, 250), Qt::UTC);
        action.priority = 5;
        action.status = SyncStatus::failed;
        return action;
    }

    // One index-value pair of a stored action.
    QByteArray field(quint8 index, const StoreValue& value) {
        // The writer gets the registry so that a value may itself be a record, as the status in
        // field 8 is.
        ValueWriter writer(registry);
        writer.writeByte(index);
        writer.writeValue(value);
        return writer.take();
    }

    // A stored value of type id 2 around the given record bytes.
    static QByteArray asRecord(const QByteArray& body) {
        // A body of 10 bytes becomes 02 0A 00 00 00 and then the body, so the body starts at byte
        // 5.
        QByteArray out(1, char(2));
        char length[4];
        qToLittleEndian<quint32>(quint32(body.size()), length);
        return out + QByteArray(length, 4) + body;
    }

    AdapterRegistry registry;
};

TEST_F(SyncRecordsTest, AnActionReadsBackAsItWasWritten) {
    SyncAction written = sample();
    // One reserved field is set and the other left empty, so both states have to survive the round
    // trip.
    written.reserved10 = "kept";
    written.account = R"({"user":"u-7","tenant":"t-1","organisation":null})";
    written.failure = "validation failed";
    const StoreValue read = registry.decode(registry.encode(StoreValue::record(written)));
    const SyncAction* action = read.as<SyncAction>();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->id, written.id);
    EXPECT_EQ(action->endpoint, "leads/");
    EXPECT_EQ(action->method, "POST");
    EXPECT_EQ(action->payload, written.payload);
    EXPECT_EQ(action->createdAt, written.createdAt);
    EXPECT_EQ(action->retryCount, 0);
    EXPECT_EQ(action->maxRetries, 5);
    EXPECT_EQ(action->priority, 5);
    EXPECT_EQ(action->status, SyncStatus::failed);
    EXPECT_FALSE(action->reserved9);
    EXPECT_EQ(action->reserved10, QString("kept"));
    EXPECT_EQ(action->account, written.account);
    EXPECT_EQ(action->failure, written.failure);
    EXPECT_EQ(action->toString(),
              "SyncAction(\n id: 1714550400000000_123,\n endpoint: leads/,\n method: POST,\n "
              "priority: 5,\n retryCount: 0,\n status: SyncStatus.failed\n)\n");

    // The count byte, then index 0 with the id; without an account or a refusal the layout has fifteen fields.
    const QByteArray bytes = registry.encode(StoreValue::record(written));
    // Bytes 0 to 4 are the type id and the length. Account and failure add one field each to the
    // fifteen: 15 + 2 = 17. Setting reserved10 adds none, so it is counted even when empty.
    EXPECT_EQ(quint8(bytes[5]), 17);
    EXPECT_EQ(quint8(bytes[6]), 0);
    EXPECT_EQ(quint8(registry.encode(StoreValue::record(sample()))[5]), 15);
}

TEST_F(SyncRecordsTest, FieldsReadInAnyOrderAndTheFirstNineMustBeThere) {
    const auto text = [](const char* s) { return StoreValue(json(s)); };
    // The indexes run backwards from 8 to 0, and index 40, which the reader does not know, must
    // not make the read fail. Field 4 holds microseconds since the epoch: 1714550400 * 1000000
    // reads back as second 1714550400. The qint64 keeps that product from overflowing an int.
    std::vector<QByteArray> fields = {
        field(8, StoreValue::record(SyncStatus::syncing)),
        field(7, json(3)),
        field(6, json(5)),
        field(5, json(1)),
        field(4, json(qint64(1714550400) * 1000000)),
        field(3, text("{}")),
        field(2, text("PATCH")),
        field(1, text("visits/")),
        field(0, text("x_1")),
        field(40, text("from a later version")),
    };
    QByteArray all(1, char(fields.size()));
    for (const QByteArray& f : fields) all += f;
    const StoreValue read = registry.decode(asRecord(all));
    const SyncAction* action = read.as<SyncAction>();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->id, "x_1");
    EXPECT_EQ(action->method, "PATCH");
    EXPECT_EQ(action->retryCount, 1);
    EXPECT_EQ(action->status, SyncStatus::syncing);
    EXPECT_EQ(action->createdAt.toSecsSinceEpoch(), 1714550400);

    // Without field 3 the record is no action.
    QByteArray lacking(1, char(fields.size() - 1));
    // Position 5 in the vector is the entry with index 3, as the list starts at 8. The count byte
    // was lowered to 9 to match, so the error comes from the absent field and not from a body that
    // ends too early.
    for (const QByteArray& f : fields)
        if (f != fields[5]) lacking += f;
    EXPECT_THROW(registry.decode(asRecord(lacking)), LocalStoreError);
}

TEST_F(SyncRecordsTest, AStatusIsOneByteAndUnknownBytesReadAsPending) {
    // Bytes 0 to 4 are the stored numbers of the five statuses, so renumbering them would change
    // the meaning of queues already on disk. 5 is the first unknown byte and 255 the last.
    const struct {
        quint8 byte;
        SyncStatus status;
    } cases[] = {{0, SyncStatus::pending},  {1, SyncStatus::syncing},    {2, SyncStatus::completed},
                 {3, SyncStatus::failed},   {4, SyncStatus::conflicted}, {5, SyncStatus::pending},
                 {255, SyncStatus::pending}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        // The explicit size is needed because the literal contains zero bytes, at which a plain C
        // string would end. It reads as type id 1 and length 1; the status byte follows.
        QByteArray stored("\x01\x01\x00\x00\x00", 5);
        stored.append(char(c.byte));
        EXPECT_EQ(*registry.decode(stored).as<SyncStatus>(), c.status);
    }
    EXPECT_EQ(registry.encode(StoreValue::record(SyncStatus::conflicted)), QByteArray("\x01\x01\x00\x00\x00\x04", 6));
    EXPECT_EQ(syncStatusText(SyncStatus::conflicted), "SyncStatus.conflicted");
}

}  // namespace
