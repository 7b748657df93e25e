#include "core/platform/side_library.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

void* sideLibraryEntry(const void* anchor, const char* fileName, const char* entryName, QString* failure) {
    const auto fail = [failure](const QString& why) -> void* {
        if (failure) *failure = why;
        return nullptr;
    };
    Dl_info self{};
    if (!dladdr(anchor, &self) || !self.dli_fname) return fail(QStringLiteral("The running library has no file."));
    // The folder of the file the anchor lives in; a program started through a relative path gives a relative
    // name, which still names the same folder while the working folder is unchanged.
    const QString path = QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath() + QLatin1Char('/') +
                         QLatin1String(fileName);
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(QString::fromLocal8Bit(dlerror()));
    void* entry = dlsym(handle, entryName);
    if (!entry) return fail(path + QStringLiteral(" has no entry ") + QLatin1String(entryName));
    return entry;
}
