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
};
