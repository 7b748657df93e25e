// Opening the store file, and replacing one that cannot be read without losing the unsent work it holds.

#include "core/logging/logging.h"
#include "core/storage/local_store.h"
#include "core/storage/store_files.h"
#include "core/storage/store_salvage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <map>

namespace {

constexpr std::size_t kRowsPerStep = 50;

// How long a start waits for another process of the app that is replacing the same file.
constexpr int kReplaceLockWaitMs = 20000;

// A damaged file goes to "<file>.unreadable-<stamp>". The rows carried out of it are written into
// "<that>.carrying"; once committed and synced it is renamed "<that>.carry", and from then on the swap is decided:
// the damaged file moves aside and the carry takes its place, by whichever start gets there.
const QString kAsideMark = QStringLiteral(".unreadable-");
const QString kCarrying = QStringLiteral(".carrying");
const QString kCarry = QStringLiteral(".carry");
const QStringList kSidecars{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// The file was left where it is, as it was; a later init in this process fails the same way.
class LeftInPlace : public LocalStoreError {
public:
    using LocalStoreError::LocalStoreError;
};

QString walOf(const QString& path) { return path + QStringLiteral("-wal"); }

QString asideStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// A name under which neither the file nor anything that goes with it exists yet.
QString freeName(const QString& base) {
    const auto taken = [](const QString& name) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), kCarry, kCarrying})
            if (StoreFiles::exists(name + suffix)) return true;
        return false;
    };
    QString name = base;
    for (int n = 2; taken(name); ++n) name = base + QStringLiteral("-%1").arg(n);
    return name;
}

void removeWithSidecars(const QString& path) {
    StoreFiles::remove(path);
    for (const QString& sidecar : kSidecars) StoreFiles::remove(path + sidecar);
}

void bindCarriedKey(StoreDatabase::Statement& stmt, int index, const std::variant<qint64, QString>& key) {
    if (const auto* number = std::get_if<qint64>(&key)) {
        stmt.bind(index, *number);
    } else {
        stmt.bind(index, std::get<QString>(key));
    }
}

// Writes the rows into a new store file at the path, commits, writes the WAL back into the file and syncs it, so
// that the one file holds them all. Throws on any failure; what was written is then the caller's to remove.
void writeCarry(const QString& path, const std::vector<StoreSalvage::Row>& rows) {
    {
        const std::unique_ptr<StoreDatabase> db = StoreDatabase::open(path);
        StoreDatabase::Transaction tx(*db);
        std::map<QString, qint64> nextKeys;
        for (const StoreSalvage::Row& row : rows) {
            qint64& next = nextKeys[row.box];
            if (const auto* number = std::get_if<qint64>(&row.key)) next = std::max(next, *number + 1);
        }
        for (const auto& [box, next] : nextKeys) {
            auto stmt =
                db->prepare("INSERT INTO boxes (name, encrypted, key_check, next_key) VALUES (?1, 0, NULL, ?2)");
            stmt.bind(1, box).bind(2, next);
            stmt.run();
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const StoreSalvage::Row& row = rows[i];
            // A step per stretch of rows, so that a test can stop the carry part-way.
            if (i % kRowsPerStep == 0 && !StoreFiles::step("write", path))
                throw LocalStoreError(QStringLiteral("the new store file could not be written"));
            auto stmt = db->prepare("INSERT INTO entries (box, key, value, crc) VALUES (?1, ?2, ?3, ?4)");
            stmt.bind(1, row.box);
            bindCarriedKey(stmt, 2, row.key);
            stmt.bindBlob(3, row.value);
            if (row.checksum) {
                stmt.bind(4, *row.checksum);
            } else {
                stmt.bindNull(4);
            }
            stmt.run();
        }
        tx.commit();
        db->checkpointAll();
    }
    // The WAL is empty now; whatever is left of it is no part of the carry.
    for (const QString& sidecar : kSidecars) StoreFiles::remove(path + sidecar);
    if (!StoreFiles::sync(path)) throw LocalStoreError(QStringLiteral("the new store file could not be synced"));
}

// The files beside the store file whose names start with "<file>.unreadable-" and whose rest passes keep, in name
// order. Plain string tests rather than the folder's name filters: a wildcard filter is a regular expression, and
// the first match on a thread registers a thread-local clean-up, which waits on the dynamic loader's lock for as
// long as another thread loads a library: at start-up the cipher's library loads on a worker while the store opens.
QStringList asideNames(const QString& path, bool (*keep)(QStringView rest)) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + kAsideMark;
    QStringList names;
    for (const QString& name : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.startsWith(prefix, Qt::CaseInsensitive) && keep(QStringView(name).mid(prefix.size())))
            names.push_back(name);
    }
    return names;
}

// Finishes a swap whose carry is complete: the damaged file and its WAL move aside, then the carry takes the
// file's place. The WAL goes first: once another file is at the path, an old WAL beside it would be read as
// that file's. Every step can be done again by the next start; nothing is deleted but the shared-memory index.
// True when there was a swap to finish; throws when a step fails, leaving what is not yet moved where it is.
bool finishSwap(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QStringList carries = asideNames(path, [](QStringView rest) { return rest.endsWith(kCarry, Qt::CaseInsensitive); });
    if (carries.isEmpty()) return false;
    if (carries.size() > 1)
        logWarning(QStringLiteral("More than one carried store file was found; the newest is used: ") +
                   carries.join(u", "));
    const QString carry = QDir(folder).filePath(carries.last());
    const QString aside = carry.chopped(kCarry.size());
    const auto fail = [&](const QString& what) {
        throw LeftInPlace(
            QStringLiteral("%1, so the unreadable local store file was left where it is; its rows are kept in %2, "
                           "and the next start tries again")
                .arg(what, QFileInfo(carry).fileName()));
    };
    // The failed open itself may have left an empty WAL; one with nothing in it goes.
    if (QFileInfo(walOf(path)).size() == 0) StoreFiles::remove(walOf(path));
    if (StoreFiles::exists(walOf(path)) && !StoreFiles::moveTo(walOf(path), walOf(aside)))
        fail(QStringLiteral("its WAL could not be moved to %1").arg(QFileInfo(walOf(aside)).fileName()));
    if (StoreFiles::exists(path) && !StoreFiles::moveTo(path, aside))
        fail(QStringLiteral("it could not be moved to %1").arg(QFileInfo(aside).fileName()));
    StoreFiles::remove(path + QStringLiteral("-shm"));
    if (!StoreFiles::syncFolder(folder)) fail(QStringLiteral("its folder could not be synced"));
    if (!StoreFiles::moveTo(carry, path)) fail(QStringLiteral("the new store file could not take its place"));
    StoreFiles::syncFolder(folder);
    return true;
}

// Carries begun by a start that did not finish them; the damaged file they came from is still in place.
void dropUnfinishedCarries(const QString& path) {
    const QDir folder(QFileInfo(path).absolutePath());
    for (const QString& name :
         asideNames(path, [](QStringView rest) { return rest.contains(kCarrying, Qt::CaseInsensitive); }))
        StoreFiles::remove(folder.filePath(name));
}

bool carryPending(const QString& path) {
    return !asideNames(path, [](QStringView rest) { return rest.contains(kCarry, Qt::CaseInsensitive); }).isEmpty();
}

// Serialises the replacing of one store file between the processes of the app.
class ReplaceLock {
public:
    explicit ReplaceLock(const QString& path) : m_lock(path + QStringLiteral(".lock")) {
        if (!m_lock.tryLock(kReplaceLockWaitMs))
            throw LocalStoreError(QStringLiteral("another process of the app is replacing the local store file"));
    }

private:
    QLockFile m_lock;
};

}  // namespace

const QStringList& LocalStore::carriedBoxNames() {
    static const QStringList names{queueBoxName(), setAsideBoxName()};
    return names;
}

QCoro::Task<void> LocalStore::init() {
    if (m_db) co_return;
    if (m_heldBack) std::rethrow_exception(m_heldBack);
    m_lastCarryOver.reset();
    m_lastJournalDamage.reset();
    const QString folder = directory();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw LocalStoreError(QStringLiteral("the folder of the local store cannot be made"));
    const QString path = databasePath();
    // A WAL left beside the file: the last process did not end cleanly (or another one runs).
    const bool uncleanEnd = StoreFiles::exists(walOf(path));
    std::exception_ptr failure;
    try {
        co_await openOrReplace(path);
    } catch (const StoreFormatTooNew&) {
        failure = std::current_exception();
    } catch (const LeftInPlace&) {
        failure = std::current_exception();
    }
    if (failure) {
        m_db.reset();
        m_heldBack = failure;
        std::rethrow_exception(failure);
    }
    co_await reportJournalDamage();
    if (uncleanEnd) co_await checkEntriesAfterUncleanEnd();
    co_await carryBackStrayRows();
}

QCoro::Task<void> LocalStore::openOrReplace(const QString& path) {
    // Before anything opens the path: with the damaged file already moved, an open would make an empty store.
    bool finished = false;
    if (carryPending(path)) {
        ReplaceLock lock(path);
        finished = finishSwap(path);
        dropUnfinishedCarries(path);
    }
    if (finished)
        co_await reportError(std::make_exception_ptr(
            LocalStoreError(QStringLiteral("the replacing of an unreadable local store file, cut short before, was "
                                           "finished: the rows carried out of it are in the new store"))));
    inspectJournal(path);
    const bool hadWal = StoreFiles::exists(walOf(path));
    const bool hadIndex = StoreFiles::exists(path + QStringLiteral("-shm"));
    try {
        m_db = StoreDatabase::open(path);
        co_return;
    } catch (const StoreFormatTooNew& error) {
        // Only what the look into the file made goes: an empty WAL and the shared-memory index.
        if (!hadWal && QFileInfo(walOf(path)).size() == 0) StoreFiles::remove(walOf(path));
        if (!hadIndex) StoreFiles::remove(path + QStringLiteral("-shm"));
        throw StoreFormatTooNew(QStringLiteral("%1; the file was left as it is, with its settings and cache, "
                                               "for that version: install it again to go on")
                                    .arg(QString::fromUtf8(error.what())));
    } catch (const StoreFileUnreadable&) {
    }
    ReplaceLock lock(path);
    // Another process may have replaced the file meanwhile, or left a swap to finish.
    finishSwap(path);
    dropUnfinishedCarries(path);
    QString failure;
    try {
        m_db = StoreDatabase::open(path);
        co_return;
    } catch (const StoreFileUnreadable& error) {
        failure = QString::fromUtf8(error.what());
    }
    co_await replaceUnreadable(path, failure);
}

QCoro::Task<void> LocalStore::replaceUnreadable(const QString& path, const QString& failure) {
    CarryOver carried;
    const QString aside = freeName(path + kAsideMark + asideStamp());
    carried.movedTo = aside;
    StoreSalvage::Result salvaged;
    std::exception_ptr unread;
    try {
        salvaged = StoreSalvage::read(path, carriedBoxNames());
    } catch (...) {
        // Nothing could be read; the file set aside still holds whatever it held.
        unread = std::current_exception();
    }
    if (unread) co_await reportError(unread);
    carried.unreadableRows = salvaged.unreadableRows;
    carried.damagedPages = salvaged.unreadablePages;
    const int readable = static_cast<int>(salvaged.rows.size());

    const QString carrying = aside + kCarrying;
    QString carryFailure;
    try {
        writeCarry(carrying, salvaged.rows);
        if (!StoreFiles::moveTo(carrying, aside + kCarry) || !StoreFiles::syncFolder(QFileInfo(path).absolutePath()))
            throw LocalStoreError(QStringLiteral("the new store file could not be renamed"));
    } catch (const std::exception& error) {
        carryFailure = QString::fromUtf8(error.what());
    }
    if (!carryFailure.isEmpty()) {
        removeWithSidecars(carrying);
        carried.notCarriedRows = readable;
        carried.leftInPlace = true;
        m_lastCarryOver = carried;
        throw LeftInPlace(
            QStringLiteral("the local store file could not be read (%1) and was left where it is: its %2 readable "
                           "queued rows could not be carried into a new store (%3), so %2 were not carried and "
                           "none is lost; the next start tries again")
                .arg(failure)
                .arg(readable)
                .arg(carryFailure));
    }
    m_lastCarryOver = carried;
    try {
        finishSwap(path);
    } catch (const LeftInPlace& error) {
        m_lastCarryOver->notCarriedRows = readable;
        m_lastCarryOver->leftInPlace = true;
        throw LeftInPlace(QStringLiteral("the local store file could not be read (%1), and %2")
                              .arg(failure, QString::fromUtf8(error.what())));
    }
    m_db = StoreDatabase::open(path);
    m_lastCarryOver->carriedRows = readable;
    QString message = QStringLiteral(
                          "the local store file could not be read (%1); it was moved to %2 and a new store opened; "
                          "%3 queued rows were carried into it and %4 damaged entries could not be read")
                          .arg(failure, QFileInfo(aside).fileName())
                          .arg(readable)
                          .arg(carried.unreadableRows);
    if (carried.damagedPages > 0) message += QStringLiteral(" (%1 damaged pages skipped)").arg(carried.damagedPages);
    co_await reportError(std::make_exception_ptr(LocalStoreError(message)));
}

void LocalStore::inspectJournal(const QString& path) {
    if (!StoreFiles::exists(walOf(path))) return;
    std::optional<StoreSalvage::JournalDamage> found;
    try {
        found = StoreSalvage::inspectJournal(path, carriedBoxNames());
    } catch (...) {
        return;
    }
    if (!found) return;
    JournalDamage damage{found->damagedFrame, found->skippedFrames, found->skippedCommits,
                         found->rowsLost,     found->rowsBack,      {}};
    // The open writes the frames SQLite reads back into the file and empties the WAL: the skipped ones would go.
    const QString copy = freeName(path + QStringLiteral(".damaged-wal-") + asideStamp());
    if (StoreFiles::copy(walOf(path), copy)) damage.keptAs = copy;
    m_lastJournalDamage = damage;
}

QCoro::Task<void> LocalStore::reportJournalDamage() {
    if (!m_lastJournalDamage) co_return;
    const JournalDamage& damage = *m_lastJournalDamage;
    const QString kept = damage.keptAs.isEmpty()
                             ? QStringLiteral("it could not be copied")
                             : QStringLiteral("a copy of it was kept as %1").arg(QFileInfo(damage.keptAs).fileName());
    co_await reportError(std::make_exception_ptr(LocalStoreError(
        QStringLiteral("the local store's WAL is damaged at frame %1: %2 frames after it, holding %3 commits, were "
                       "skipped; at least %4 queued rows written in them are lost and %5 deleted in them are back; %6")
            .arg(damage.damagedFrame)
            .arg(damage.skippedFrames)
            .arg(damage.skippedCommits)
            .arg(damage.rowsLost)
            .arg(damage.rowsBack)
            .arg(kept))));
}
