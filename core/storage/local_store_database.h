#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the local store: the database, a box or a stored value.
class LocalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit LocalStoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The store's database file exists but is no database of ours that can be read: not a database, a damaged
// header or pages, or a failed check.
class StoreFileUnreadable : public LocalStoreError {
public:
    using LocalStoreError::LocalStoreError;
};

// A sound store file written by a newer version of the application, in a format this one does not know. It is
// left as it is, never set aside as damaged: its boxes belong to that version.
class StoreFormatTooNew : public LocalStoreError {
public:
    using LocalStoreError::LocalStoreError;
};

// A stored record whose type has no adapter in this process. The value itself may be sound, so it is never
// dropped for this.
class UnknownRecordType : public LocalStoreError {
public:
    using LocalStoreError::LocalStoreError;
};

// One connection to the store's SQLite file, in WAL mode with full synchronous commits, with its prepared
// statements kept for reuse. All SQL is constant; every value goes in as a bound parameter.
class StoreDatabase {
public:
    // Opens (creating when missing) and verifies the file, and makes the schema. Throws StoreFileUnreadable for a
    // file that cannot be read as a store, StoreFormatTooNew (having written nothing) for a sound file of a newer
    // format, LocalStoreError for anything else.
    static std::unique_ptr<StoreDatabase> open(const QString& path);
    ~StoreDatabase();

    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // A prepared statement of the cache; it is reset and its bindings cleared when the handle goes.
    class Statement {
      public:
        Statement(StoreDatabase* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
        Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        Statement& bind(int index, qint64 value);
        Statement& bind(int index, const QString& text);
        Statement& bindBlob(int index, const QByteArray& bytes);
        Statement& bindNull(int index);

        // True while there is a row; false when done. Throws on failure.
        bool step();
        // Runs to the end.
        void run();

        bool isNull(int column) const;
        bool isInteger(int column) const;
        qint64 integer(int column) const;
        QString text(int column) const;
        QByteArray blob(int column) const;

      private:
        StoreDatabase* m_db;
        sqlite3_stmt* m_stmt;
    };

    Statement prepare(const char* sql);
    void exec(const char* sql);

    // BEGIN IMMEDIATE, so that a second process waits for the write lock up front instead of failing half-way.
    // Rolls back unless committed.
    class Transaction {
      public:
        explicit Transaction(StoreDatabase& db);
        ~Transaction();
        void commit();

      private:
        StoreDatabase& m_db;
        bool m_done = false;
    };

    // "ok" alone, or SQLite's findings.
    QStringList integrityCheck();
    // Copies every committed frame of the WAL into the main file, syncs it and empties the WAL; throws when any
    // frame is left behind.
    void checkpointAll();
    qint64 changes() const;
    QString path() const { return m_path; }

    [[noreturn]] void fail(const char* what, int code) const;

private:
    StoreDatabase(sqlite3* handle, QString path) : m_handle(handle), m_path(std::move(path)) {}
    void prepareFile();

    sqlite3* m_handle;
    QString m_path;
    std::map<std::string, sqlite3_stmt*> m_statements;
};
