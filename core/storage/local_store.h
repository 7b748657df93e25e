#pragma once

#include "core/storage/local_store_cipher.h"
#include "core/storage/local_store_codec.h"
#include "core/storage/local_store_database.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

// The key of a box entry: an integer the box assigned (in increasing order) or a text.
using BoxKey = std::variant<qint64, QString>;
QString boxKeyText(const BoxKey& key);

class LocalStore;

// One named box of the store: a map from keys to values. Every write has committed to the database file before
// it returns; every operation throws LocalStoreError on failure. A value that cannot be read any more (its tag
// or checksum does not match, or its bytes are no value) is dropped alone and reported; the rest of the box
// stays. A record whose adapter is not registered is never dropped: a box that keeps or moves its unreadable
// values treats it as one of them, any other box (and any box while no adapter is registered) throws
// UnknownRecordType.
class LocalBox {
public:
    const QString& name() const { return m_name; }
    bool isEncrypted() const { return m_cipher != nullptr; }
    // False once the store has been closed.
    bool isOpen() const { return m_open; }

    // What becomes of a value that cannot be read: dropped (the default, right for caches), left where it is and
    // skipped, or moved with its bytes unchanged into another box of the store. Either way it is reported.
    void dropUnreadableValues();
    void keepUnreadableValues();
    void moveUnreadableValuesTo(const QString& holderBox);

    // Moves the entry, bytes unchanged, under the next key of the target box in one commit and returns that key.
    // Only between boxes without encryption; throws LocalStoreError when the entry is not there.
    qint64 moveTo(const BoxKey& key, LocalBox& target);

    // Stores a value under the next key of the box and returns that key.
    qint64 add(const StoreValue& value);
    void put(const BoxKey& key, const StoreValue& value);
    std::optional<StoreValue> get(const BoxKey& key);
    bool contains(const BoxKey& key);
    // True when there was an entry to delete.
    bool remove(const BoxKey& key);
    // Deletes the entries in one commit; returns how many there were. Fewer than asked means some were not found
    // under their keys: the caller must not take them for gone.
    int removeAll(const std::vector<BoxKey>& keys);
    void clear();

    // In key order: integer keys ascending, then text keys.
    std::vector<std::pair<BoxKey, StoreValue>> entries();
    // At most `limit` entries in key order, from the first key after `after` (from the start without one): a box
    // of any size read a page at a time.
    std::vector<std::pair<BoxKey, StoreValue>> entriesAfter(const std::optional<BoxKey>& after, int limit);
    std::vector<BoxKey> keys();
    int count();
    bool isEmpty() { return count() == 0; }

private:
    friend class LocalStore;
    LocalBox(LocalStore& store, QString name, std::unique_ptr<BoxCipher> cipher);

    StoreDatabase& db();
    QByteArray associatedData(const BoxKey& key) const;
    QByteArray seal(const BoxKey& key, const StoreValue& value);
    // The checksum kept beside a value stored without encryption, over the box name, the key and the value; the
    // cipher's tag (whose associated data holds the same name and key) guards the others.
    std::optional<qint64> checksumOf(const BoxKey& key, const QByteArray& stored) const;
    bool checksumMatches(const BoxKey& key, const QByteArray& stored, qint64 checksum) const;
    std::optional<qint64> checksumAfterMove(const BoxKey& from, const QByteArray& stored, std::optional<qint64> checksum,
                                            const LocalBox& target, const BoxKey& to) const;
    std::optional<StoreValue> unseal(const BoxKey& key, const QByteArray& stored, std::optional<qint64> checksum,
                                     QString* why);
    void handleUnreadable(const BoxKey& key, const QByteArray& stored, std::optional<qint64> checksum,
                          const QString& why);
    qint64 nextKey(StoreDatabase& database);
    using StoredRow = std::tuple<BoxKey, QByteArray, std::optional<qint64>>;
    std::vector<std::pair<BoxKey, StoreValue>> readRows(std::vector<StoredRow> rows);

    enum class Unreadable { drop, keep, moveAside };

    LocalStore& m_store;
    QString m_name;
    std::unique_ptr<BoxCipher> m_cipher;
    bool m_open = true;
    Unreadable m_unreadable = Unreadable::drop;
    QString m_holderBox;
};

// The application's on-disk key-value store: one SQLite file in the user's documents folder holding the boxes
// "settings", "user_profiles" and "emr_offline_cache" (values sealed with AES-256-GCM under the key kept in
// secure storage) and "sync_queue" (stored without encryption, so a process without the key still flushes it).
class LocalStore {
public:
    static constexpr const char* keyEntry = "vantora_store_key";
    static constexpr std::chrono::milliseconds keyStorageLimit{3000};
    static const QStringList& secureBoxNames();
    static QString fileName() { return QStringLiteral("trellon_local_store.sqlite3"); }

    // The process's store, in the documents folder.
    static LocalStore& instance();

    // A store in the given folder; an empty folder means the user's documents folder.
    explicit LocalStore(QString directory = {});
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // Takes effect at the next init.
    void setDirectory(QString directory) { m_directory = std::move(directory); }
    QString directory() const;
    QString databasePath() const;

    // Opens the database file, creating the folder and the file as needed. Does nothing when open.
    //
    // A file that cannot be read as a store is replaced by a new one: the readable rows of the boxes of unsent
    // work are first written into a new file beside it, committed and synced, and only then does the damaged file
    // move aside under a dated name (with its WAL) and the new one take its place; the failure is reported with
    // how many rows came over and how many entries could not be read. A start that finds such a swap cut short
    // finishes it before anything else. When the new file cannot be written (a full disk) or the damaged one
    // cannot be moved, the damaged file stays where it is, untouched, and init fails saying so; the next start
    // tries again. A sound file of a newer format is left as it is and init fails. Either failure is kept: a
    // later init in this process fails the same way without trying again.
    //
    // A WAL with a damaged frame followed by sound commits, which SQLite would pass over in silence, is copied
    // aside before the open and reported with what the skipped commits held.
    QCoro::Task<void> init();
    bool isInitialised() const { return m_db != nullptr; }

    // The boxes of unsent work: the offline queue and the actions set aside from it. Both are stored without
    // encryption, so no key is needed to read them, and their rows are carried out of a file set aside.
    static QString queueBoxName() { return QStringLiteral("sync_queue"); }
    static QString setAsideBoxName() { return QStringLiteral("sync_set_aside"); }
    static const QStringList& carriedBoxNames();
    struct CarryOver {
        // Where the damaged file went, or would have gone had it been given up.
        QString movedTo;
        int carriedRows = 0;
        // Readable rows that are not in the new store: all of them when the carry failed.
        int notCarriedRows = 0;
        // Damaged entries (of any box) that held no readable row.
        int unreadableRows = 0;
        int damagedPages = 0;
        // The carry failed and the damaged file stayed where it was.
        bool leftInPlace = false;
    };
    // What the last init of this store carried out of a file it found unreadable, if it found one.
    const std::optional<CarryOver>& lastCarryOver() const { return m_lastCarryOver; }

    struct JournalDamage {
        int damagedFrame = 0;
        int skippedFrames = 0;
        int skippedCommits = 0;
        int rowsLost = 0;
        int rowsBack = 0;
        // The copy of the WAL as it was found, kept beside the store.
        QString keptAs;
    };
    // What the last init found wrong in the WAL, if anything.
    const std::optional<JournalDamage>& lastJournalDamage() const { return m_lastJournalDamage; }

    // Makes sure the key exists in secure storage and opens the encrypted boxes; once per process (per store).
    QCoro::Task<void> openSecureBoxes();
    // Sends the read of the key ahead, so that the keyring answers while other work goes on (the store file
    // opening); the next openSecureBoxes awaits that read instead of its own, under the same time limit counted
    // from its await.
    void readKeyAhead();
    bool secureBoxesOpened() const { return m_secureBoxesOpened; }

    // Opens the named box with the AES cipher made from the key unless a box of that name is open. Records that
    // the box holds under another key cannot be read any more: they are dropped and the box opens empty.
    QCoro::Task<void> openEncryptedBox(QString name, QByteArray key);
    // Opens a box without a cipher unless one of that name is open. A box that was made encrypted never opens
    // without its key. The queue's unreadable records go to the set-aside box, which keeps its own.
    std::shared_ptr<LocalBox> openBox(const QString& name);
    bool isBoxOpen(const QString& name) const { return m_boxes.count(name) > 0; }
    // An open box; throws LocalStoreError for a box that is not open.
    std::shared_ptr<LocalBox> box(const QString& name) const;

    void registerAdapter(std::shared_ptr<RecordAdapter> adapter) { m_adapters.add(std::move(adapter)); }
    bool isAdapterRegistered(int typeId) const { return m_adapters.has(typeId); }
    const AdapterRegistry& adapters() const { return m_adapters; }

    // PRAGMA integrity_check: "ok" alone for a sound file.
    QStringList integrityCheck();

    // Closes the file and every box; the adapters stay. The next init opens the file again.
    void close();

private:
    friend class LocalBox;
    StoreDatabase& database();
    // The steps of init, in local_store_open.cpp.
    QCoro::Task<void> openOrReplace(const QString& path);
    QCoro::Task<void> replaceUnreadable(const QString& path, const QString& failure);
    void inspectJournal(const QString& path);
    QCoro::Task<void> reportJournalDamage();
    // After an unclean end: a table whose tree lost its order (which quick_check does not see) is rebuilt from
    // every cell it holds. Reported when found.
    QCoro::Task<void> checkEntriesAfterUncleanEnd();
    // Rows under a box name the store does not have (a damaged byte in the name): carried back into the box of
    // unsent work whose checksum they match, else set aside; reported.
    QCoro::Task<void> carryBackStrayRows();

    QString m_directory;
    std::unique_ptr<StoreDatabase> m_db;
    std::map<QString, std::shared_ptr<LocalBox>> m_boxes;
    AdapterRegistry m_adapters;
    bool m_secureBoxesOpened = false;
    std::optional<QCoro::Task<std::optional<QString>>> m_keyReadAhead;
    std::optional<CarryOver> m_lastCarryOver;
    std::optional<JournalDamage> m_lastJournalDamage;
    // Why init left the file as it was; a later init fails with it again.
    std::exception_ptr m_heldBack;
};
