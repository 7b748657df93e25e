#include "core/offline/flush_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

FlushLock::FlushLock(QString path) : m_path(std::move(path)) {}

FlushLock::~FlushLock() { release(); }

void FlushLock::release() {
#ifndef Q_OS_WIN
    if (m_fd >= 0) ::close(m_fd);
    if (m_folderFd >= 0) ::close(m_folderFd);
    m_fd = -1;
    m_folderFd = -1;
#else
    m_fallback.reset();
#endif
}

void FlushLock::prepare(const QString& path) {
#ifndef Q_OS_WIN
    if (QFileInfo::exists(path)) return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.close();
#else
    Q_UNUSED(path);
#endif
}

#ifndef Q_OS_WIN
namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace
#endif

FlushLock::Outcome FlushLock::tryLock() {
#ifndef Q_OS_WIN
    release();
    const QByteArray path = QFile::encodeName(m_path);
    const auto unavailable = [&](const QString& what) {
        m_why = QStringLiteral("The flush lock %1 %2; the offline queue is not sent until it can be had")
                    .arg(m_path, what);
        release();
        return Outcome::unavailable;
    };
    // A few turns at most: each one finds the file it locked replaced at the path.
    for (int turn = 0; turn < 3; ++turn) {
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // A file this process may only read still takes the lock: flock needs no write access.
        if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR))
            m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0) return unavailable(QStringLiteral("cannot be opened (%1)").arg(systemError(errno)));
        struct stat held {};
        if (::fstat(m_fd, &held) != 0 || !S_ISREG(held.st_mode))
            return unavailable(QStringLiteral("is not a file"));
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                release();
                return Outcome::busy;
            }
            return unavailable(QStringLiteral("cannot be locked (%1)").arg(systemError(errno)));
        }
        struct stat there {};
        if (::stat(path.constData(), &there) != 0 || there.st_dev != held.st_dev || there.st_ino != held.st_ino) {
            // Deleted or replaced between the open and the lock: the lock others see is the file at the path.
            release();
            continue;
        }
        const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
        m_folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_folderFd < 0)
            return unavailable(QStringLiteral("is in a folder that cannot be opened (%1)").arg(systemError(errno)));
        if (::flock(m_folderFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                // A process holds a lock file that has since been deleted or replaced.
                release();
                return Outcome::busy;
            }
            return unavailable(QStringLiteral("is in a folder that cannot be locked (%1)").arg(systemError(errno)));
        }
        m_why.clear();
        return Outcome::held;
    }
    return unavailable(QStringLiteral("is replaced again and again"));
#else
    m_fallback = std::make_unique<QLockFile>(m_path);
    // Held for as long as the flush takes; a lock left by a process that ended is taken over.
    m_fallback->setStaleLockTime(0);
    if (m_fallback->tryLock(0)) return Outcome::held;
    if (m_fallback->error() == QLockFile::LockFailedError) return Outcome::busy;
    m_why = QStringLiteral("The flush lock %1 cannot be had; the offline queue is not sent until it can be").arg(m_path);
    return Outcome::unavailable;
#endif
}
