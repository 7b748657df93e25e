#include "core/storage/local_store_database.h"

#include <sqlite3.h>

namespace {

// 2 added the checksum of each value stored without encryption.
constexpr int kSchemaVersion = 2;
constexpr int kBusyTimeoutMs = 5000;

// The codes that say the file itself is no readable store, as opposed to a locked, missing or full one.
bool meansUnreadableFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

QString messageOf(sqlite3* handle, int code) {
    const char* text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    return QString::fromUtf8(text ? text : sqlite3_errstr(code));
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::open(const QString& path) {
    sqlite3* handle = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = messageOf(handle, rc);
        sqlite3_close(handle);
        if (meansUnreadableFile(rc)) throw StoreFileUnreadable(QStringLiteral("cannot open local store: ") + message);
        throw LocalStoreError(QStringLiteral("cannot open local store: ") + message);
    }
    std::unique_ptr<StoreDatabase> db(new StoreDatabase(handle, path));
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // Closing the last connection writes the WAL back into the file. A file that fails its checks, or belongs to
    // a newer version, must be left as it was found, its WAL beside it for whoever reads it next.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db->prepareFile();
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

void StoreDatabase::prepareFile() {
    try {
        // Reading the format version is the first read of the header: a file that is no database fails here.
        qint64 version = 0;
        {
            auto stmt = prepare("PRAGMA user_version");
            if (stmt.step()) version = stmt.integer(0);
        }
        // Only reads until the file is known to be sound and of a format this version writes.
        const QStringList findings = [&] {
            QStringList rows;
            auto check = prepare("PRAGMA quick_check");
            while (check.step()) rows << check.text(0);
            return rows;
        }();
        if (findings != QStringList{QStringLiteral("ok")})
            throw StoreFileUnreadable(QStringLiteral("local store failed its check: ") + findings.join(u"; "));
        if (version < 0)
            throw StoreFileUnreadable(QStringLiteral("local store has an unknown format version %1").arg(version));
        if (version > kSchemaVersion)
            throw StoreFormatTooNew(QStringLiteral("the local store was written by a newer version of the app "
                                                   "(format %1; this version reads formats up to %2)")
                                        .arg(version)
                                        .arg(kSchemaVersion));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");

        Transaction tx(*this);
        exec(
            "CREATE TABLE IF NOT EXISTS boxes("
            " name TEXT PRIMARY KEY NOT NULL,"
            " encrypted INTEGER NOT NULL,"
            " key_check BLOB,"
            " next_key INTEGER NOT NULL DEFAULT 0)");
        // The key column has no declared type: integer keys that a box assigns and text keys live side by side.
        exec(
            "CREATE TABLE IF NOT EXISTS entries("
            " box TEXT NOT NULL,"
            " key NOT NULL,"
            " value BLOB NOT NULL,"
            " crc INTEGER,"
            " PRIMARY KEY (box, key)) WITHOUT ROWID");
        // Rows written before keep no checksum and are read unchecked.
        if (version == 1) exec("ALTER TABLE entries ADD COLUMN crc INTEGER");
        // A store already of this format is not written to on open, so it opens on a disk without room.
        if (version != kSchemaVersion) exec("PRAGMA user_version=2");
        tx.commit();

        // Tables of the same names but another layout are not ours.
        prepare("SELECT name, encrypted, key_check, next_key FROM boxes LIMIT 0").run();
        prepare("SELECT box, key, value, crc FROM entries LIMIT 0").run();
    } catch (const StoreFileUnreadable&) {
        throw;
    } catch (const StoreFormatTooNew&) {
        throw;
    } catch (const LocalStoreError& error) {
        const int code = sqlite3_extended_errcode(m_handle);
        if (meansUnreadableFile(code)) throw StoreFileUnreadable(error.what());
        throw;
    }
}

StoreDatabase::~StoreDatabase() {
    for (auto& [sql, stmt] : m_statements) sqlite3_finalize(stmt);
    sqlite3_close(m_handle);
}

void StoreDatabase::fail(const char* what, int code) const {
    throw LocalStoreError(QStringLiteral("%1: %2").arg(QString::fromUtf8(what), messageOf(m_handle, code)));
}

StoreDatabase::Statement StoreDatabase::prepare(const char* sql) {
    const std::string key(sql);
    auto it = m_statements.find(key);
    if (it == m_statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(m_handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail("local store statement", rc);
        }
        it = m_statements.emplace(key, stmt).first;
    }
    return Statement(this, it->second);
}

void StoreDatabase::exec(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_handle, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail("local store statement", rc);
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail("local store statement", rc);
}

QStringList StoreDatabase::integrityCheck() {
    QStringList rows;
    auto stmt = prepare("PRAGMA integrity_check");
    while (stmt.step()) rows << stmt.text(0);
    return rows;
}

void StoreDatabase::checkpointAll() {
    auto stmt = prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!stmt.step()) throw LocalStoreError(QStringLiteral("the local store's WAL could not be written back"));
    // One row: whether the checkpoint was blocked, the frames in the WAL and the frames written back.
    const bool blocked = stmt.integer(0) != 0;
    const qint64 frames = stmt.integer(1);
    const qint64 written = stmt.integer(2);
    if (blocked || written < frames)
        throw LocalStoreError(QStringLiteral("the local store's WAL could not be written back (%1 of %2 frames)")
                                  .arg(written)
                                  .arg(frames));
}

qint64 StoreDatabase::changes() const { return sqlite3_changes64(m_handle); }

StoreDatabase::Statement::~Statement() {
    if (!m_stmt) return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

StoreDatabase::Statement& StoreDatabase::Statement::bind(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK) m_db->fail("local store bind", rc);
    return *this;
}

StoreDatabase::Statement& StoreDatabase::Statement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) m_db->fail("local store bind", rc);
    return *this;
}

StoreDatabase::Statement& StoreDatabase::Statement::bindBlob(int index, const QByteArray& bytes) {
    // A zero-length blob must still be a blob, not a NULL.
    static const char empty = 0;
    const int rc = sqlite3_bind_blob64(m_stmt, index, bytes.isEmpty() ? &empty : bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) m_db->fail("local store bind", rc);
    return *this;
}

StoreDatabase::Statement& StoreDatabase::Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK) m_db->fail("local store bind", rc);
    return *this;
}

bool StoreDatabase::Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(m_stmt);
    m_db->fail("local store", rc);
}

void StoreDatabase::Statement::run() {
    while (step()) {
    }
}

bool StoreDatabase::Statement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

bool StoreDatabase::Statement::isInteger(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

qint64 StoreDatabase::Statement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

QString StoreDatabase::Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray StoreDatabase::Statement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

StoreDatabase::Transaction::Transaction(StoreDatabase& db) : m_db(db) { m_db.prepare("BEGIN IMMEDIATE").run(); }

StoreDatabase::Transaction::~Transaction() {
    if (m_done) return;
    try {
        m_db.prepare("ROLLBACK").run();
    } catch (...) {
        // A failed commit may already have ended the transaction.
    }
}

void StoreDatabase::Transaction::commit() {
    m_db.prepare("COMMIT").run();
    m_done = true;
}
