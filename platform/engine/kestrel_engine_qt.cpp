// The engine's C interface on Qt Widgets.
#include "platform/engine/engine_state.h"
#include "platform/engine/engine_view.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

// A host program may export its product version under this name ("1.1.2+2"), the counterpart of a version
// resource.
constexpr const char kHostProductVersionSymbol[] = "kestrelHostProductVersion";

// Looks the name up among the symbols visible to the whole process. The symbol's address is itself
// read as the text, so the host has to export a zero-terminated character array, not a pointer to
// one.
QByteArray hostProductVersion() {
    const void* symbol = dlsym(RTLD_DEFAULT, kHostProductVersionSymbol);
    return symbol ? QByteArray(static_cast<const char*>(symbol)) : QByteArray();
}

QString fromWide(const wchar_t* text) { return text ? QString::fromWCharArray(text) : QString(); }

void releaseEngine(KestrelEngine* engine) { delete engine; }

}  // namespace

extern "C" {

KestrelEngineRef kestrelEngineCreate(const KestrelEngineProperties* properties) {
    if (!properties) return nullptr;

    // Held by a unique_ptr until the end, so the early return below frees the half-filled engine.
    auto engine = std::make_unique<KestrelEngine>();
    engine->assetsPath = resolveAgainstProgramFolder(fromWide(properties->assetsPath));
    engine->icuDataPath = resolveAgainstProgramFolder(fromWide(properties->icuDataPath));
    engine->appLibraryPath = resolveAgainstProgramFolder(fromWide(properties->appLibraryPath));
    if (!QFileInfo(engine->assetsPath).isDir() || !QFileInfo(engine->icuDataPath).isFile() ||
        !QFileInfo(engine->appLibraryPath).isFile()) {
        std::fprintf(stderr, "kestrel: the project is incomplete (assets %s, ICU data %s, application %s)\n",
                     qPrintable(engine->assetsPath), qPrintable(engine->icuDataPath),
                     qPrintable(engine->appLibraryPath));
        return nullptr;
    }
    engine->entrypoint = properties->entrypoint ? QByteArray(properties->entrypoint) : QByteArray();
    for (int i = 0; i < properties->entrypointArgc; ++i) {
        // A null argument becomes an empty one, which keeps the later arguments at their
        // positions. The bytes are copied, so the caller's array need not outlive this call.
        engine->arguments.push_back(QByteArray(properties->entrypointArgv[i] ? properties->entrypointArgv[i] : ""));
    }
    engine->productVersion = hostProductVersion();
    // startApplication hands the application a bare pointer into these bytes, so they must stay
    // unchanged from then on.
    engine->assetsPathUtf8 = engine->assetsPath.toUtf8();
    return engine.release();
}

// Refuses an engine that has a controller, because kestrelViewControllerDestroy deletes that
// engine itself and a second delete would follow.
bool kestrelEngineDestroy(KestrelEngineRef engine) {
    if (!engine || engine->controller) return false;
    releaseEngine(engine);
    return true;
}

void kestrelEngineReloadSystemFonts(KestrelEngineRef engine) {
    // Qt follows the system's font configuration itself; the widgets only need to lay out their texts again.
    if (!engine || !engine->controller || !engine->controller->view.widget) return;
    QWidget* view = engine->controller->view.widget;
    QEvent change(QEvent::ApplicationFontChange);
    // sendEvent delivers before it returns, so one event on the stack can serve the view and its
    // whole tree of descendants.
    QCoreApplication::sendEvent(view, &change);
    for (QWidget* child : view->findChildren<QWidget*>()) QCoreApplication::sendEvent(child, &change);
}

// Replaces a callback still waiting. Before the first frame is released nothing is requested here,
// as the release makes its own request; afterwards this call has to, or the new callback would
// wait for some other cause.
void kestrelEngineSetNextFrameCallback(KestrelEngineRef engine, KestrelNextFrameCallback callback, void* userData) {
    if (!engine) return;
    engine->nextFrame = callback;
    engine->nextFrameUser = userData;
    if (engine->firstFrameReleased) engine->requestFrame();
}

KestrelPluginRegistrarRef kestrelEngineGetPluginRegistrar(KestrelEngineRef engine, const char* pluginName) {
    if (!engine || !pluginName) return nullptr;
    // The index operator adds an empty slot for a new name, so asking twice for one name gives the
    // same registrar. The engine owns it, and the pointer ends with the engine.
    std::unique_ptr<KestrelPluginRegistrar>& registrar = engine->registrars[pluginName];
    if (!registrar) registrar.reset(new KestrelPluginRegistrar{pluginName, engine});
    return registrar.get();
}

KestrelViewControllerRef kestrelViewControllerCreate(int width, int height, KestrelEngineRef engine) {
    if (!engine) return nullptr;
    if (!engine->loadApplication()) {
        releaseEngine(engine);
        return nullptr;
    }
    // Comes after loading, since the application object may be created by a function of the
    // library, and before the view, since Qt allows no widget without an application object.
    engine->ensureApplication();
    auto* controller = new KestrelViewController;
    controller->engine = engine;
    engine->controller = controller;

    auto* view = new EngineView;
    // Physical pixels in, logical pixels for the widget.
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    // 1000 physical pixels at a ratio of 1.5 become 666 logical ones, the fraction being cut off.
    view->resize(static_cast<int>(width / ratio), static_cast<int>(height / ratio));
    controller->view.widget = view;
    // Computed back from the view's rounded size, not from width and height: deliverFrame uses the
    // image only if its size equals the view's size times the ratio. In the example above that is
    // 999, where 1000 would not match.
    engine->prepareFirstFrame(view->size() * ratio, ratio);

    // The application starts once the host is back in its message loop, so the plug-ins that the host registers
    // right after this call are in place before the application's first step.
    QTimer::singleShot(0, view, [engine] { engine->startApplication(); });
    return controller;
}

void kestrelViewControllerDestroy(KestrelViewControllerRef controller) {
    if (!controller) return;
    // The view goes first. It is the context of the queued start and frame timers, whose calls use
    // the engine, so deleting it cancels them while the engine still exists.
    delete controller->view.widget.data();
    KestrelEngine* engine = controller->engine;
    engine->controller = nullptr;
    delete controller;
    // If the first frame's image is still being made, deleting its future waits for the worker to
    // finish.
    releaseEngine(engine);
}

KestrelEngineRef kestrelViewControllerGetEngine(KestrelViewControllerRef controller) {
    return controller ? controller->engine : nullptr;
}

// Points into the controller, so the result is valid no longer than the controller is.
KestrelViewRef kestrelViewControllerGetView(KestrelViewControllerRef controller) {
    return controller && controller->view.widget ? &controller->view : nullptr;
}

void kestrelViewControllerForceRedraw(KestrelViewControllerRef controller) {
    if (!controller || !controller->view.widget) return;
    controller->view.widget->update();
    // update() only schedules a repaint; this request is what leads to the host's next-frame
    // callback, if one is set.
    controller->engine->requestFrame();
}

bool kestrelViewControllerHandleTopLevelWindowMessage(KestrelViewControllerRef, KestrelNativeWindow,
                                                      KestrelWindowMessage, KestrelWParam, KestrelLParam,
                                                      KestrelMessageResult*) {
    // Qt receives the window system's events itself; nothing arrives this way here.
    return false;
}

KestrelNativeWindow kestrelViewGetWindow(KestrelViewRef view) {
    if (!view || !view->widget) return 0;
    // winId() makes the widget a native window if it is not one yet.
    return static_cast<KestrelNativeWindow>(view->widget->winId());
}

// Null until a controller has taken the engine, so a plug-in has to expect a registrar without a
// view.
KestrelViewRef kestrelPluginRegistrarGetView(KestrelPluginRegistrarRef registrar) {
    if (!registrar || !registrar->engine->controller) return nullptr;
    return kestrelViewControllerGetView(registrar->engine->controller);
}

const char* kestrelPluginRegistrarGetName(KestrelPluginRegistrarRef registrar) {
    return registrar ? registrar->name.c_str() : "";
}

void kestrelResyncOutputStreams(void) { std::ios::sync_with_stdio(); }

// The monitor handle is taken as a QScreen pointer here, and null means the primary screen. A
// ratio of 1.5 gives 144.
unsigned int kestrelGetDpiForMonitor(KestrelMonitor monitor) {
    const QScreen* screen = monitor ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
    if (!screen) return 96;
    return static_cast<unsigned int>(std::lround(96.0 * screen->devicePixelRatio()));
}

}  // extern "C"
