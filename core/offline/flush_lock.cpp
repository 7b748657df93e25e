#include "core/offline/flush_lock.h"

#include "core/logging/logging.h"

#include <QFile>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

FlushLock::FlushLock(QString path) : m_path(std::move(path)) {}

FlushLock::~FlushLock() {
#ifndef Q_OS_WIN
    if (m_fd >= 0) ::close(m_fd);
#endif
}

void FlushLock::prepare(const QString& path) {
#ifndef Q_OS_WIN
    if (QFile::exists(path)) return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.close();
#else
    Q_UNUSED(path);
#endif
}

bool FlushLock::tryLock() {
#ifndef Q_OS_WIN
    if (m_fd < 0) m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        logWarning(QStringLiteral("The flush lock beside the store could not be opened; this flush goes on without it"));
        return true;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    logWarning(QStringLiteral("The flush lock beside the store could not be taken; this flush goes on without it"));
    return true;
#else
    m_fallback = std::make_unique<QLockFile>(m_path);
    // Held for as long as the flush takes; a lock left by a process that ended is taken over.
    m_fallback->setStaleLockTime(0);
    return m_fallback->tryLock(0);
#endif
}
