#include "platform/linux/linux_host_window.h"

#include "platform/plugins/native_plugin_table.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

LinuxHostWindow::LinuxHostWindow(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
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

    std::vector<const char*> argv;
    for (const std::string& argument : m_arguments) argv.push_back(argument.c_str());
    KestrelEngineProperties properties{};
    properties.assetsPath = L"data/kestrel_assets";
    properties.icuDataPath = L"data/icudtl.dat";
    properties.appLibraryPath = L"data/app.so";
    properties.entrypoint = nullptr;
    properties.entrypointArgc = static_cast<int>(argv.size());
    properties.entrypointArgv = argv.empty() ? nullptr : argv.data();

    KestrelEngineRef engine = kestrelEngineCreate(&properties);
    if (!engine) return false;
    m_viewController = kestrelViewControllerCreate(size.width(), size.height(), engine);
    if (!m_viewController) return false;
    KestrelEngineRef ownedEngine = kestrelViewControllerGetEngine(m_viewController);
    KestrelViewRef view = kestrelViewControllerGetView(m_viewController);
    if (!ownedEngine || !view) {
        destroyViewController();
        return false;
    }

    registerNativePluginTable(
        [ownedEngine](const char* name) { return kestrelEngineGetPluginRegistrar(ownedEngine, name); });
    if (QWidget* content = QWidget::find(static_cast<WId>(kestrelViewGetWindow(view)))) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
        content->setFocus();
    }
    kestrelEngineSetNextFrameCallback(ownedEngine, &LinuxHostWindow::firstFrameCallback, this);
    kestrelViewControllerForceRedraw(m_viewController);
    return true;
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
