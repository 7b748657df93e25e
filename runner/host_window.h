#pragma once

#include "runner/engine_client.h"
#include "runner/win32_window.h"

#include <memory>

// The program's one window: starts the engine on the application library, shows the engine's view as its child
// content, lets the engine see every top-level message first and shows itself once the first frame is drawn.
class HostWindow : public Win32Window {
  public:
    explicit HostWindow(const EngineProject& project);
    ~HostWindow() override;

  protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool afterCreate() override;
    void beforeDestroy() override;

  private:
    EngineProject m_project;
    std::unique_ptr<EngineViewController> m_viewController;
};

// Registers the native plug-ins with the engine, in the fixed order of the plug-in table.
void registerNativePlugins(KestrelEngineRef engine);

// The engine's next-frame callback: shows the window it was given, once.
void firstFrameCallback(void* window);
