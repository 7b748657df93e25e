/*
 * Keeps named boxes of keyed values as rows of one SQLite database, each value encoded by the
 * store's adapters and then sealed by the box's cipher or guarded by a checksum. LocalStore owns
 * the database and the open boxes; a LocalBox works through its store and refuses once close() has
 * run. Reads fetch raw rows first and pass them through unseal; a row that fails there goes to
 * handleUnreadable, which keeps, moves or drops it. openSecureBoxes obtains the key for the
 * encrypted boxes, openBox opens the plain ones, and two repair steps mend damaged rows.
 */
#include "core/storage/local_store.h"

#include "core/async/time_limit.h"
#include "core/async/timeout_error.h"
#include "core/logging/logging.h"
#include "core/offline/clock.h"
#include "core/storage/secure_storage.h"
#include "core/storage/store_salvage.h"
#include "core/storage/value_checksum.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <coroutine>
#include <tuple>

namespace {

// A known text sealed into each encrypted box's key_check. Opening it tells whether a key is the
// one the box was written under, even when the box has no rows.
const QByteArray kKeyCheck = QByteArrayLiteral("trellon-box-key-check-v1");
// One above the largest 32-bit sum. A sum of 5 over the value alone is stored as 5; a sum of 5
// that also covers the row's place is stored as 4294967301.
constexpr qint64 kRowChecksumMark = qint64(1) << 32;

// The pointer must hold an exception, since rethrowing a null one is undefined. Anything not
// derived from std::exception gets the fixed text at the end.
QString whatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
    }
    return QStringLiteral("unknown failure");
}

// For the box methods, which are plain functions and cannot await the report.
void reportInBackground(std::exception_ptr error) {
    // reportError never throws; its task finishes on its own.
    [[maybe_unused]] auto task = reportError(std::move(error));
}

std::exception_ptr storageNoAnswer() {
    return std::make_exception_ptr(TimeoutError("secure storage did not answer in time"));
}

// The store key's read, without a limit; the task keeps the storage it reads from.
QCoro::Task<std::optional<QString>> readKey(std::shared_ptr<SecureStorage> storage) {
    co_return co_await storage->read(QString::fromLatin1(LocalStore::keyEntry));
}

// A keyring that does not answer must not hold up start-up: each operation gets the limit and fails with
// TimeoutError when it passes. The operation itself may still finish later.
QCoro::Task<void> changeWithin(QCoro::Task<void> change, std::chrono::milliseconds limit) {
    co_await async::withinLimit(std::move(change), limit, storageNoAnswer);
}

// Integers and texts are bound as their own SQLite types, so 7 and "7" are two different keys.
// keyAt reads the type back from the column.
void bindKey(StoreDatabase::Statement& stmt, int index, const BoxKey& key) {
    if (const auto* number = std::get_if<qint64>(&key)) {
        stmt.bind(index, *number);
    } else {
        stmt.bind(index, std::get<QString>(key));
    }
}

BoxKey keyAt(const StoreDatabase::Statement& stmt, int column) {
    if (stmt.isInteger(column)) return stmt.integer(column);
    return stmt.text(column);
}

// NULL means the row carries no checksum, which is different from a checksum of 0.
std::optional<qint64> checksumAt(const StoreDatabase::Statement& stmt, int column) {
    if (stmt.isNull(column)) return std::nullopt;
    return stmt.integer(column);
}

void bindChecksum(StoreDatabase::Statement& stmt, int index, std::optional<qint64> checksum) {
    if (checksum) {
        stmt.bind(index, *checksum);
    } else {
        stmt.bindNull(index);
    }
}

// Where a row is: its box name and its key, as its checksum and a cipher's associated data cover them.
QByteArray rowPlace(const QString& box, const BoxKey& key) {
    QByteArray data = box.toUtf8();
    // The zero ends the name and the letter gives the key's type: in box "settings", key 7 becomes
    // settings, a zero byte, i7, and the text "7" ends in s7. Changing this layout would make
    // stored sums and sealed values fail.
    data.append('\0');
    if (const auto* number = std::get_if<qint64>(&key)) {
        data.append('i').append(QByteArray::number(*number));
    } else {
        data.append('s').append(std::get<QString>(key).toUtf8());
    }
    return data;
}

qint64 rowChecksum(const QString& box, const BoxKey& key, const QByteArray& stored) {
    // The box name and the key decide what is sent and what a confirmation deletes, so they are covered too.
    // Bit 32 marks such a checksum; rows written before it carry the value's alone, always below 2^32.
    const QByteArray place = rowPlace(box, key);
    // The zero between place and value keeps their border in the sum. Without it, key 1 with value
    // "2x" and key 12 with value "x" would be summed over the same bytes.
    return kRowChecksumMark | static_cast<qint64>(valueChecksum({place, QByteArrayView("\0", 1), stored}));
}

}  // namespace

// Fit for messages only: the number 7 and the text "7" give the same result.
QString boxKeyText(const BoxKey& key) {
    if (const auto* number = std::get_if<qint64>(&key)) return QString::number(*number);
    return std::get<QString>(key);
}

LocalBox::LocalBox(LocalStore& store, QString name, std::unique_ptr<BoxCipher> cipher)
    : m_store(store), m_name(std::move(name)), m_cipher(std::move(cipher)) {}

// Callers may still hold a box after close(). The flag is tested before the store is touched, so
// such a box throws instead of reaching for a database that is gone.
StoreDatabase& LocalBox::db() {
    if (!m_open) throw LocalStoreError(QStringLiteral("box \"%1\" is closed").arg(m_name));
    return m_store.database();
}

QByteArray LocalBox::associatedData(const BoxKey& key) const { return rowPlace(m_name, key); }

// The key must be final before this runs, because a cipher binds the value to its box and key; the
// same bytes under another key would not open.
QByteArray LocalBox::seal(const BoxKey& key, const StoreValue& value) {
    QByteArray bytes = m_store.adapters().encode(value);
    if (!m_cipher) return bytes;
    return m_cipher->seal(bytes, associatedData(key));
}

// A sealed value needs no sum, as its authentication tag already covers the bytes and the place.
std::optional<qint64> LocalBox::checksumOf(const BoxKey& key, const QByteArray& stored) const {
    if (m_cipher) return std::nullopt;
    return rowChecksum(m_name, key, stored);
}

// The number's range tells which kind of sum it is: up to 2^32 - 1 it covers the value alone,
// anything else is compared with the sum over place and value.
bool LocalBox::checksumMatches(const BoxKey& key, const QByteArray& stored, qint64 checksum) const {
    if (checksum >= 0 && checksum <= 0xFFFFFFFFll) return checksum == static_cast<qint64>(valueChecksum(stored));
    return checksum == checksumOf(key, stored);
}

// Gives the checksum a row must carry once its bytes lie under another box and key. A missing sum
// stays missing, and a sum over the value alone stays as it is, since it does not depend on the
// place.
std::optional<qint64> LocalBox::checksumAfterMove(const BoxKey& from, const QByteArray& stored,
                                                  std::optional<qint64> checksum, const LocalBox& target,
                                                  const BoxKey& to) const {
    // A sound row is checked under its new place; a damaged one keeps the sum it failed, so it stays unreadable.
    if (!checksum || *checksum <= 0xFFFFFFFFll || !checksumMatches(from, stored, *checksum)) return checksum;
    return target.checksumOf(to, stored);
}

// Checks the sum, opens the cipher, then decodes; the first step that fails fills why and yields
// none. It changes nothing in the store, so the caller must pass a failure on to handleUnreadable.
std::optional<StoreValue> LocalBox::unseal(const BoxKey& key, const QByteArray& stored, std::optional<qint64> checksum,
                                           QString* why) {
    if (checksum && !m_cipher && !checksumMatches(key, stored, *checksum)) {
        *why = QStringLiteral("its checksum does not match");
        return std::nullopt;
    }
    QByteArray bytes = stored;
    if (m_cipher) {
        // The associated data is rebuilt from the key the row was found under, so a sealed value
        // that ended up under another key fails here.
        std::optional<QByteArray> opened = m_cipher->open(stored, associatedData(key));
        if (!opened) {
            *why = QStringLiteral("its authentication tag does not match");
            return std::nullopt;
        }
        bytes = std::move(*opened);
    }
    try {
        return m_store.adapters().decode(bytes);
    } catch (const UnknownRecordType& error) {
        // A box of unsent work must not be blocked by one row it cannot read: a newer build's type, or a type
        // byte damaged in a row without checksum. Such a row is kept (or moved) with its bytes, never dropped.
        // A process that registered no adapter at all reads nothing and must not move anything.
        if (m_unreadable == Unreadable::drop || m_store.adapters().isEmpty()) throw;
        *why = QString::fromUtf8(error.what());
        return std::nullopt;
    } catch (const LocalStoreError& error) {
        *why = QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void LocalBox::dropUnreadableValues() {
    m_unreadable = Unreadable::drop;
    m_holderBox.clear();
}

// Reads still skip an unreadable row under this policy and report it each time, but its bytes
// stay.
void LocalBox::keepUnreadableValues() {
    m_unreadable = Unreadable::keep;
    m_holderBox.clear();
}

// Only the name is stored. The holder is looked up when a row has to move, so it may be opened
// after this call, but must be open by then.
void LocalBox::moveUnreadableValuesTo(const QString& holderBox) {
    m_unreadable = Unreadable::moveAside;
    m_holderBox = holderBox;
}

// Carries out the box's policy for one row that unseal refused. It reports in the background and
// does not throw for a failed move or delete, so one bad row does not stop a read of many.
void LocalBox::handleUnreadable(const BoxKey& key, const QByteArray& stored, std::optional<qint64> checksum,
                                const QString& why) {
    if (m_unreadable == Unreadable::keep) {
        reportInBackground(std::make_exception_ptr(LocalStoreError(
            QStringLiteral("a value of box \"%1\" under key %2 could not be read and was left in place: %3")
                .arg(m_name, boxKeyText(key), why))));
        return;
    }
    if (m_unreadable == Unreadable::moveAside) {
        std::exception_ptr failure;
        try {
            // Throws when the holder is not open, which the catch below turns into a row left in
            // place.
            const std::shared_ptr<LocalBox> holder = m_store.box(m_holderBox);
            // Only the bytes that failed move: another process may have written the entry again meanwhile. The
            // key is compared row by row (the "+"), so that a cell whose key was damaged out of the tree's order
            // is still found by the scan that read it.
            StoreDatabase& database = db();
            StoreDatabase::Transaction tx(database);
            {
                // SQLite never holds a text equal to a blob, so the cast compares plain bytes
                // whichever type the cell was stored with.
                auto stmt = database.prepare(
                    "DELETE FROM entries WHERE box = ?1 AND +key = ?2 AND CAST(value AS BLOB) = ?3");
                stmt.bind(1, m_name);
                bindKey(stmt, 2, key);
                stmt.bindBlob(3, stored);
                stmt.run();
            }
            // Read before nextKey, whose UPDATE would replace the count of deleted rows with its
            // own.
            const qint64 removed = database.changes();
            if (removed > 0) {
                // The old key may be taken in the holder, so the row gets a fresh one there.
                // Delete and insert share the transaction, so the value is neither lost nor
                // doubled.
                const qint64 target = holder->nextKey(database);
                auto stmt = database.prepare("INSERT INTO entries (box, key, value, crc) VALUES (?1, ?2, ?3, ?4)");
                stmt.bind(1, holder->m_name).bind(2, target).bindBlob(3, stored);
                bindChecksum(stmt, 4, checksumAfterMove(key, stored, checksum, *holder, target));
                stmt.run();
            }
            tx.commit();
            // Nothing was deleted and so nothing inserted; the throw only makes the report say
            // that the row did not move.
            if (removed == 0)
                throw LocalStoreError(QStringLiteral("the row is no longer found under its key"));
        } catch (...) {
            failure = std::current_exception();
        }
        // A value that could not be moved stays where it is and is tried again at its next read.
        const QString outcome = failure ? QStringLiteral("could not be moved to box \"%1\" (%2)")
                                              .arg(m_holderBox, whatOf(failure))
                                        : QStringLiteral("was moved to box \"%1\"").arg(m_holderBox);
        // The four texts go in through one arg call, so a percent sign and digit inside an error
        // text are not taken for a placeholder.
        reportInBackground(std::make_exception_ptr(
            LocalStoreError(QStringLiteral("a value of box \"%1\" under key %2 could not be read and %3: %4")
                                .arg(m_name, boxKeyText(key), outcome, why))));
        return;
    }
    // Only the bytes that failed are deleted: another process may have written the entry again meanwhile.
    try {
        auto stmt = db().prepare("DELETE FROM entries WHERE box = ?1 AND key = ?2 AND CAST(value AS BLOB) = ?3");
        stmt.bind(1, m_name);
        bindKey(stmt, 2, key);
        stmt.bindBlob(3, stored);
        stmt.run();
    } catch (...) {
        reportInBackground(std::current_exception());
    }
    reportInBackground(std::make_exception_ptr(LocalStoreError(
        QStringLiteral("a value of box \"%1\" could not be read and was dropped: %2").arg(m_name, why))));
}

// Takes the box's next key inside the caller's transaction.
qint64 LocalBox::nextKey(StoreDatabase& database) {
    // Box rows are created with next_key 0, so that is the first key given out. With 7 stored, the
    // caller gets 7 and 8 is left for the next.
    qint64 key = 0;
    {
        auto stmt = database.prepare("SELECT next_key FROM boxes WHERE name = ?1");
        stmt.bind(1, m_name);
        if (!stmt.step()) throw LocalStoreError(QStringLiteral("box \"%1\" is not in the store").arg(m_name));
        key = stmt.integer(0);
    }
    auto stmt = database.prepare("UPDATE boxes SET next_key = ?1 WHERE name = ?2");
    stmt.bind(1, key + 1).bind(2, m_name);
    stmt.run();
    return key;
}

// Moves the stored bytes without decoding them, so a record of an unknown type can move too. Both
// boxes must belong to the same store, because the target's rows are written through this box's
// database. The returned key replaces the old one.
qint64 LocalBox::moveTo(const BoxKey& key, LocalBox& target) {
    // A sealed value is bound to its box name and key and would not open in its new place.
    if (m_cipher || target.m_cipher)
        throw LocalStoreError(QStringLiteral("entries move only between boxes without encryption"));
    StoreDatabase& database = db();
    StoreDatabase::Transaction tx(database);
    QByteArray stored;
    std::optional<qint64> checksum;
    {
        auto stmt = database.prepare("SELECT value, crc FROM entries WHERE box = ?1 AND key = ?2");
        stmt.bind(1, m_name);
        bindKey(stmt, 2, key);
        if (!stmt.step())
            throw LocalStoreError(
                QStringLiteral("box \"%1\" has no entry under key %2").arg(m_name, boxKeyText(key)));
        stored = stmt.blob(0);
        checksum = checksumAt(stmt, 1);
    }
    // Taken within the transaction, so the number, the copy and the deletion are committed
    // together.
    const qint64 moved = target.nextKey(database);
    {
        auto stmt = database.prepare("INSERT INTO entries (box, key, value, crc) VALUES (?1, ?2, ?3, ?4)");
        stmt.bind(1, target.m_name).bind(2, moved).bindBlob(3, stored);
        // A damaged row moves as well, but keeps its failing sum, so the move does not make it
        // look sound.
        bindChecksum(stmt, 4, checksumAfterMove(key, stored, checksum, target, moved));
        stmt.run();
    }
    {
        auto stmt = database.prepare("DELETE FROM entries WHERE box = ?1 AND key = ?2");
        stmt.bind(1, m_name);
        bindKey(stmt, 2, key);
        stmt.run();
    }
    tx.commit();
    return moved;
}

qint64 LocalBox::add(const StoreValue& value) {
    StoreDatabase& database = db();
    StoreDatabase::Transaction tx(database);
    // The key comes before sealing, because the sealed bytes or the checksum depend on it.
    const qint64 key = nextKey(database);
    {
        const QByteArray sealed = seal(key, value);
        auto stmt = database.prepare("INSERT INTO entries (box, key, value, crc) VALUES (?1, ?2, ?3, ?4)");
        stmt.bind(1, m_name).bind(2, key).bindBlob(3, sealed);
        bindChecksum(stmt, 4, checksumOf(key, sealed));
        stmt.run();
    }
    tx.commit();
    return key;
}

void LocalBox::put(const BoxKey& key, const StoreValue& value) {
    StoreDatabase& database = db();
    // Encoding and sealing come before the transaction, so a value that cannot be encoded throws
    // before anything is written.
    const QByteArray sealed = seal(key, value);
    StoreDatabase::Transaction tx(database);
    {
        auto stmt =
            database.prepare("INSERT OR REPLACE INTO entries (box, key, value, crc) VALUES (?1, ?2, ?3, ?4)");
        stmt.bind(1, m_name);
        bindKey(stmt, 2, key);
        stmt.bindBlob(3, sealed);
        bindChecksum(stmt, 4, checksumOf(key, sealed));
        stmt.run();
    }
    if (const auto* number = std::get_if<qint64>(&key)) {
        // Keys the box assigns later stay above every integer key in it.
        auto stmt = database.prepare("UPDATE boxes SET next_key = max(next_key, ?1) WHERE name = ?2");
        // With next_key 4, putting key 10 raises it to 11; putting key 2 after that leaves 11.
        // Without this, add could later choose a key that is already in use.
        stmt.bind(1, *number + 1).bind(2, m_name);
        stmt.run();
    }
    tx.commit();
}

// None means either no such entry or one that could not be read; in the second case the box's
// policy has already been applied to the row.
std::optional<StoreValue> LocalBox::get(const BoxKey& key) {
    QByteArray stored;
    std::optional<qint64> checksum;
    {
        auto stmt = db().prepare("SELECT value, crc FROM entries WHERE box = ?1 AND key = ?2");
        stmt.bind(1, m_name);
        bindKey(stmt, 2, key);
        if (!stmt.step()) return std::nullopt;
        stored = stmt.blob(0);
        checksum = checksumAt(stmt, 1);
    }
    QString why;
    std::optional<StoreValue> value = unseal(key, stored, checksum, &why);
    if (!value) handleUnreadable(key, stored, checksum, why);
    return value;
}

// Looks only for the row and does not read its value, so it can be true where get gives none.
bool LocalBox::contains(const BoxKey& key) {
    auto stmt = db().prepare("SELECT 1 FROM entries WHERE box = ?1 AND key = ?2");
    stmt.bind(1, m_name);
    bindKey(stmt, 2, key);
    return stmt.step();
}

bool LocalBox::remove(const BoxKey& key) {
    StoreDatabase& database = db();
    auto stmt = database.prepare("DELETE FROM entries WHERE box = ?1 AND key = ?2");
    stmt.bind(1, m_name);
    bindKey(stmt, 2, key);
    stmt.run();
    return database.changes() > 0;
}

// Deletes in one transaction and returns how many rows went. A key that is missing or listed twice
// adds nothing the second time: with 3 and 9 stored, the list 3, 3, 9 gives 2. An empty list
// returns before the box is checked for being open.
int LocalBox::removeAll(const std::vector<BoxKey>& keys) {
    if (keys.empty()) return 0;
    StoreDatabase& database = db();
    StoreDatabase::Transaction tx(database);
    int removed = 0;
    for (const BoxKey& key : keys) {
        auto stmt = database.prepare("DELETE FROM entries WHERE box = ?1 AND key = ?2");
        stmt.bind(1, m_name);
        bindKey(stmt, 2, key);
        stmt.run();
        removed += static_cast<int>(database.changes());
    }
    tx.commit();
    return removed;
}

// The box's own row stays, and with it next_key, so add does not reuse the keys of cleared
// entries.
void LocalBox::clear() {
    auto stmt = db().prepare("DELETE FROM entries WHERE box = ?1");
    stmt.bind(1, m_name);
    stmt.run();
}

// Integer keys come before text keys, as SQLite sorts them. Unreadable rows are left out, so the
// result can be shorter than count().
std::vector<std::pair<BoxKey, StoreValue>> LocalBox::entries() {
    std::vector<StoredRow> rows;
    {
        auto stmt = db().prepare("SELECT key, value, crc FROM entries WHERE box = ?1 ORDER BY key");
        stmt.bind(1, m_name);
        while (stmt.step()) rows.emplace_back(keyAt(stmt, 0), stmt.blob(1), checksumAt(stmt, 2));
    }
    return readRows(std::move(rows));
}

// Reads one page; pass the last key of a page to get the next. The limit counts rows fetched,
// before unreadable ones are left out, so a page shorter than the limit does not prove that the
// box has ended.
std::vector<std::pair<BoxKey, StoreValue>> LocalBox::entriesAfter(const std::optional<BoxKey>& after, int limit) {
    std::vector<StoredRow> rows;
    {
        auto stmt = after ? db().prepare("SELECT key, value, crc FROM entries WHERE box = ?1 AND key > ?2 "
                                         "ORDER BY key LIMIT ?3")
                          : db().prepare("SELECT key, value, crc FROM entries WHERE box = ?1 ORDER BY key LIMIT ?3");
        stmt.bind(1, m_name);
        if (after) bindKey(stmt, 2, *after);
        // Both statements call the limit ?3, so this one bind serves the first page as well, where
        // ?2 does not occur.
        stmt.bind(3, static_cast<qint64>(limit));
        while (stmt.step()) rows.emplace_back(keyAt(stmt, 0), stmt.blob(1), checksumAt(stmt, 2));
    }
    return readRows(std::move(rows));
}

// Unseals rows read beforehand: an unreadable one is handled (dropped, kept or moved) only once no statement
// over the box is running.
std::vector<std::pair<BoxKey, StoreValue>> LocalBox::readRows(std::vector<StoredRow> rows) {
    std::vector<std::pair<BoxKey, StoreValue>> out;
    out.reserve(rows.size());
    for (auto& [key, stored, checksum] : rows) {
        QString why;
        std::optional<StoreValue> value = unseal(key, stored, checksum, &why);
        if (value) {
            // The key is moved out only on success; the other branch still needs it to find the
            // row.
            out.emplace_back(std::move(key), std::move(*value));
        } else {
            handleUnreadable(key, stored, checksum, why);
        }
    }
    return out;
}

// Values are not opened here, so keys of unreadable rows are listed too.
std::vector<BoxKey> LocalBox::keys() {
    std::vector<BoxKey> out;
    auto stmt = db().prepare("SELECT key FROM entries WHERE box = ?1 ORDER BY key");
    stmt.bind(1, m_name);
    while (stmt.step()) out.push_back(keyAt(stmt, 0));
    return out;
}

int LocalBox::count() {
    auto stmt = db().prepare("SELECT count(*) FROM entries WHERE box = ?1");
    stmt.bind(1, m_name);
    stmt.step();
    return static_cast<int>(stmt.integer(0));
}

// openSecureBoxes walks this list in order. Being listed does not mean being encrypted:
// "sync_queue" is opened without a cipher.
const QStringList& LocalStore::secureBoxNames() {
    static const QStringList names{QStringLiteral("settings"), QStringLiteral("user_profiles"),
                                   QStringLiteral("emr_offline_cache"), QStringLiteral("sync_queue")};
    return names;
}

LocalStore& LocalStore::instance() {
    static LocalStore store;
    return store;
}

LocalStore::LocalStore(QString directory) : m_directory(std::move(directory)) {}

LocalStore::~LocalStore() { close(); }

// With no directory given, the user's documents folder is looked up at each call.
QString LocalStore::directory() const {
    if (!m_directory.isEmpty()) return m_directory;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString LocalStore::databasePath() const { return QDir(directory()).filePath(fileName()); }

// Throws when no database is open, as after close().
StoreDatabase& LocalStore::database() {
    if (!m_db) throw LocalStoreError(QStringLiteral("the local store is not initialised"));
    return *m_db;
}

// Gets or creates the store key, then opens the listed boxes. After a failure part way it can be
// called again: boxes already open are found by name and left as they are.
QCoro::Task<void> LocalStore::openSecureBoxes() {
    if (m_secureBoxesOpened) co_return;
    co_await init();
    const std::shared_ptr<SecureStorage> storage = SecureStorage::installed();
    if (!storage) throw SecureStorageError("no secure storage is installed");

    std::optional<QString> text;
    // The failure is carried out of the catch block, because C++ does not allow co_await inside a
    // handler and the recovery below has to await.
    std::exception_ptr readFailure;
    try {
        // The limit counts from here, not from a read sent ahead: the work done meanwhile (a long check of the
        // file after an unclean end) must not make an answered read look like a keyring that never answered.
        QCoro::Task<std::optional<QString>> read = m_keyReadAhead ? std::move(*m_keyReadAhead) : readKey(storage);
        // The task has been moved out; emptying the holder keeps a later call from awaiting it a
        // second time.
        m_keyReadAhead.reset();
        text = co_await async::withinLimit(std::move(read), keyStorageLimit, storageNoAnswer);
    } catch (...) {
        readFailure = std::current_exception();
    }
    if (readFailure) {
        logWarning(QStringLiteral("The store key could not be read; a new key replaces it"), readFailure);
        std::exception_ptr removeFailure;
        try {
            co_await changeWithin(storage->remove(QString::fromLatin1(keyEntry)), keyStorageLimit);
        } catch (...) {
            removeFailure = std::current_exception();
        }
        // The write below replaces the entry anyway.
        if (removeFailure) logWarning(QStringLiteral("The unreadable store key could not be deleted"), removeFailure);
        text.reset();
    }
    // Reached with no text both when the keyring has no entry and when the read failed. Encrypted
    // boxes written under an earlier key do not open with the fresh one, and openEncryptedBox
    // empties them.
    if (!text) {
        const QByteArray fresh = BoxCipher::randomBytes(BoxCipher::keySize);
        text = QString::fromLatin1(fresh.toBase64(QByteArray::Base64UrlEncoding));
        // Awaited before any encrypted box is opened. If the write fails, the exception leaves
        // here and nothing is sealed under a key that was not stored.
        co_await changeWithin(storage->write(QString::fromLatin1(keyEntry), *text), keyStorageLimit);
    }

    // The strict option reports a foreign character as an error; by default Qt skips it and would
    // decode a damaged text to other bytes.
    const auto decoded = QByteArray::fromBase64Encoding(
        text->toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // A key that was read but has the wrong form is not replaced: the entry and the encrypted
    // boxes stay untouched and the call fails.
    if (!decoded || decoded.decoded.size() != BoxCipher::keySize)
        throw LocalStoreError(QStringLiteral("the store key is not a 32-byte key in base64"));

    for (const QString& name : secureBoxNames()) {
        // The queue box is opened without a cipher before this point, so that a process without the key can
        // flush it; it stays that way.
        if (name == QLatin1String("sync_queue")) {
            openBox(name);
            continue;
        }
        co_await openEncryptedBox(name, decoded.decoded);
    }
    // Set last, so a call that threw earlier does not count as done.
    m_secureBoxesOpened = true;
}

// A QCoro task starts running when it is made, so this call already sets the read going;
// openSecureBoxes later takes the task over. Repeated calls start no second read.
void LocalStore::readKeyAhead() {
    if (m_secureBoxesOpened || m_keyReadAhead) return;
    // Without a storage openSecureBoxes reports the lack itself.
    if (std::shared_ptr<SecureStorage> storage = SecureStorage::installed())
        m_keyReadAhead = readKey(std::move(storage));
}

// Opens a box under the key after testing the key against the box's stored check. A new box gets a
// check, and a box sealed under another key loses its entries and gets a new check.
QCoro::Task<void> LocalStore::openEncryptedBox(QString name, QByteArray key) {
    if (m_boxes.count(name)) co_return;
    auto cipher = std::make_unique<BoxCipher>(key);
    StoreDatabase& db = database();
    // The # after the zero stands where a row's place has i or s, so a sealed row can never pass
    // for the key check.
    const QByteArray checkData = name.toUtf8() + QByteArrayLiteral("\0#key-check");
    bool dropped = false;
    {
        StoreDatabase::Transaction tx(db);
        // Three states: none when the box has no row yet, otherwise whether it was created with a
        // cipher.
        std::optional<bool> encrypted;
        QByteArray check;
        {
            auto stmt = db.prepare("SELECT encrypted, key_check FROM boxes WHERE name = ?1");
            stmt.bind(1, name);
            if (stmt.step()) {
                encrypted = stmt.integer(0) != 0;
                check = stmt.blob(1);
            }
        }
        // Sealing into a plain box would mix both kinds of rows, so the box is refused and stays
        // unchanged.
        if (encrypted && !*encrypted)
            throw LocalStoreError(QStringLiteral("box \"%1\" is stored without encryption").arg(name));
        if (!encrypted) {
            auto stmt = db.prepare("INSERT INTO boxes (name, encrypted, key_check, next_key) VALUES (?1, 1, ?2, 0)");
            stmt.bind(1, name).bindBlob(2, cipher->seal(kKeyCheck, checkData));
            stmt.run();
        } else if (cipher->open(check, checkData) != kKeyCheck) {
            // Sealed under another key: nothing in the box can be read with this one.
            auto clear = db.prepare("DELETE FROM entries WHERE box = ?1");
            clear.bind(1, name);
            clear.run();
            // next_key is left alone, so new entries continue above the dropped ones.
            auto stmt = db.prepare("UPDATE boxes SET key_check = ?1 WHERE name = ?2");
            stmt.bindBlob(1, cipher->seal(kKeyCheck, checkData)).bind(2, name);
            stmt.run();
            dropped = true;
        }
        tx.commit();
    }
    if (dropped)
        logWarning(QStringLiteral("Box \"%1\" was written under another key; its records were dropped").arg(name));
    // The box becomes available only after the commit, so no caller gets one whose row or key
    // check was not written.
    m_boxes.emplace(name, std::shared_ptr<LocalBox>(new LocalBox(*this, name, std::move(cipher))));
}

std::shared_ptr<LocalBox> LocalStore::openBox(const QString& name) {
    // Answers for any open box, including one that openEncryptedBox opened with its cipher.
    if (const auto it = m_boxes.find(name); it != m_boxes.end()) return it->second;
    StoreDatabase& db = database();
    StoreDatabase::Transaction tx(db);
    {
        auto stmt = db.prepare("SELECT encrypted FROM boxes WHERE name = ?1");
        stmt.bind(1, name);
        if (stmt.step()) {
            if (stmt.integer(0) != 0)
                throw LocalStoreError(QStringLiteral("box \"%1\" is encrypted and opens only with its key").arg(name));
        } else {
            auto insert =
                db.prepare("INSERT INTO boxes (name, encrypted, key_check, next_key) VALUES (?1, 0, NULL, 0)");
            insert.bind(1, name);
            insert.run();
        }
    }
    tx.commit();
    // No cipher: this box stores encoded bytes as they are and gives each row a checksum.
    auto box = std::shared_ptr<LocalBox>(new LocalBox(*this, name, nullptr));
    // Unsent work is never dropped for being unreadable: the queue moves such a record into the set-aside box,
    // which keeps it.
    if (name == queueBoxName()) box->moveUnreadableValuesTo(setAsideBoxName());
    if (name == setAsideBoxName()) box->keepUnreadableValues();
    m_boxes.emplace(name, box);
    return box;
}

// Finds open boxes only and does not open one, so openBox or openSecureBoxes must have run for the
// name.
std::shared_ptr<LocalBox> LocalStore::box(const QString& name) const {
    const auto it = m_boxes.find(name);
    if (it == m_boxes.end()) throw LocalStoreError(QStringLiteral("box \"%1\" is not open").arg(name));
    return it->second;
}

QStringList LocalStore::integrityCheck() { return database().integrityCheck(); }

void LocalStore::close() {
    // Boxes are marked before the map and the database go, because pointers held elsewhere keep
    // them alive and must fail cleanly on their next use.
    for (auto& [name, box] : m_boxes) box->m_open = false;
    m_boxes.clear();
    m_db.reset();
    m_secureBoxesOpened = false;
    m_heldBack = nullptr;
}

// Checks the entries table and, if it fails, copies its rows into a new table that takes its
// place. A failed rebuild is reported, not thrown, and the store goes on with the old table.
QCoro::Task<void> LocalStore::checkEntriesAfterUncleanEnd() {
    StoreDatabase& db = database();
    QStringList findings;
    {
        auto stmt = db.prepare("PRAGMA integrity_check(entries)");
        while (stmt.step()) findings << stmt.text(0);
    }
    // SQLite answers a sound table with the single row "ok"; any other result lists problems.
    if (findings == QStringList{QStringLiteral("ok")}) co_return;
    qint64 before = 0;
    qint64 after = 0;
    QString outcome;
    try {
        // Copy, drop and rename form one transaction, so a failure on the way leaves the old table
        // in use.
        StoreDatabase::Transaction tx(db);
        db.exec("DROP TABLE IF EXISTS entries_rebuilt");
        // key has no declared type, so SQLite stores integers and texts as they were bound. A type
        // here could turn the text "7" into the number 7 and merge two keys.
        db.exec(
            "CREATE TABLE entries_rebuilt("
            " box TEXT NOT NULL,"
            " key NOT NULL,"
            " value BLOB NOT NULL,"
            " crc INTEGER,"
            " PRIMARY KEY (box, key)) WITHOUT ROWID");
        {
            // A full scan visits every cell of the tree, also those that are out of its order.
            auto count = db.prepare("SELECT count(*) FROM entries NOT INDEXED");
            if (count.step()) before = count.integer(0);
        }
        // Where damage has left two rows with the same box and key, the first one copied stays and
        // the other is skipped instead of ending the rebuild.
        db.exec("INSERT OR IGNORE INTO entries_rebuilt (box, key, value, crc) SELECT box, key, value, crc FROM entries");
        {
            auto count = db.prepare("SELECT count(*) FROM entries_rebuilt");
            if (count.step()) after = count.integer(0);
        }
        // The counting statements ended with their blocks; SQLite refuses to drop a table while a
        // statement is still running on it.
        db.exec("DROP TABLE entries");
        db.exec("ALTER TABLE entries_rebuilt RENAME TO entries");
        tx.commit();
        outcome = QStringLiteral("it was rebuilt from its %1 rows").arg(before);
        // With 120 rows before and 118 after, the report names 2 as lying under a taken key.
        if (after < before) outcome += QStringLiteral(", %1 of them under a key already taken").arg(before - after);
    } catch (const std::exception& error) {
        outcome = QStringLiteral("it could not be rebuilt (%1) and is read as it is").arg(QString::fromUtf8(error.what()));
    }
    co_await reportError(std::make_exception_ptr(LocalStoreError(
        QStringLiteral("after an unclean end the local store's entries failed their check (%1); %2")
            .arg(findings.mid(0, 5).join(u"; "), outcome))));
}

// Looks for entries whose box name is not in boxes and gives each a place again: its own box when
// the checksum reveals it and the key is free there, otherwise the set-aside box.
QCoro::Task<void> LocalStore::carryBackStrayRows() {
    StoreDatabase& db = database();
    // The damaged name is kept as the bytes stored: one that is no valid UTF-8 would not survive a trip through
    // text, and the row could then never be deleted from where it was found.
    std::vector<std::tuple<QByteArray, BoxKey, QByteArray, std::optional<qint64>>> stray;
    {
        // All stray rows are collected before the first is moved, since the loop below changes the
        // table this statement reads.
        auto stmt = db.prepare("SELECT CAST(box AS BLOB), key, value, crc FROM entries "
                               "WHERE box NOT IN (SELECT name FROM boxes)");
        while (stmt.step()) stray.emplace_back(stmt.blob(0), keyAt(stmt, 1), stmt.blob(2), checksumAt(stmt, 3));
    }
    if (stray.empty()) co_return;
    int back = 0;
    int aside = 0;
    QStringList failures;
    for (const auto& [box, key, stored, checksum] : stray) {
        // The box it was written in is the one whose name the row's checksum covers.
        QString home;
        // Each candidate name is tried in the sum. A row without a sum, or with one over the value
        // alone, matches no name and is set aside.
        for (const QString& name : carriedBoxNames()) {
            if (checksum && *checksum == rowChecksum(name, key, stored)) home = name;
        }
        try {
            // One transaction for each row, so a row that cannot be moved does not undo the
            // others.
            StoreDatabase::Transaction tx(db);
            QString target = home.isEmpty() ? setAsideBoxName() : home;
            {
                // Creates the target's row when there is none; an existing one keeps its next_key.
                auto made = db.prepare("INSERT OR IGNORE INTO boxes (name, encrypted, key_check, next_key) "
                                       "VALUES (?1, 0, NULL, 0)");
                made.bind(1, target);
                made.run();
            }
            BoxKey placed = key;
            bool free = !home.isEmpty();
            // The box may have gained another entry under this key, and that one must not be
            // overwritten.
            if (free) {
                auto taken = db.prepare("SELECT 1 FROM entries WHERE box = ?1 AND key = ?2");
                taken.bind(1, target);
                bindKey(taken, 2, key);
                free = !taken.step();
            }
            std::optional<qint64> sum = checksum;
            if (!free) {
                // Under the set-aside box's next key, its bytes unchanged; a sound row is checked under its place.
                target = setAsideBoxName();
                qint64 next = 0;
                {
                    auto read = db.prepare("SELECT next_key FROM boxes WHERE name = ?1");
                    read.bind(1, target);
                    if (read.step()) next = read.integer(0);
                }
                // With next_key 3, the row is placed under 3 and 4 is left for the next.
                auto bump = db.prepare("UPDATE boxes SET next_key = ?1 WHERE name = ?2");
                bump.bind(1, next + 1).bind(2, target);
                bump.run();
                placed = next;
                // Only a row whose sum matched a box is known to be sound and gets a new sum. Any
                // other keeps the one it came with, so possible damage still shows when it is
                // read.
                if (!home.isEmpty()) sum = rowChecksum(target, placed, stored);
            }
            {
                auto insert = db.prepare("INSERT INTO entries (box, key, value, crc) VALUES (?1, ?2, ?3, ?4)");
                insert.bind(1, target);
                bindKey(insert, 2, placed);
                insert.bindBlob(3, stored);
                bindChecksum(insert, 4, sum);
                insert.run();
            }
            {
                // Found by a scan, never by the tree: the row sits where its damaged name does not belong. Matched
                // by its stored bytes; a copy that does not leave would be carried back again at every start.
                auto remove = db.prepare("DELETE FROM entries WHERE CAST(box AS BLOB) = ?1 AND +key = ?2 "
                                         "AND CAST(value AS BLOB) = ?3");
                remove.bindBlob(1, box);
                bindKey(remove, 2, key);
                remove.bindBlob(3, stored);
                remove.run();
                // Thrown before the commit, so the copy inserted above does not remain beside a
                // row that could not be removed.
                if (db.changes() != 1)
                    throw LocalStoreError(QStringLiteral("the row under the damaged name could not be deleted"));
            }
            tx.commit();
            (target == home ? back : aside) += 1;
        } catch (const std::exception& error) {
            failures << QString::fromUtf8(error.what());
        }
    }
    // A row counts as moved only after its commit, and otherwise adds to failures, so the three
    // numbers together give the stray rows found.
    QString message = QStringLiteral("%1 rows of the local store were found under a box name it does not have (a "
                                     "damaged byte): %2 were carried back into their box and %3 set aside")
                          .arg(stray.size())
                          .arg(back)
                          .arg(aside);
    if (!failures.isEmpty())
        message += QStringLiteral("; %1 could not be moved and stay where they are (%2)")
                       .arg(failures.size())
                       .arg(failures.first());
    // Sent even when every row found a place, because a damaged name in the file is worth knowing
    // about.
    co_await reportError(std::make_exception_ptr(LocalStoreError(message)));
}
