#include "core/storage/store_salvage.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

using Bytes = const unsigned char*;

constexpr int kMinPageSize = 512;
constexpr int kMaxPageSize = 65536;
constexpr unsigned char kIndexInterior = 0x02;
constexpr unsigned char kTableInterior = 0x05;
constexpr unsigned char kIndexLeaf = 0x0A;
constexpr unsigned char kTableLeaf = 0x0D;

quint32 be32(Bytes p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
quint32 le32(Bytes p) {
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | quint32(p[0]);
}
int be16(Bytes p) { return (int(p[0]) << 8) | int(p[1]); }

bool validPageSize(int size) { return size >= kMinPageSize && size <= kMaxPageSize && (size & (size - 1)) == 0; }

// A reason to give up on one cell or page; never leaves this file.
struct Damaged {};

// SQLite's variable-length integer: up to nine bytes, big-endian groups of seven bits, the ninth byte whole.
quint64 readVarint(Bytes& p, Bytes end) {
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) throw Damaged{};
        const unsigned char byte = *p++;
        if (i == 8) return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return value;
    }
    return value;
}

struct Column {
    enum Kind { null, integer, real, text, blob } kind = null;
    qint64 number = 0;
    QByteArray bytes;
};

std::vector<Column> parseRecord(const QByteArray& payload) {
    const auto* begin = reinterpret_cast<Bytes>(payload.constData());
    const Bytes end = begin + payload.size();
    Bytes p = begin;
    const quint64 headerSize = readVarint(p, end);
    if (headerSize > quint64(payload.size()) || headerSize < quint64(p - begin)) throw Damaged{};
    const Bytes headerEnd = begin + headerSize;
    std::vector<quint64> types;
    while (p < headerEnd) types.push_back(readVarint(p, headerEnd));
    Bytes body = headerEnd;
    std::vector<Column> columns;
    for (const quint64 type : types) {
        Column column;
        quint64 length = 0;
        if (type == 0) {
            column.kind = Column::null;
        } else if (type <= 6 || type == 8 || type == 9) {
            static const int widths[] = {0, 1, 2, 3, 4, 6, 8};
            column.kind = Column::integer;
            length = type <= 6 ? widths[type] : 0;
        } else if (type == 7) {
            column.kind = Column::real;
            length = 8;
        } else if (type >= 12) {
            column.kind = (type & 1) ? Column::text : Column::blob;
            length = (type - 12) / 2;
        } else {
            throw Damaged{};
        }
        if (length > quint64(end - body)) throw Damaged{};
        if (column.kind == Column::integer) {
            if (type == 8 || type == 9) {
                column.number = qint64(type - 8);
            } else {
                // Big-endian two's complement of the given width.
                qint64 value = (body[0] & 0x80) ? -1 : 0;
                for (quint64 i = 0; i < length; ++i) value = qint64(quint64(value) << 8) | body[i];
                column.number = value;
            }
        } else if (column.kind != Column::null) {
            column.bytes = QByteArray(reinterpret_cast<const char*>(body), qsizetype(length));
        }
        body += length;
        columns.push_back(std::move(column));
    }
    return columns;
}

// The frames of a WAL that carry its header's salts, in file order, and how far SQLite reads them: up to the last
// commit of the unbroken chain of checksums from the header. A frame is sound when its checksum holds counted on
// from the one stored in the frame before it, so a frame that was damaged in place does not hide the sound
// frames after it.
struct WalScan {
    struct Frame {
        qint64 offset = 0;
        quint32 page = 0;
        bool commit = false;
        bool salted = false;
        bool sound = false;
    };
    int pageSize = 0;
    bool bigEndian = false;
    std::vector<Frame> frames;
    // How many of the frames SQLite applies.
    std::size_t readBySqlite = 0;
};

WalScan scanWal(const QByteArray& wal) {
    WalScan scan;
    if (wal.size() < 32) return scan;
    const auto* p = reinterpret_cast<Bytes>(wal.constData());
    const quint32 magic = be32(p);
    if (magic != 0x377f0682 && magic != 0x377f0683) return scan;
    const bool bigEndian = magic & 1;
    const int size = int(be32(p + 8));
    if (!validPageSize(size)) return scan;
    const auto sum = [bigEndian](quint32& s1, quint32& s2, Bytes data, int length) {
        for (int i = 0; i + 8 <= length; i += 8) {
            s1 += (bigEndian ? be32(data + i) : le32(data + i)) + s2;
            s2 += (bigEndian ? be32(data + i + 4) : le32(data + i + 4)) + s1;
        }
    };
    quint32 h1 = 0;
    quint32 h2 = 0;
    sum(h1, h2, p, 24);
    if (h1 != be32(p + 24) || h2 != be32(p + 28)) return scan;
    scan.pageSize = size;
    scan.bigEndian = bigEndian;
    const quint32 salt1 = be32(p + 16);
    const quint32 salt2 = be32(p + 20);
    // The checksum stored just before each frame: the header's, then each frame's own.
    quint32 before1 = h1;
    quint32 before2 = h2;
    bool chainHolds = true;
    for (qint64 at = 32; at + 24 + size <= wal.size(); at += 24 + size) {
        const Bytes frame = p + at;
        const quint32 stored1 = be32(frame + 16);
        const quint32 stored2 = be32(frame + 20);
        const bool salted = be32(frame + 8) == salt1 && be32(frame + 12) == salt2;
        if (salted) {
            quint32 s1 = before1;
            quint32 s2 = before2;
            sum(s1, s2, frame, 8);
            sum(s1, s2, frame + 24, size);
            WalScan::Frame found;
            found.offset = at + 24;
            found.page = be32(frame);
            found.commit = be32(frame + 4) != 0;
            found.salted = true;
            found.sound = s1 == stored1 && s2 == stored2;
            scan.frames.push_back(found);
            chainHolds = chainHolds && found.sound;
            if (chainHolds && found.commit) scan.readBySqlite = scan.frames.size();
        } else {
            // Frames of an earlier round of the WAL, or a frame damaged where its salts are kept.
            chainHolds = false;
            scan.frames.push_back(WalScan::Frame{at + 24, be32(frame), false, false, false});
        }
        before1 = stored1;
        before2 = stored2;
    }
    return scan;
}

// Which of a WAL's frames stand in for the pages of the main file.
enum class WalView {
    // The frames SQLite itself applies: what the store holds when it opens.
    asSqliteReadsIt,
    // Those and every later sound commit, passing over a damaged frame before them.
    withLaterCommits,
};

// The pages of the file as the last committed transaction left them: the main file, with the pages of the
// WAL's committed frames in place of their older copies.
class Pages {
public:
    Pages(QByteArray main, QByteArray wal, WalView view) : m_main(std::move(main)), m_walBytes(std::move(wal)) {
        const auto* header = reinterpret_cast<Bytes>(m_main.constData());
        if (m_main.size() >= 100 && m_main.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
            const int raw = be16(header + 16);
            const int size = raw == 1 ? kMaxPageSize : raw;
            if (validPageSize(size) && header[20] < size - 480) {
                m_headerPageSize = size;
                m_headerReserved = header[20];
            }
        }
        readWal(view);
        // The WAL's header is guarded by its checksum, the file's is not: a damaged file header may name a page
        // size that is valid but wrong, and the WAL must not be dropped for it.
        assume(m_walPageSize ? m_walPageSize : m_headerPageSize);
    }

    int pageSize() const { return m_pageSize; }
    int usable() const { return m_usable; }
    // The page sizes worth trying, most likely first: the WAL's, the header's, then every other.
    std::vector<int> pageSizes() const {
        std::vector<int> sizes;
        for (const int size : {m_walPageSize, m_headerPageSize})
            if (size && std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
        for (int size = kMinPageSize; size <= kMaxPageSize; size *= 2)
            if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
        return sizes;
    }
    void assume(int pageSize) {
        m_pageSize = pageSize;
        m_usable = pageSize && pageSize == m_headerPageSize ? pageSize - m_headerReserved : pageSize;
    }

    // The page's bytes, or null when the file does not hold it. A page the file's end cuts through reads as
    // SQLite reads it, with zeros for what is missing: its first cells may still be whole. The bytes stay put
    // for as long as these pages live, however often a page is asked for.
    Bytes page(quint32 number) const {
        if (number == 0 || m_pageSize == 0) return nullptr;
        if (m_pageSize == m_walPageSize) {
            if (const auto it = m_wal.find(number); it != m_wal.end())
                return reinterpret_cast<Bytes>(m_walBytes.constData()) + it->second;
        }
        const qint64 offset = qint64(number - 1) * m_pageSize;
        if (offset >= m_main.size()) return nullptr;
        if (offset + m_pageSize <= m_main.size()) return reinterpret_cast<Bytes>(m_main.constData()) + offset;
        QByteArray& cut = m_cutPages[{m_pageSize, number}];
        if (cut.isEmpty()) {
            cut = m_main.mid(offset);
            cut.append(QByteArray(m_pageSize - cut.size(), '\0'));
        }
        return reinterpret_cast<Bytes>(cut.constData());
    }

private:
    void readWal(WalView view) {
        const WalScan scan = scanWal(m_walBytes);
        if (!scan.pageSize) return;
        m_walPageSize = scan.pageSize;
        std::map<quint32, qint64> pending;
        for (std::size_t i = 0; i < scan.frames.size(); ++i) {
            const WalScan::Frame& frame = scan.frames[i];
            const bool applied = i < scan.readBySqlite || (view == WalView::withLaterCommits && frame.sound);
            if (!applied) continue;
            pending[frame.page] = frame.offset;
            if (frame.commit) {
                for (const auto& [number, at] : pending) m_wal[number] = at;
                pending.clear();
            }
        }
    }

    QByteArray m_main;
    QByteArray m_walBytes;
    // Each page number to the offset of its latest applied frame's bytes in the WAL.
    std::map<quint32, qint64> m_wal;
    mutable std::map<std::pair<int, quint32>, QByteArray> m_cutPages;
    int m_headerPageSize = 0;
    int m_headerReserved = 0;
    int m_walPageSize = 0;
    int m_pageSize = 0;
    int m_usable = 0;
};

// One b-tree page: its kind, its cells' offsets and, for an interior page, its right-most child.
struct TreePage {
    Bytes bytes = nullptr;
    unsigned char kind = 0;
    std::vector<int> cells;
    quint32 rightChild = 0;
};

TreePage readTreePage(const Pages& pages, quint32 number, bool index) {
    TreePage page;
    page.bytes = pages.page(number);
    if (!page.bytes) throw Damaged{};
    const int usable = pages.usable();
    const int at = number == 1 ? 100 : 0;
    page.kind = page.bytes[at];
    const bool interior = page.kind == (index ? kIndexInterior : kTableInterior);
    if (!interior && page.kind != (index ? kIndexLeaf : kTableLeaf)) throw Damaged{};
    const int headerSize = interior ? 12 : 8;
    const int count = be16(page.bytes + at + 3);
    const int pointers = at + headerSize;
    if (pointers + 2 * count > usable) throw Damaged{};
    if (interior) page.rightChild = be32(page.bytes + at + 8);
    for (int i = 0; i < count; ++i) {
        const int offset = be16(page.bytes + pointers + 2 * i);
        // A pointer into the header or past the usable end is counted as an unreadable cell by the reader.
        page.cells.push_back(offset >= pointers + 2 * count && offset < usable ? offset : -1);
    }
    return page;
}

// The payload of the cell that starts at `p`, whole, following its overflow pages.
QByteArray readPayload(const Pages& pages, Bytes p, Bytes pageEnd, bool index) {
    const quint64 size = readVarint(p, pageEnd);
    if (!index) readVarint(p, pageEnd);  // the rowid
    const qint64 usable = pages.usable();
    const qint64 maxLocal = index ? ((usable - 12) * 64 / 255) - 23 : usable - 35;
    const qint64 minLocal = ((usable - 12) * 32 / 255) - 23;
    qint64 local = qint64(size);
    if (size > quint64(maxLocal)) {
        const qint64 k = minLocal + qint64((size - quint64(minLocal)) % quint64(usable - 4));
        local = k <= maxLocal ? k : minLocal;
    }
    if (local > pageEnd - p) throw Damaged{};
    QByteArray payload(reinterpret_cast<const char*>(p), qsizetype(local));
    if (quint64(local) == size) return payload;
    if (pageEnd - p < local + 4) throw Damaged{};
    quint32 next = be32(p + local);
    std::set<quint32> seen;
    while (quint64(payload.size()) < size) {
        if (next == 0 || !seen.insert(next).second) throw Damaged{};
        const Bytes overflow = pages.page(next);
        if (!overflow) throw Damaged{};
        const qint64 take = std::min<qint64>(usable - 4, qint64(size) - payload.size());
        payload.append(reinterpret_cast<const char*>(overflow + 4), qsizetype(take));
        next = be32(overflow);
    }
    return payload;
}

// The root page of the entries table, from the table of tables on page 1.
std::optional<quint32> entriesRoot(const Pages& pages) {
    std::vector<quint32> stack{1};
    std::set<quint32> seen;
    while (!stack.empty()) {
        const quint32 number = stack.back();
        stack.pop_back();
        if (!seen.insert(number).second) continue;
        TreePage page;
        try {
            page = readTreePage(pages, number, false);
        } catch (const Damaged&) {
            continue;
        }
        const Bytes pageEnd = page.bytes + pages.usable();
        if (page.kind == kTableInterior) {
            stack.push_back(page.rightChild);
            for (const int offset : page.cells) {
                if (offset >= 0 && offset + 4 <= pages.usable()) stack.push_back(be32(page.bytes + offset));
            }
            continue;
        }
        for (const int offset : page.cells) {
            if (offset < 0) continue;
            try {
                const std::vector<Column> row = parseRecord(readPayload(pages, page.bytes + offset, pageEnd, false));
                if (row.size() >= 4 && row[0].bytes == "table" && row[1].bytes == "entries" &&
                    row[3].kind == Column::integer && row[3].number > 0)
                    return quint32(row[3].number);
            } catch (const Damaged&) {
            }
        }
    }
    return std::nullopt;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StoreSalvage::Result readRows(Pages& pages, const QStringList& boxes) {
    StoreSalvage::Result result;
    std::optional<quint32> root;
    // A damaged header may name no page size, or the wrong one.
    for (const int size : pages.pageSizes()) {
        pages.assume(size);
        root = entriesRoot(pages);
        if (root) break;
    }
    if (!root) return result;
    result.foundEntries = true;

    std::set<QByteArray> wanted;
    for (const QString& box : boxes) wanted.insert(box.toUtf8());
    std::set<std::pair<QString, QString>> taken;
    std::vector<quint32> stack{*root};
    std::set<quint32> seen;
    while (!stack.empty()) {
        const quint32 number = stack.back();
        stack.pop_back();
        if (!seen.insert(number).second) continue;
        TreePage page;
        try {
            page = readTreePage(pages, number, true);
        } catch (const Damaged&) {
            ++result.unreadablePages;
            continue;
        }
        const bool interior = page.kind == kIndexInterior;
        const Bytes pageEnd = page.bytes + pages.usable();
        if (interior) stack.push_back(page.rightChild);
        for (const int offset : page.cells) {
            if (offset < 0) {
                ++result.unreadableRows;
                continue;
            }
            Bytes cell = page.bytes + offset;
            try {
                if (interior) {
                    if (pageEnd - cell < 4) throw Damaged{};
                    stack.push_back(be32(cell));
                    cell += 4;
                }
                // An index cell holds the whole row: box, key, value and the value's checksum.
                const std::vector<Column> row = parseRecord(readPayload(pages, cell, pageEnd, true));
                if (row.size() < 3 || row[0].kind != Column::text) throw Damaged{};
                if (!wanted.count(row[0].bytes)) continue;
                StoreSalvage::Row found;
                found.box = QString::fromUtf8(row[0].bytes);
                if (row[1].kind == Column::integer) {
                    found.key = row[1].number;
                } else if (row[1].kind == Column::text) {
                    found.key = QString::fromUtf8(row[1].bytes);
                } else {
                    throw Damaged{};
                }
                if (row[2].kind != Column::blob && row[2].kind != Column::text) throw Damaged{};
                found.value = row[2].bytes;
                if (row.size() >= 4 && row[3].kind == Column::integer) found.checksum = row[3].number;
                const QString keyText = row[1].kind == Column::integer ? QString::number(row[1].number)
                                                                       : QLatin1Char('s') + std::get<QString>(found.key);
                if (!taken.insert({found.box, keyText}).second) continue;
                result.rows.push_back(std::move(found));
            } catch (const Damaged&) {
                ++result.unreadableRows;
            }
        }
    }
    return result;
}

}  // namespace

StoreSalvage::Result StoreSalvage::read(const QString& path, const QStringList& boxes) {
    Pages pages(readFile(path), readFile(path + QStringLiteral("-wal")), WalView::asSqliteReadsIt);
    return readRows(pages, boxes);
}

std::optional<StoreSalvage::JournalDamage> StoreSalvage::inspectJournal(const QString& path, const QStringList& boxes) {
    const QByteArray wal = readFile(path + QStringLiteral("-wal"));
    const WalScan scan = scanWal(wal);
    // Only a sound commit after the frames SQLite reads tells a damaged frame from a torn tail.
    std::size_t lastSoundCommit = 0;
    for (std::size_t i = scan.readBySqlite; i < scan.frames.size(); ++i)
        if (scan.frames[i].sound && scan.frames[i].commit) lastSoundCommit = i + 1;
    if (lastSoundCommit == 0) return std::nullopt;

    JournalDamage damage;
    for (std::size_t i = scan.readBySqlite; i < lastSoundCommit; ++i) {
        const WalScan::Frame& frame = scan.frames[i];
        if (!damage.damagedFrame && !frame.sound) damage.damagedFrame = int(i) + 1;
        if (frame.salted) ++damage.skippedFrames;
        if (frame.sound && frame.commit) ++damage.skippedCommits;
    }
    const QByteArray main = readFile(path);
    Pages opened(main, wal, WalView::asSqliteReadsIt);
    Pages later(main, wal, WalView::withLaterCommits);
    const auto rowsOf = [&](Pages& pages) {
        std::set<std::tuple<QString, QString, QByteArray>> rows;
        for (const Row& row : readRows(pages, boxes).rows) {
            const QString key = std::holds_alternative<qint64>(row.key) ? QString::number(std::get<qint64>(row.key))
                                                                        : QLatin1Char('s') + std::get<QString>(row.key);
            rows.emplace(row.box, key, row.value);
        }
        return rows;
    };
    const auto asOpened = rowsOf(opened);
    const auto withLater = rowsOf(later);
    for (const auto& row : withLater) damage.rowsLost += int(!asOpened.count(row));
    for (const auto& row : asOpened) damage.rowsBack += int(!withLater.count(row));
    return damage;
}
