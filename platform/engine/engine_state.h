#pragma once

#include "platform/engine/kestrel_app.h"
#include "platform/engine/kestrel_engine.h"

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QList>
#include <QPointer>
#include <QString>

#include <future>
#include <map>
#include <memory>
#include <string>

class EngineView;

struct KestrelPluginRegistrar {
    std::string name;
    KestrelEngine* engine = nullptr;
};

struct KestrelView {
    QPointer<EngineView> widget;
};

// One engine: the resolved project, the application library once started, and the first-frame hand-over.
struct KestrelEngine {
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    QByteArray entrypoint;
    QList<QByteArray> arguments;
    QByteArray productVersion;
    QByteArray assetsPathUtf8;

    std::unique_ptr<QLibrary> appLibrary;
    KestrelAppHost host{};
    std::map<std::string, std::unique_ptr<KestrelPluginRegistrar>> registrars;
    KestrelViewController* controller = nullptr;

    KestrelNextFrameCallback nextFrame = nullptr;
    void* nextFrameUser = nullptr;
    bool firstFrameReleased = false;
    bool framePending = false;
    bool frameScheduled = false;
    // The first frame's pixels, made on a worker while the application starts: the hidden view draws its first
    // frame into memory already mapped, not into a new pixmap whose pages the system maps one by one as they are
    // first drawn (about two milliseconds of a 1280 by 720 frame).
    std::future<QImage> firstFrameImage;

    // Loads the application library and resolves its two functions; false (with a line on standard error) when
    // that fails. The entry itself runs later, on the event loop.
    bool loadApplication();
    // A host without an application object gets the application library's own (its guarded one), or a plain
    // one from a library that offers none.
    void ensureApplication();
    void startApplication();
    // A frame is due: delivered once the application released its first frame.
    void requestFrame();
    void deliverFrame();
    // Starts making the first frame's image of this many device pixels.
    void prepareFirstFrame(QSize pixels, qreal ratio);
};

struct KestrelViewController {
    KestrelEngine* engine = nullptr;
    KestrelView view;
};

// A relative project path against the folder of the running program; backslashes read as separators. Needs no
// application object: the engine resolves its project before it makes one.
QString resolveAgainstProgramFolder(const QString& path);
