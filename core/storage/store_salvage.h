#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// Reads rows of named boxes straight from the pages of a store file that SQLite refuses, so that a damaged file
// does not take the offline queue with it. Only the pages the entries tree reaches are read (a freed page may
// still hold rows deleted long ago, which must not come back), and the committed frames of the file's WAL, when
// there is one, stand in for the pages they replace. Nothing is written to the damaged file.
class StoreSalvage {
public:
    struct Row {
        QString box;
        // An integer key a box assigned, or a text key.
        std::variant<qint64, QString> key;
        QByteArray value;
        std::optional<qint64> checksum;
    };

    struct Result {
        std::vector<Row> rows;
        // Cells of the entries tree that held no readable row.
        int unreadableRows = 0;
        // Pages of the entries tree that are missing or not a tree page.
        int unreadablePages = 0;
        // False when not even the table of tables could be found.
        bool foundEntries = false;
    };

    // The rows of the given boxes in the file at the path (and "<path>-wal" when present).
    static Result read(const QString& path, const QStringList& boxes);

    // A WAL that SQLite reads only in part: a frame in it is damaged, yet commits after it are sound, so they are
    // not a torn tail. SQLite opens the store without them and says nothing.
    struct JournalDamage {
        // The first damaged frame, counted from 1.
        int damagedFrame = 0;
        // Frames from the first one SQLite does not read to the last sound commit, and the commits among them.
        int skippedFrames = 0;
        int skippedCommits = 0;
        // Rows of the given boxes that those commits wrote, which the store does not hold, and rows they
        // deleted, which it still holds.
        int rowsLost = 0;
        int rowsBack = 0;
    };
    // Looks at "<path>-wal" as SQLite would find it at the next open; nothing when it holds no such damage.
    static std::optional<JournalDamage> inspectJournal(const QString& path, const QStringList& boxes);
};
