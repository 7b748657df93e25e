/*
 * Keeps confirmed action ids in a preallocated file that is changed in place. Reading and both
 * kinds of update go through readContents, which parses the file anew on each call, so no state is
 * held in memory between calls. Updates go out through writeInPlace as ordered parts, and a new
 * header is the last part, written after the records it points to have been synced. prepare has to
 * succeed once before anything can be recorded.
 */
#include "core/offline/confirmation_ledger.h"

#include "core/storage/value_checksum.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace ledger_file {

constexpr char kMagic[8] = {'T', 'R', 'L', 'N', 'C', 'O', 'N', 'F'};
constexpr qint64 kHeaderSize = 32;
// Counted in UTF-8 bytes, not characters. The reader stops at a longer length, so record must
// refuse such an id.
constexpr quint32 kLongestId = 4096;

struct Header {
    quint64 generation = 1;
    quint64 start = kHeaderSize;
};

// Bytes 0-7 hold the magic, 8-15 the generation, 16-23 the start offset and 24-27 the checksum of
// the first 24; 28-31 stay zero.
QByteArray headerBytes(const Header& header) {
    QByteArray bytes(kHeaderSize, '\0');
    std::copy(std::begin(kMagic), std::end(kMagic), bytes.data());
    qToLittleEndian<quint64>(header.generation, bytes.data() + 8);
    qToLittleEndian<quint64>(header.start, bytes.data() + 16);
    qToLittleEndian<quint32>(valueChecksum(QByteArrayView(bytes).first(24)), bytes.data() + 24);
    return bytes;
}

std::optional<Header> readHeader(const QByteArray& file) {
    if (file.size() != ConfirmationLedger::fileSize || !file.startsWith(QByteArrayView(kMagic, 8))) return std::nullopt;
    if (qFromLittleEndian<quint32>(file.constData() + 24) != valueChecksum(QByteArrayView(file).first(24)))
        return std::nullopt;
    Header header;
    header.generation = qFromLittleEndian<quint64>(file.constData() + 8);
    header.start = qFromLittleEndian<quint64>(file.constData() + 16);
    // A start equal to the file size is valid and means that no records follow. Anything outside
    // this range would send the reader into the header or past the end.
    if (header.start < kHeaderSize || header.start > quint64(file.size())) return std::nullopt;
    return header;
}

// With the generation in the sum, an id written under generation 1 no longer verifies under
// generation 2, though its bytes are still there.
quint32 recordChecksum(quint64 generation, QByteArrayView id) {
    char stamp[8];
    qToLittleEndian<quint64>(generation, stamp);
    return valueChecksum({QByteArrayView(stamp, 8), id});
}

// Four bytes of length, four of checksum, then the text: "abc" takes 11 bytes.
QByteArray recordBytes(quint64 generation, const QString& id) {
    const QByteArray text = id.toUtf8();
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), bytes.data());
    qToLittleEndian<quint32>(recordChecksum(generation, text), bytes.data() + 4);
    return bytes + text;
}

struct Contents {
    Header header;
    std::set<QString> ids;
    // Where the next record goes.
    qint64 end = kHeaderSize;
};

std::optional<Contents> readContents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::optional<Header> header = readHeader(bytes);
    if (!header) return std::nullopt;
    Contents contents{*header, {}, qint64(header->start)};
    qint64 pos = contents.end;
    // Walks from record to record and stops at the first that does not hold. With "abc" and "de"
    // from offset 32, the second record starts at 43 and the end is 53.
    while (pos + 8 <= bytes.size()) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + pos);
        // Zero is what the unused room contains, so it marks the end. The bounds are checked
        // before the id is looked at.
        if (length == 0 || length > kLongestId || pos + 8 + length > bytes.size()) break;
        const QByteArrayView id(bytes.constData() + pos + 8, length);
        if (qFromLittleEndian<quint32>(bytes.constData() + pos + 4) != recordChecksum(header->generation, id)) break;
        contents.ids.insert(QString::fromUtf8(id));
        pos += 8 + length;
    }
    contents.end = pos;
    return contents;
}

bool writeAt(int fd, qint64 offset, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Writes the parts in order, each synced before the next, into the ledger's own room; never past its size.
bool writeInPlace(const QString& path, const std::vector<std::pair<qint64, QByteArray>>& parts) {
    // Opened without O_CREAT: a missing ledger makes the write fail and is not replaced by a short
    // file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool written = true;
    for (const auto& [offset, bytes] : parts) {
        if (offset + bytes.size() > ConfirmationLedger::fileSize || !writeAt(fd, offset, bytes) ||
            ::fdatasync(fd) != 0) {
            written = false;
            break;
        }
    }
    ::close(fd);
    return written;
}

}  // namespace ledger_file


bool ConfirmationLedger::prepare() {
    {
        QFile file(m_path);
        if (file.size() == fileSize && file.open(QIODevice::ReadOnly)) {
            QByteArray start = file.read(ledger_file::kHeaderSize);
            // readHeader insists on the full size, so the 32 bytes read are stretched to it. It
            // looks at nothing beyond them, so the content of the added bytes does not matter.
            start.resize(fileSize);
            if (ledger_file::readHeader(start)) return true;
        }
    }
    // Made beside it and renamed into place, so that a ledger is either whole or not there.
    const QString made = m_path + QStringLiteral(".new");
    const int fd = ::open(QFile::encodeName(made).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = ledger_file::writeAt(fd, 0, ledger_file::headerBytes(ledger_file::Header{}));
    const QByteArray zeros(64 * 1024, '\0');
    // The last piece is cut to fit: after the header come 15 pieces of 65536 bytes and one of
    // 65504, which ends exactly at fileSize.
    for (qint64 at = ledger_file::kHeaderSize; written && at < fileSize; at += zeros.size())
        written = ledger_file::writeAt(fd, at, zeros.first(std::min<qint64>(zeros.size(), fileSize - at)));
    // Synced before the rename, so that the ledger's name does not come to stand for contents not
    // yet on disk.
    written = written && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(QFile::encodeName(made).constData(), QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(made);
        return false;
    }
    return true;
}

std::set<QString> ConfirmationLedger::ids() const {
    std::optional<ledger_file::Contents> contents = ledger_file::readContents(m_path);
    return contents ? std::move(contents->ids) : std::set<QString>();
}

bool ConfirmationLedger::record(const std::vector<QString>& ids) {
    if (ids.empty()) return true;
    const std::optional<ledger_file::Contents> contents = ledger_file::readContents(m_path);
    if (!contents) return false;
    QByteArray bytes;
    for (const QString& id : ids) {
        if (contents->ids.count(id)) continue;
        // One unusable id refuses the whole batch, before a byte is written.
        if (id.isEmpty() || quint32(id.toUtf8().size()) > ledger_file::kLongestId) return false;
        bytes += ledger_file::recordBytes(contents->header.generation, id);
    }
    return ledger_file::writeInPlace(m_path, {{contents->end, bytes}});
}

bool ConfirmationLedger::keepOnly(const std::set<QString>& keep) {
    const std::optional<ledger_file::Contents> contents = ledger_file::readContents(m_path);
    // Without a readable ledger there is nothing to forget, but also nothing that could hold the
    // ids to keep.
    if (!contents) return keep.empty();
    if (contents->ids == keep) return true;
    ledger_file::Header next{contents->header.generation + 1, quint64(ledger_file::kHeaderSize)};
    QByteArray bytes;
    for (const QString& id : keep) bytes += ledger_file::recordBytes(next.generation, id);
    // With nothing to keep, the header alone is enough: the raised generation makes the old
    // records fail their checksums.
    if (bytes.isEmpty()) return ledger_file::writeInPlace(m_path, {{0, ledger_file::headerBytes(next)}});
    // The records still owed go after the current ones, under the next generation, before the header names it:
    // until then the current generation still holds them.
    if (contents->end + bytes.size() <= fileSize) next.start = quint64(contents->end);
    return ledger_file::writeInPlace(m_path, {{qint64(next.start), bytes}, {0, ledger_file::headerBytes(next)}});
}
