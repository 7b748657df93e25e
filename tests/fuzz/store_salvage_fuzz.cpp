// The salvage reader over damaged store files: the input is the file, and from a WAL header on (when one
// follows the first page) its WAL. Whatever the bytes, the reader gives rows of the asked boxes and counts,
// never a read outside the file; the journal check likewise.
#include "core/storage/local_store.h"
#include "core/storage/store_salvage.h"
#include "tests/fuzz/fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The magic of a WAL header, big-endian, either checksum order.
const QByteArray kWalMagic[] = {QByteArray("\x37\x7f\x06\x82", 4), QByteArray("\x37\x7f\x06\x83", 4)};

void write(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("store.db"));
    const QByteArray input = fuzzBytes(data, size);
    qsizetype walAt = -1;
    for (const QByteArray& magic : kWalMagic) {
        const qsizetype at = input.indexOf(magic, 512);
        if (at >= 0 && (walAt < 0 || at < walAt)) walAt = at;
    }
    write(path, QByteArrayView(input).first(walAt < 0 ? input.size() : walAt));
    QFile::remove(path + QStringLiteral("-wal"));
    if (walAt >= 0) write(path + QStringLiteral("-wal"), QByteArrayView(input).sliced(walAt));

    const QStringList& boxes = LocalStore::carriedBoxNames();
    const StoreSalvage::Result result = StoreSalvage::read(path, boxes);
    FUZZ_CHECK(result.unreadableRows >= 0 && result.unreadablePages >= 0);
    for (const StoreSalvage::Row& row : result.rows) FUZZ_CHECK(boxes.contains(row.box));
    if (const auto damage = StoreSalvage::inspectJournal(path, boxes)) {
        FUZZ_CHECK(damage->damagedFrame >= 0 && damage->skippedFrames >= 0 && damage->skippedCommits >= 0);
        FUZZ_CHECK(damage->rowsLost >= 0 && damage->rowsBack >= 0);
    }
    return 0;
}
