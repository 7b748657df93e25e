#include "runner/host_window.h"

#include "platform/plugins/native_plugin_table.h"

HostWindow::HostWindow(const EngineProject& project) : m_project(project) {}

// The controller goes first, then the project copy; the base destructor then destroys the window.
HostWindow::~HostWindow() { m_viewController.reset(); }

bool HostWindow::afterCreate() {
    if (!Win32Window::afterCreate()) return false;

    const RECT frame = clientArea();
    m_viewController =
        std::make_unique<EngineViewController>(frame.right - frame.left, frame.bottom - frame.top, m_project);
    if (!m_viewController->engine() || !m_viewController->view()) {
        // A controller without engine or view is no controller: later messages go straight to the window.
        m_viewController.reset();
        return false;
    }

    registerNativePlugins(m_viewController->engine());
    attachContent(kestrelViewGetWindow(m_viewController->view()));
    kestrelEngineSetNextFrameCallback(m_viewController->engine(), &firstFrameCallback, static_cast<Win32Window*>(this));
    m_viewController->forceRedraw();
    return true;
}

LRESULT HostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (m_viewController) {
        LRESULT result = 0;
        if (m_viewController->handleTopLevelWindowMessage(window, message, wparam, lparam, &result)) return result;
    }
    if (message == WM_FONTCHANGE && m_viewController) kestrelEngineReloadSystemFonts(m_viewController->engine());
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

void HostWindow::beforeDestroy() {
    if (m_viewController) {
        // Cleared before the controller goes, so that messages sent while the view ends skip the engine.
        std::unique_ptr<EngineViewController> controller = std::move(m_viewController);
        controller.reset();
    }
    Win32Window::beforeDestroy();
}

void registerNativePlugins(KestrelEngineRef engine) {
    registerNativePluginTable([engine](const char* name) { return kestrelEngineGetPluginRegistrar(engine, name); });
}

void firstFrameCallback(void* window) { static_cast<Win32Window*>(window)->showNormal(); }
