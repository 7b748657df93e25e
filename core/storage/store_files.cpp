/*
 * Moves, removes, copies and flushes files by path, reporting failure as false. Each of these
 * operations first asks the gate, a replaceable hook that can refuse a step by name and path, and
 * step lets callers put steps of their own before the same gate. exists does not ask it.
 */
#include "core/storage/store_files.h"

#include <QFile>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace StoreFiles {
namespace {

Gate& gate() {
    static Gate installed;
    return installed;
}

// With no gate installed every step is allowed.
bool allowed(const char* step, const QString& path) { return !gate() || gate()(step, path); }

std::filesystem::path native(const QString& path) {
#ifdef _WIN32
    // Goes through wide characters, because a narrow string would be read in the ANSI code page on
    // Windows and could lose characters.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool syncDescriptor(const QString& path, bool folder) {
#ifdef _WIN32
    // NTFS journals the folder's entries itself; only file contents need flushing.
    if (folder) return true;
    // Opened for writing although nothing is written, because Windows flushes only handles with
    // write access.
    const int fd = ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDWR | _O_BINARY);
    if (fd < 0) return false;
    const bool done = ::_commit(fd) == 0;
    ::_close(fd);
    return done;
#else
    // A folder can only be opened for reading, and O_DIRECTORY makes the open fail when the path
    // is something else.
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = 0;
    // A signal can interrupt fsync before it finishes; that is not a failure, so the call is
    // repeated.
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
#endif
}

}  // namespace

bool exists(const QString& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(native(path), error));
}

bool moveTo(const QString& from, const QString& to) {
    if (!allowed("move", from)) return false;
    // A POSIX rename replaces an existing target file without an error, so an occupied target is
    // refused here.
    if (exists(to)) return false;
    std::error_code error;
    std::filesystem::rename(native(from), native(to), error);
    return !error;
}

bool remove(const QString& path) {
    if (!allowed("remove", path)) return false;
    std::error_code error;
    std::filesystem::remove(native(path), error);
    // A path that was already missing counts as removed: the library reports no error for it, and
    // exists gives false.
    return !error && !exists(path);
}

bool copy(const QString& from, const QString& to) {
    if (!allowed("copy", from)) return false;
    std::error_code error;
    // With copy_options::none an existing target is an error and is not overwritten.
    std::filesystem::copy_file(native(from), native(to), std::filesystem::copy_options::none, error);
    return !error;
}

bool sync(const QString& path) { return allowed("sync", path) && syncDescriptor(path, false); }

bool syncFolder(const QString& folder) { return allowed("sync-folder", folder) && syncDescriptor(folder, true); }

bool step(const char* name, const QString& path) { return allowed(name, path); }

void setGateForTesting(Gate installed) { gate() = std::move(installed); }

}  // namespace StoreFiles
