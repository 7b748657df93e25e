#include "platform/engine/engine_state.h"

#include "platform/engine/engine_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace {

QString programPath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QString programFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(programPath()).absolutePath();
}

}  // namespace

QString resolveAgainstProgramFolder(const QString& path) {
    QString normalised = path;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(normalised)) return QDir::cleanPath(normalised);
    return QDir::cleanPath(programFolder() + QLatin1Char('/') + normalised);
}

namespace {

void onShowRootView(void* userData, void* rootView) {
    auto* engine = static_cast<KestrelEngine*>(userData);
    if (!engine->controller || !engine->controller->view.widget) return;
    engine->controller->view.widget->setRootView(static_cast<QWidget*>(rootView));
}

void* onRootViewParent(void* userData) {
    auto* engine = static_cast<KestrelEngine*>(userData);
    return engine->controller ? static_cast<QWidget*>(engine->controller->view.widget.data()) : nullptr;
}

void onFirstFrameReleased(void* userData) {
    auto* engine = static_cast<KestrelEngine*>(userData);
    engine->firstFrameReleased = true;
    engine->requestFrame();
}

}  // namespace

bool KestrelEngine::loadApplication() {
    appLibrary = std::make_unique<QLibrary>(appLibraryPath);
    if (!appLibrary->load()) {
        std::fprintf(stderr, "kestrel: cannot load the application library: %s\n",
                     qPrintable(appLibrary->errorString()));
        return false;
    }
    const QByteArray entryName = entrypoint.isEmpty() ? QByteArray(KESTREL_APP_DEFAULT_ENTRY) : entrypoint;
    if (!appLibrary->resolve(entryName.constData()) || !appLibrary->resolve(KESTREL_APP_SET_HOST)) {
        std::fprintf(stderr, "kestrel: the application library has no entry %s\n", entryName.constData());
        return false;
    }
    return true;
}

void KestrelEngine::ensureApplication() {
    if (QCoreApplication::instance()) return;
    // The application object sees the program's own command line (its path, then the entry's arguments), so that
    // Qt's options and the settings read from the arguments before the entry runs still reach it. It keeps argc
    // and argv for the process's life.
    static std::vector<QByteArray> storage;
    static std::vector<char*> argv;
    static int argc = 0;
    storage.clear();
    storage.push_back(QFile::encodeName(programPath()));
    for (const QByteArray& argument : arguments) storage.push_back(argument);
    argv.clear();
    for (QByteArray& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(storage.size());
    if (auto create = reinterpret_cast<KestrelAppCreateApplicationFunction>(
            appLibrary->resolve(KESTREL_APP_CREATE_APPLICATION))) {
        create(&argc, argv.data());
    }
    if (!QCoreApplication::instance()) new QApplication(argc, argv.data());
}

void KestrelEngine::startApplication() {
    host.userData = this;
    host.showRootView = &onShowRootView;
    host.firstFrameReleased = &onFirstFrameReleased;
    host.rootViewParent = &onRootViewParent;
    host.productVersion = productVersion.constData();
    host.assetsPath = assetsPathUtf8.constData();
    auto setHost = reinterpret_cast<KestrelAppSetHostFunction>(appLibrary->resolve(KESTREL_APP_SET_HOST));
    setHost(&host);

    const QByteArray entryName = entrypoint.isEmpty() ? QByteArray(KESTREL_APP_DEFAULT_ENTRY) : entrypoint;
    auto entry = reinterpret_cast<KestrelAppEntryFunction>(appLibrary->resolve(entryName.constData()));
    std::vector<const char*> argv;
    for (const QByteArray& argument : arguments) argv.push_back(argument.constData());
    argv.push_back(nullptr);
    if (entry(static_cast<int>(arguments.size()), argv.data()) == KESTREL_APP_NOTHING_TO_RUN) {
        std::fprintf(stderr, "kestrel: the application library has nothing to run\n");
    }
}

void KestrelEngine::requestFrame() {
    framePending = true;
    if (frameScheduled || !firstFrameReleased || !nextFrame) return;
    EngineView* view = controller ? controller->view.widget.data() : nullptr;
    if (!view) return;
    frameScheduled = true;
    // Frames are produced on the event loop, never inside the call that asked for one; the view going away
    // cancels a frame still due.
    QTimer::singleShot(0, view, [this] { deliverFrame(); });
}

namespace {

// A fully transparent image of the given size with all its memory in place before anything paints into it. Fresh
// anonymous memory reads as zero, which is transparent in this format. Asked for in huge pages, a window's worth
// comes in two faults instead of nine hundred (on a virtual machine about 0.2 ms instead of 2.5 ms); where the
// system gives no huge pages it comes page by page, as a filled image's would.
QImage transparentImage(QSize pixels) {
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(std::max(pixels.height(), 0));
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    constexpr std::size_t kPage = 4096;
    if (bytes > 0) {
        const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            // Only the aligned part is kept: huge pages lie on their own boundaries.
            auto* start = reinterpret_cast<uchar*>((reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) &
                                                   ~std::uintptr_t(kHugePage - 1));
            const std::size_t head = std::size_t(start - static_cast<uchar*>(mapped));
            if (head > 0) munmap(mapped, head);
            munmap(start + length, kHugePage - head);
            madvise(start, length, MADV_HUGEPAGE);
            for (std::size_t offset = 0; offset < bytes; offset += kPage) start[offset] = 0;
            struct Mapping {
                uchar* start;
                std::size_t length;
            };
            return QImage(
                start, pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                [](void* info) {
                    auto* owned = static_cast<Mapping*>(info);
                    munmap(owned->start, owned->length);
                    delete owned;
                },
                new Mapping{start, length});
        }
    }
#endif
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

void KestrelEngine::prepareFirstFrame(QSize pixels, qreal ratio) {
    try {
        firstFrameImage = std::async(std::launch::async, [pixels, ratio] {
            QImage image = transparentImage(pixels);
            image.setDevicePixelRatio(ratio);
            return image;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first frame gets a pixmap of its own.
    }
}

void KestrelEngine::deliverFrame() {
    frameScheduled = false;
    if (!framePending || !nextFrame) return;
    EngineView* view = controller ? controller->view.widget.data() : nullptr;
    if (!view) return;
    // A hidden view paints into an image (the prepared one, for the first frame), so the application's first
    // screen is laid out and drawn before the host shows its window.
    QImage prepared = firstFrameImage.valid() ? firstFrameImage.get() : QImage();
    firstFrameImage = {};
    if (view->isVisible()) {
        view->repaint();
    } else if (!prepared.isNull() && prepared.size() == view->size() * prepared.devicePixelRatio()) {
        view->render(&prepared);
    } else {
        view->grab();
    }
    framePending = false;
    KestrelNextFrameCallback callback = nextFrame;
    nextFrame = nullptr;
    callback(nextFrameUser);
}
