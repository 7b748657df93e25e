#pragma once

#include "core/storage/local_store_database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeindex>

// One stored value: a plain value (text, number, flag, list, map or null) or a record of a type that has a
// registered adapter.
class StoreValue {
public:
    StoreValue() = default;
    StoreValue(nlohmann::ordered_json plain) : m_plain(std::move(plain)) {}  // NOLINT: implicit on purpose

    template <class T>
    static StoreValue record(T value) {
        StoreValue made;
        made.m_record = std::make_shared<const T>(std::move(value));
        made.m_recordType = std::type_index(typeid(T));
        return made;
    }

    bool isRecord() const { return m_record != nullptr; }
    bool isNull() const { return !m_record && m_plain.is_null(); }
    // The plain value; null for a record.
    const nlohmann::ordered_json& plain() const { return m_plain; }
    std::type_index recordType() const { return m_recordType; }

    // The record when it is of type T, else null.
    template <class T>
    const T* as() const {
        return m_record && m_recordType == std::type_index(typeid(T)) ? static_cast<const T*>(m_record.get()) : nullptr;
    }

private:
    nlohmann::ordered_json m_plain;
    std::shared_ptr<const void> m_record;
    std::type_index m_recordType = std::type_index(typeid(void));
};

class AdapterRegistry;

// Builds the bytes of a value. A value is its type id (one byte: 0 for a plain value, else the adapter's id), the
// length of its body (four bytes, little-endian) and the body: CBOR for a plain value, the adapter's bytes for a
// record. Records may hold values in turn.
class ValueWriter {
public:
    explicit ValueWriter(const AdapterRegistry& registry) : m_registry(registry) {}

    void writeByte(quint8 byte) { m_bytes.append(static_cast<char>(byte)); }
    void writeValue(const StoreValue& value);
    // Date-times are kept as microseconds since the epoch (UTC); an invalid one as null.
    void writeDateTime(const QDateTime& time);

    QByteArray take() { return std::move(m_bytes); }

private:
    const AdapterRegistry& m_registry;
    QByteArray m_bytes;
};

// Reads what ValueWriter wrote. Every read past the end or of a malformed value throws LocalStoreError.
class ValueReader {
public:
    ValueReader(const AdapterRegistry& registry, QByteArrayView bytes) : m_registry(registry), m_bytes(bytes) {}

    quint8 readByte();
    StoreValue readValue();
    // The plain value that must be a text, an integer or a date-time; null throws unless allowed.
    QString readText();
    qint64 readInteger();
    QDateTime readDateTime();
    bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    const AdapterRegistry& m_registry;
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Writes and reads one record type under a fixed type id (1 to 255).
class RecordAdapter {
public:
    virtual ~RecordAdapter() = default;
    virtual int typeId() const = 0;
    virtual std::type_index type() const = 0;
    virtual void write(ValueWriter& writer, const StoreValue& record) const = 0;
    virtual StoreValue read(ValueReader& reader) const = 0;
};

template <class T>
class RecordAdapterFor : public RecordAdapter {
public:
    std::type_index type() const final { return std::type_index(typeid(T)); }
    void write(ValueWriter& writer, const StoreValue& record) const final { writeRecord(writer, *record.as<T>()); }
    StoreValue read(ValueReader& reader) const final { return StoreValue::record(readRecord(reader)); }

protected:
    virtual void writeRecord(ValueWriter& writer, const T& record) const = 0;
    virtual T readRecord(ValueReader& reader) const = 0;
};

class AdapterRegistry {
public:
    // Throws LocalStoreError when the id or the type has an adapter already.
    void add(std::shared_ptr<RecordAdapter> adapter);
    bool has(int typeId) const { return m_byId.count(typeId) > 0; }
    bool isEmpty() const { return m_byId.empty(); }
    const RecordAdapter* byId(int typeId) const;
    const RecordAdapter* byType(std::type_index type) const;

    QByteArray encode(const StoreValue& value) const;
    // Throws LocalStoreError for bytes that are no complete value.
    StoreValue decode(QByteArrayView bytes) const;

private:
    std::map<int, std::shared_ptr<RecordAdapter>> m_byId;
    std::map<std::type_index, std::shared_ptr<RecordAdapter>> m_byType;
};
