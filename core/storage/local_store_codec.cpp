/*
 * Turns a StoreValue into self-delimiting bytes and back, recursing where records hold further
 * values. AdapterRegistry is the entry point: encode runs a ValueWriter and decode a ValueReader,
 * and both look up in that same registry the adapter for each record they meet. An adapter gets a
 * writer or reader of its own, confined to the record's body, and calls back into it for its
 * fields. Adapters must therefore be added before a value of their type is encoded or decoded, and
 * must read fields in the order they wrote them.
 */
#include "core/storage/local_store_codec.h"

#include <QtEndian>

namespace {
constexpr int kHeaderSize = 5;
}

void ValueWriter::writeValue(const StoreValue& value) {
    quint8 typeId = 0;
    QByteArray body;
    if (value.isRecord()) {
        const RecordAdapter* adapter = m_registry.byType(value.recordType());
        if (!adapter) throw LocalStoreError(QStringLiteral("no adapter registered for a stored record type"));
        typeId = static_cast<quint8>(adapter->typeId());
        // The body goes into a separate writer because its length has to stand in the header
        // before it.
        ValueWriter inner(m_registry);
        adapter->write(inner, value);
        body = inner.take();
    } else {
        const std::vector<std::uint8_t> cbor = nlohmann::ordered_json::to_cbor(value.plain());
        body = QByteArray(reinterpret_cast<const char*>(cbor.data()), static_cast<qsizetype>(cbor.size()));
    }
    char header[kHeaderSize];
    header[0] = static_cast<char>(typeId);
    // A body of 300 bytes gives the length bytes 2C 01 00 00.
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), header + 1);
    m_bytes.append(header, kHeaderSize);
    m_bytes.append(body);
}

void ValueWriter::writeDateTime(const QDateTime& time) {
    if (!time.isValid()) {
        writeValue(StoreValue());
        return;
    }
    const qint64 micros = time.toMSecsSinceEpoch() * 1000;
    writeValue(StoreValue(nlohmann::ordered_json(micros)));
}

quint8 ValueReader::readByte() {
    if (m_pos >= m_bytes.size()) throw LocalStoreError(QStringLiteral("stored value ends early"));
    return static_cast<quint8>(m_bytes[m_pos++]);
}

StoreValue ValueReader::readValue() {
    if (m_bytes.size() - m_pos < kHeaderSize) throw LocalStoreError(QStringLiteral("stored value ends early"));
    const int typeId = static_cast<quint8>(m_bytes[m_pos]);
    const quint32 length = qFromLittleEndian<quint32>(m_bytes.data() + m_pos + 1);
    m_pos += kHeaderSize;
    // Compared as 64-bit unsigned, so a damaged length near 4 GiB cannot turn negative and pass;
    // the header check above keeps the right-hand side from being negative.
    if (static_cast<quint64>(length) > static_cast<quint64>(m_bytes.size() - m_pos))
        throw LocalStoreError(QStringLiteral("stored value ends early"));
    const QByteArrayView body = m_bytes.sliced(m_pos, length);
    // The position moves past the body before it is decoded, so after an UnknownRecordType this
    // reader already stands at the next value.
    m_pos += length;
    if (typeId == 0) {
        try {
            const auto* first = reinterpret_cast<const std::uint8_t*>(body.data());
            return StoreValue(nlohmann::ordered_json::from_cbor(first, first + body.size()));
        } catch (const nlohmann::ordered_json::exception& error) {
            throw LocalStoreError(QStringLiteral("stored value is malformed: ") + QString::fromUtf8(error.what()));
        }
    }
    const RecordAdapter* adapter = m_registry.byId(typeId);
    if (!adapter) throw UnknownRecordType(QStringLiteral("no adapter registered for stored type id %1").arg(typeId));
    // The inner reader sees just this body, so an adapter that reads too much throws instead of
    // taking bytes of the following value.
    ValueReader inner(m_registry, body);
    StoreValue record = adapter->read(inner);
    if (!inner.atEnd())
        throw LocalStoreError(QStringLiteral("stored record of type id %1 has extra bytes").arg(typeId));
    return record;
}

QString ValueReader::readText() {
    const StoreValue value = readValue();
    // A record fails here too, since its plain value is null.
    if (!value.plain().is_string()) throw LocalStoreError(QStringLiteral("stored field is not a text"));
    return QString::fromStdString(value.plain().get<std::string>());
}

qint64 ValueReader::readInteger() {
    const StoreValue value = readValue();
    if (!value.plain().is_number_integer()) throw LocalStoreError(QStringLiteral("stored field is not an integer"));
    return value.plain().get<qint64>();
}

QDateTime ValueReader::readDateTime() {
    const StoreValue value = readValue();
    if (value.isNull()) return {};
    if (!value.plain().is_number_integer()) throw LocalStoreError(QStringLiteral("stored field is not a date-time"));
    // The division undoes the factor of writeDateTime: 1500000 becomes 1500 ms. The instant is
    // kept but not the original time zone; the result is in local time.
    return QDateTime::fromMSecsSinceEpoch(value.plain().get<qint64>() / 1000, Qt::UTC).toLocalTime();
}

void AdapterRegistry::add(std::shared_ptr<RecordAdapter> adapter) {
    const int id = adapter->typeId();
    // Zero marks a plain value and the id has to fit one byte. All checks come before the first
    // insertion, so a refused adapter leaves both maps unchanged.
    if (id < 1 || id > 255) throw LocalStoreError(QStringLiteral("record type id %1 is out of range").arg(id));
    if (m_byId.count(id)) throw LocalStoreError(QStringLiteral("record type id %1 is registered already").arg(id));
    if (m_byType.count(adapter->type())) throw LocalStoreError(QStringLiteral("record type is registered already"));
    m_byType.emplace(adapter->type(), adapter);
    m_byId.emplace(id, std::move(adapter));
}

const RecordAdapter* AdapterRegistry::byId(int typeId) const {
    const auto it = m_byId.find(typeId);
    return it == m_byId.end() ? nullptr : it->second.get();
}

const RecordAdapter* AdapterRegistry::byType(std::type_index type) const {
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.get();
}

QByteArray AdapterRegistry::encode(const StoreValue& value) const {
    ValueWriter writer(*this);
    writer.writeValue(value);
    return writer.take();
}

StoreValue AdapterRegistry::decode(QByteArrayView bytes) const {
    ValueReader reader(*this, bytes);
    StoreValue value = reader.readValue();
    // The bytes must hold exactly one value; empty input has already thrown in readValue.
    if (!reader.atEnd()) throw LocalStoreError(QStringLiteral("stored value has extra bytes"));
    return value;
}
