#include "platform/linux/linux_host_window.h"

#include "platform/plugins/native_plugin_table.h"

#include <QCloseEvent>
#include <QCoreApplication>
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
    setGeometry(QRect(origin, size));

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
