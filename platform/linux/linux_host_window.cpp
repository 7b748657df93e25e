#include "platform/linux/linux_host_window.h"

#include "platform/engine/window_fit.h"
#include "platform/plugins/native_plugin_table.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The plug-in library sits beside the program. It needs app.so, so it is opened only once the engine has loaded
// that: the loader then finds the application library already in the process.
constexpr char kPluginLibraryName[] = "libtrellon_plugins.so";

}  // namespace

KestrelViewControllerRef createEngineViewController(const std::vector<std::string>& arguments, const QSize& size) {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    KestrelEngineProperties properties{};
    properties.assetsPath = L"data/kestrel_assets";
    properties.icuDataPath = L"data/icudtl.dat";
    properties.appLibraryPath = L"data/app.so";
    properties.entrypoint = nullptr;
    properties.entrypointArgc = static_cast<int>(argv.size());
    properties.entrypointArgv = argv.empty() ? nullptr : argv.data();

    KestrelEngineRef engine = kestrelEngineCreate(&properties);
    if (!engine) return nullptr;
    // The controller owns the engine from here on, also when its creation fails.
    return kestrelViewControllerCreate(size.width(), size.height(), engine);
}

LinuxHostWindow::LinuxHostWindow(KestrelViewControllerRef viewController) : m_viewController(viewController) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window keeps the size it was given or the user gave it; the content never resizes it.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

LinuxHostWindow::~LinuxHostWindow() { destroyViewController(); }

bool LinuxHostWindow::createWindow(const QString& title, const QPoint& origin, const QSize& size) {
    setWindowTitle(title);
    // Qt scales logical pixels by the screen itself.
    m_wanted = QRect(origin, size);
    keepInsideScreen();

    KestrelEngineRef engine = m_viewController ? kestrelViewControllerGetEngine(m_viewController) : nullptr;
    KestrelViewRef view = m_viewController ? kestrelViewControllerGetView(m_viewController) : nullptr;
    if (!engine || !view || !registerNativePlugins(engine)) {
        destroyViewController();
        return false;
    }
    if (QWidget* content = QWidget::find(static_cast<WId>(kestrelViewGetWindow(view)))) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
        content->setFocus();
    }
    kestrelEngineSetNextFrameCallback(engine, &LinuxHostWindow::firstFrameCallback, this);
    kestrelViewControllerForceRedraw(m_viewController);
    return true;
}

bool LinuxHostWindow::registerNativePlugins(KestrelEngineRef engine) {
    m_plugins.setFileName(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                          QLatin1String(kPluginLibraryName));
    if (!m_plugins.load()) {
        std::fprintf(stderr, "vantora_field_app: cannot load the native plug-ins: %s\n",
                     qPrintable(m_plugins.errorString()));
        return false;
    }
    const char* missing = nullptr;
    const bool registered = registerNativePluginsByName(
        [engine](const char* name) { return kestrelEngineGetPluginRegistrar(engine, name); },
        [this, &missing](const char* function) {
            auto found = reinterpret_cast<NativePluginRegistration>(m_plugins.resolve(function));
            if (!found) missing = function;
            return found;
        });
    if (!registered) {
        std::fprintf(stderr, "vantora_field_app: the native plug-ins lack %s\n", missing ? missing : "a function");
    }
    return registered;
}

void LinuxHostWindow::keepInsideScreen() {
    QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on) {
        setGeometry(m_wanted);
        return;
    }
    // The asked-for box is the outer one, as on Windows; the window manager's frame, once known, is part of it.
    const QRect area = on->availableGeometry();
    const QMargins frame = frameMargins();
    m_frameFitted = frame;
    const WindowBox fitted = fitWindowInto(
        WindowBox{m_wanted.x(), m_wanted.y(), m_wanted.width(), m_wanted.height()},
        WindowBox{area.x(), area.y(), area.width(), area.height()});
    const QRect outer(fitted.x, fitted.y, fitted.width, fitted.height);
    const QRect inner = outer.marginsRemoved(frame);
    if (geometry() != inner) setGeometry(inner);
}

QMargins LinuxHostWindow::frameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

bool LinuxHostWindow::event(QEvent* event) {
    // The window manager adds its frame after the window is shown, and Qt learns of it without telling the
    // widget: the window is fitted once more when the frame is known, and only when it changes, so a window the
    // user moves stays where they put it. The frame is looked for a little while after the window shows.
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) {
        m_frameChecks = 0;
        if (!m_frameWatch.isActive()) m_frameWatch.start(100, this);
    }
    if (type == QEvent::Timer && static_cast<QTimerEvent*>(event)->timerId() == m_frameWatch.timerId()) {
        if (++m_frameChecks >= 30 || (!frameMargins().isNull() && frameMargins() == m_frameFitted)) m_frameWatch.stop();
    }
    if ((type == QEvent::Move || type == QEvent::Show || type == QEvent::WindowActivate || type == QEvent::Timer) &&
        isVisible() && frameMargins() != m_frameFitted)
        keepInsideScreen();
    return QWidget::event(event);
}

bool LinuxHostWindow::showNormalWindow() {
    const bool wasVisible = isVisible();
    showNormal();
    // As the runner's normal show does on Windows: the window the user just started takes the keyboard.
    activateWindow();
    return wasVisible;
}

void LinuxHostWindow::firstFrameCallback(void* window) {
    auto* self = static_cast<LinuxHostWindow*>(window);
    emit self->firstFrameShown(self->showNormalWindow());
}

void LinuxHostWindow::closeEvent(QCloseEvent* event) {
    // The view and the engine end before the loop does.
    destroyViewController();
    event->accept();
    QCoreApplication::quit();
}

void LinuxHostWindow::destroyViewController() {
    if (!m_viewController) return;
    KestrelViewControllerRef controller = m_viewController;
    m_viewController = nullptr;
    kestrelViewControllerDestroy(controller);
}
