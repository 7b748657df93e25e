/*
 * Starts the engine from an EngineProject and keeps its view controller for as long as the object
 * lives. The constructor translates the project into the engine's C structure, creates the engine
 * and then the controller. When either step yields null, m_controller is null and the other
 * methods return null or false or do nothing.
 */
#include "runner/engine_client.h"

// For the folder "data" the library path becomes data\app.so; entry point, arguments and options
// keep their defaults for the caller to change.
EngineProject EngineProject::fromFolder(const std::wstring& folder) {
    EngineProject project;
    project.assetsPath = folder + L"\\kestrel_assets";
    project.icuDataPath = folder + L"\\icudtl.dat";
    project.appLibraryPath = folder + L"\\app.so";
    return project;
}

EngineViewController::EngineViewController(int width, int height, const EngineProject& project) {
    // These pointers, like the paths below, borrow the strings inside project, and the array
    // itself ends with the constructor.
    std::vector<const char*> argv;
    argv.reserve(project.entrypointArguments.size());
    for (const std::string& argument : project.entrypointArguments) argv.push_back(argument.c_str());

    KestrelEngineProperties properties{};
    properties.assetsPath = project.assetsPath.c_str();
    properties.icuDataPath = project.icuDataPath.c_str();
    properties.appLibraryPath = project.appLibraryPath.c_str();
    properties.entrypoint = project.entrypoint.empty() ? nullptr : project.entrypoint.c_str();
    properties.entrypointArgc = static_cast<int>(argv.size());
    properties.entrypointArgv = argv.empty() ? nullptr : argv.data();
    for (size_t i = 0; i < project.options.size(); ++i) properties.options[i] = project.options[i];

    KestrelEngineRef engine = kestrelEngineCreate(&properties);
    if (!engine) return;
    // The controller owns the engine from here on, also when its creation fails.
    m_controller = kestrelViewControllerCreate(width, height, engine);
}

EngineViewController::~EngineViewController() {
    if (m_controller) kestrelViewControllerDestroy(m_controller);
}

KestrelEngineRef EngineViewController::engine() const {
    return m_controller ? kestrelViewControllerGetEngine(m_controller) : nullptr;
}

KestrelViewRef EngineViewController::view() const {
    return m_controller ? kestrelViewControllerGetView(m_controller) : nullptr;
}

bool EngineViewController::handleTopLevelWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                       LRESULT* result) {
    // *result stays untouched here, so a caller may read it only after true.
    if (!m_controller) return false;
    return kestrelViewControllerHandleTopLevelWindowMessage(m_controller, window, message, wparam, lparam, result);
}

void EngineViewController::forceRedraw() {
    if (m_controller) kestrelViewControllerForceRedraw(m_controller);
}
