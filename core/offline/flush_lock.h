#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The lock a process holds while it flushes a store's queue: an advisory lock on a file beside the store, which
// the system releases when the process ends, however it ends. The file itself stays, so that it can be made
// while the disk has room and a full disk later does not refuse the lock.
class FlushLock {
public:
    explicit FlushLock(QString path);
    ~FlushLock();
    FlushLock(const FlushLock&) = delete;
    FlushLock& operator=(const FlushLock&) = delete;

    // Makes the file unless it is there; nothing when that cannot be done now.
    static void prepare(const QString& path);
    // True when this process holds the lock now; false while another process holds it. A file that cannot be
    // opened at all (no room to make it) locks nothing and says true, so that a flush is not held up for ever.
    bool tryLock();

private:
    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QLockFile> m_fallback;
};
