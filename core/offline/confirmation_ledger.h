#pragma once

#include <QString>

#include <set>
#include <vector>

// The ids of queued actions the server has confirmed and whose rows may still be in the queue, kept on disk so
// that neither a failed delete nor a restart sends them again. The file is made at its full size while there is
// room (every byte written, so its blocks are its own), and a confirmation is written into that room in place:
// a full disk or a file-size limit that refuses the queue's delete cannot refuse it.
//
// Layout: a header of magic, generation and start offset, then records of length, checksum and id from the
// start offset on. A record counts only while its checksum (over the generation and the id) holds, so starting
// a new generation in the header forgets every record at once, and a torn last record is never read.
class ConfirmationLedger {
public:
    static constexpr qint64 fileSize = qint64(1) << 20;

    explicit ConfirmationLedger(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // Makes the file at its full size unless it is there; false when that cannot be done (no room).
    bool prepare();
    // The ids recorded in the current generation; none when the file is missing or not a ledger.
    std::set<QString> ids() const;
    // Writes the ids after the last record and syncs them to disk; false when they do not fit or the file cannot
    // be written, in which case none of them counts as recorded.
    bool record(const std::vector<QString>& ids);
    // Forgets every record but those of `keep` (the confirmations still owed). False when it could not.
    bool keepOnly(const std::set<QString>& keep);

private:
    QString m_path;
};
