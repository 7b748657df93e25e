#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The lock a process holds while it flushes a store's queue: an advisory lock on a file beside the store, which
// the system releases when the process ends, however it ends. The file itself stays, so that it can be made
// while the disk has room and a full disk later does not refuse the lock. The store's folder is locked with it:
// a lock file deleted or replaced while held would otherwise let a second process lock a new file beside it.
class FlushLock {
public:
    enum class Outcome {
        held,
        // Another process (or another service of this one) holds it.
        busy,
        // It cannot be had at all (not opened, not a file, not lockable): no flush runs; why() says so.
        unavailable,
    };

    explicit FlushLock(QString path);
    ~FlushLock();
    FlushLock(const FlushLock&) = delete;
    FlushLock& operator=(const FlushLock&) = delete;

    // Makes the file unless it is there; nothing when that cannot be done now.
    static void prepare(const QString& path);
    Outcome tryLock();
    // Why the lock could not be had, with its path.
    const QString& why() const { return m_why; }
    const QString& path() const { return m_path; }

private:
    void release();

    QString m_path;
    QString m_why;
    int m_fd = -1;
    int m_folderFd = -1;
    std::unique_ptr<QLockFile> m_fallback;
};
