#pragma once

#include "platform/engine/kestrel_engine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The start-up values handed to the engine. The paths stay relative to the program's folder; the engine resolves
// them against the folder of the running program.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring appLibraryPath;
    std::string entrypoint;                        // empty: the application's default entry
    std::vector<std::string> entrypointArguments;  // UTF-8
    std::array<int32_t, 3> options{0, 0, 0};

    // The project laid out in a folder beside the program: its asset folder, ICU data and application library.
    static EngineProject fromFolder(const std::wstring& folder);
};

// Owns one engine view controller, and through it the engine and the view.
class EngineViewController {
  public:
    // Creates the engine from the project and hands it to a new controller; check engine() and view().
    EngineViewController(int width, int height, const EngineProject& project);
    ~EngineViewController();
    EngineViewController(const EngineViewController&) = delete;
    EngineViewController& operator=(const EngineViewController&) = delete;

    KestrelEngineRef engine() const;
    KestrelViewRef view() const;
    // True when the engine handled the message; its result is then in *result.
    bool handleTopLevelWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    void forceRedraw();

  private:
    KestrelViewControllerRef m_controller = nullptr;
};
