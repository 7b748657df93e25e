/*
 * Turns queued actions and their status into stored records and back. The helpers at the top
 * convert single values and throw a LocalStoreError naming the field when a value has the wrong
 * type. Writing sends a field count and then index and value pairs; reading goes by the index
 * alone, so the two switch-like lists of indices must stay in step. The status travels inside the
 * action as a record of its own, which is why both adapters are registered together.
 */
#include "core/offline/sync_record_adapters.h"

#include <bitset>

namespace {

StoreValue textValue(const QString& text) { return StoreValue(nlohmann::ordered_json(text.toStdString())); }

StoreValue optionalText(const std::optional<QString>& text) { return text ? textValue(*text) : StoreValue(); }

QString textOf(const StoreValue& value, int index) {
    // Checked first so that a wrong type surfaces as a LocalStoreError with the field's index, not
    // as the JSON library's own exception.
    if (!value.plain().is_string())
        throw LocalStoreError(QStringLiteral("sync action field %1 is not a text").arg(index));
    return QString::fromStdString(value.plain().get<std::string>());
}

qint64 integerOf(const StoreValue& value, int index) {
    // A JSON boolean or a number such as 3.0 is refused here too; only whole-number values pass.
    if (!value.plain().is_number_integer())
        throw LocalStoreError(QStringLiteral("sync action field %1 is not an integer").arg(index));
    return value.plain().get<qint64>();
}

QDateTime dateTimeOf(const StoreValue& value, int index) {
    // The stored number is in microseconds: 1700000000123456 becomes 1700000000123 ms, so the last
    // three digits are lost. It is read as UTC and then shown in local time, which keeps the same
    // instant.
    return QDateTime::fromMSecsSinceEpoch(integerOf(value, index) / 1000, Qt::UTC).toLocalTime();
}

std::optional<QString> optionalTextOf(const StoreValue& value, int index) {
    if (value.isNull()) return std::nullopt;
    return textOf(value, index);
}

std::optional<QDateTime> optionalDateTimeOf(const StoreValue& value, int index) {
    if (value.isNull()) return std::nullopt;
    return dateTimeOf(value, index);
}

}  // namespace

void SyncStatusAdapter::writeRecord(ValueWriter& writer, const SyncStatus& status) const {
    writer.writeByte(static_cast<quint8>(status));
}

SyncStatus SyncStatusAdapter::readRecord(ValueReader& reader) const {
    const quint8 position = reader.readByte();
    // The range check comes before the cast, so no value without a named status gets into an
    // action.
    if (position >= 1 && position <= 4) return static_cast<SyncStatus>(position);
    return SyncStatus::pending;
}

void SyncActionAdapter::writeRecord(ValueWriter& writer, const SyncAction& action) const {
    // The fields after 14 are written only when they hold something: an action without them keeps the layout
    // of fifteen fields.
    writer.writeByte(
        static_cast<quint8>(15 + (action.account ? 1 : 0) + (action.failure ? 1 : 0) + (action.refusalUntold ? 1 : 0)));
    const auto put = [&](quint8 index, const StoreValue& value) {
        writer.writeByte(index);
        writer.writeValue(value);
    };
    const auto putTime = [&](quint8 index, const std::optional<QDateTime>& time) {
        writer.writeByte(index);
        // An absent time is handed on as an invalid QDateTime, so its index is still written and
        // the count of fifteen holds.
        writer.writeDateTime(time.value_or(QDateTime()));
    };
    put(0, textValue(action.id));
    put(1, textValue(action.endpoint));
    put(2, textValue(action.method));
    put(3, textValue(action.payload));
    putTime(4, action.createdAt);
    put(5, nlohmann::ordered_json(action.retryCount));
    put(6, nlohmann::ordered_json(action.maxRetries));
    put(7, nlohmann::ordered_json(action.priority));
    // Stored as a nested record, not a number; readRecord accepts field 8 in that form only.
    put(8, StoreValue::record(action.status));
    putTime(9, action.reserved9);
    put(10, optionalText(action.reserved10));
    putTime(11, action.reserved11);
    put(12, optionalText(action.reserved12));
    put(13, optionalText(action.reserved13));
    put(14, optionalText(action.reserved14));
    // These three conditions must match the count byte above. With an account and an untold
    // refusal but no failure, the count is 17 and the indices are 0 to 15 and 17: the count is not
    // the highest index.
    if (action.account) put(15, textValue(*action.account));
    if (action.failure) put(16, textValue(*action.failure));
    // Written as the integer 1 because integerOf, which reads it back, refuses a boolean.
    if (action.refusalUntold) put(17, nlohmann::ordered_json(1));
}

SyncAction SyncActionAdapter::readRecord(ValueReader& reader) const {
    SyncAction action;
    // One bit for each required field. A repeated index sets the same bit again, so it cannot
    // stand in for a missing one; the later value wins.
    std::bitset<9> seen;
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        const int index = reader.readByte();
        // Read before the index is looked at: an unknown field's value must be consumed too, or
        // the next index byte would be read from the middle of it.
        const StoreValue value = reader.readValue();
        if (index <= 8 && value.isNull())
            throw LocalStoreError(QStringLiteral("sync action field %1 is null").arg(index));
        switch (index) {
            case 0:
                action.id = textOf(value, index);
                break;
            case 1:
                action.endpoint = textOf(value, index);
                break;
            case 2:
                action.method = textOf(value, index);
                break;
            case 3:
                action.payload = textOf(value, index);
                break;
            case 4:
                action.createdAt = dateTimeOf(value, index);
                break;
            case 5:
                action.retryCount = static_cast<int>(integerOf(value, index));
                break;
            case 6:
                action.maxRetries = static_cast<int>(integerOf(value, index));
                break;
            case 7:
                action.priority = static_cast<int>(integerOf(value, index));
                break;
            case 8: {
                const SyncStatus* status = value.as<SyncStatus>();
                if (!status) throw LocalStoreError(QStringLiteral("sync action field 8 is not a status"));
                action.status = *status;
                break;
            }
            case 9:
                action.reserved9 = optionalDateTimeOf(value, index);
                break;
            case 10:
                action.reserved10 = optionalTextOf(value, index);
                break;
            case 11:
                action.reserved11 = optionalDateTimeOf(value, index);
                break;
            case 12:
                action.reserved12 = optionalTextOf(value, index);
                break;
            case 13:
                action.reserved13 = optionalTextOf(value, index);
                break;
            case 14:
                action.reserved14 = optionalTextOf(value, index);
                break;
            case 15:
                action.account = optionalTextOf(value, index);
                break;
            case 16:
                action.failure = optionalTextOf(value, index);
                break;
            case 17:
                // Null and 0 both mean false, and a record without this field keeps the default
                // false.
                action.refusalUntold = !value.isNull() && integerOf(value, index) != 0;
                break;
            default:
                break;
        }
        if (index <= 8) seen.set(static_cast<std::size_t>(index));
    }
    if (!seen.all()) throw LocalStoreError(QStringLiteral("sync action lacks one of its fields 0 to 8"));
    return action;
}

void registerSyncRecordAdapters(LocalStore& store) {
    // Each id is checked by itself, so a store that has one adapter still gets the other.
    if (!store.isAdapterRegistered(SyncStatusAdapter::id)) store.registerAdapter(std::make_shared<SyncStatusAdapter>());
    if (!store.isAdapterRegistered(SyncActionAdapter::id)) store.registerAdapter(std::make_shared<SyncActionAdapter>());
}
