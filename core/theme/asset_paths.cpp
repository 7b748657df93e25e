#include "core/theme/asset_paths.h"

#include "core/startup/app_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace {

// The folder of the binary that holds this code: app.so in the bundle, the program itself in tests.
QString codeFolder() {
#if defined(__unix__)
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&codeFolder), &info) != 0 && info.dli_fname != nullptr) {
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }
#endif
    return QCoreApplication::applicationDirPath();
}

QString findAssetRoot() {
    const QString source = qEnvironmentVariable("TRELLON_SOURCE_DIR");
    if (!source.isEmpty()) return QDir(source).absoluteFilePath(QStringLiteral("assets"));

    const QString code = codeFolder();
    const QStringList candidates = {
        code + QStringLiteral("/kestrel_assets"),
        code + QStringLiteral("/assets"),
        code + QStringLiteral("/data/kestrel_assets"),
        code + QStringLiteral("/data/assets"),
    };
    for (const QString& dir : candidates) {
        if (QFileInfo(dir).isDir()) return QDir::cleanPath(dir);
    }
    return QDir::cleanPath(candidates.front());
}

}  // namespace

QString assetRoot() {
    // The engine names the bundle's asset folder; without an engine (tests, tools) the folder is looked for.
    const QString& engine = appHostHooks().assetsPath;
    if (!engine.isEmpty()) return QDir::cleanPath(engine);
    static const QString root = findAssetRoot();
    return root;
}

QString assetPath(const QString& relative) {
    QString rel = relative;
    if (rel.startsWith(QStringLiteral("assets/"))) rel = rel.mid(7);
    return assetRoot() + QLatin1Char('/') + rel;
}

QImage readAssetImage(const QString& relative) {
    const QString path = assetPath(relative);
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
