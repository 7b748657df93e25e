// A recording stand-in of the engine library: it keeps what the host passes and does, makes a plain child window
// as its view and reports a first frame shortly after a redraw is forced.
#include "tests/runner/windows/standin_engine.h"
#include "tests/runner/windows/hex_text.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Implements the engine's C interface with bookkeeping in place of an engine: many calls append a
// text line to one in-memory string, which a test reads back. An engine is created first and then
// handed to a view controller, which owns it from then on, so it is freed either alone or through
// its controller, not both. A forced redraw starts a timer on the view window, and the window
// procedure turns its tick into the next-frame callback. The overrides for DPI, view failure and
// claimed messages are globals shared by all engines until a reset.
struct KestrelEngine {
    KestrelNextFrameCallback nextFrame = nullptr;
    void* nextFrameUser = nullptr;
    std::map<std::string, KestrelPluginRegistrar*> registrars;
    KestrelViewController* controller = nullptr;
};

// Owned by the engine's map. The back pointer lets a plug-in reach a view that is created after
// its registrar.
struct KestrelPluginRegistrar {
    std::string name;
    KestrelEngine* engine = nullptr;
};

struct KestrelView {
    HWND window = nullptr;
};

struct KestrelViewController {
    KestrelEngine* engine = nullptr;
    KestrelView view;
};

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr wchar_t kViewClass[] = L"KESTREL_STANDIN_VIEW";

// kestrelStandinEvents hands out a pointer into this string, so a later event or reset can leave
// that pointer stale.
std::string g_events;
// Zero means no override; the DPI then comes from the environment, or is 96.
unsigned int g_dpi = 0;
bool g_failView = false;
std::map<UINT, LRESULT> g_claimed;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first call, given no buffer, returns the size with the terminating null; the second fills
// the string. L"abc" gives size 4, so the string holds 3 characters. A null pointer becomes
// "(null)", which keeps it apart from an empty path in the record.
std::string utf8(const wchar_t* text) {
    if (!text) return "(null)";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

void record(const std::string& event) {
    g_events += event + "\n";
    const std::string path = environment("KESTREL_STANDIN_LOG");
    if (path.empty()) return;
    // Opened and closed for each event, so a line is handed over at once and another process can
    // read the log while this one runs.
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%s\n", event.c_str());
        std::fclose(file);
    }
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == kFrameTimer) {
        // A window timer repeats until it is killed.
        KillTimer(window, kFrameTimer);
        auto* engine = reinterpret_cast<KestrelEngine*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Looked up at the tick, because the window is created under HWND_MESSAGE and may have
        // been given another parent since.
        HWND host = GetAncestor(window, GA_ROOT);
        if (engine && engine->nextFrame) {
            record("first_frame visible_before=" + std::to_string(IsWindowVisible(host) ? 1 : 0));
            // Copied and cleared before the call, so a callback that registers a follow-up from
            // inside keeps its new registration.
            KestrelNextFrameCallback callback = engine->nextFrame;
            engine->nextFrame = nullptr;  // one call only
            callback(engine->nextFrameUser);
            record("after_first_frame visible=" + std::to_string(IsWindowVisible(host) ? 1 : 0));
            // Posted, not sent, so the host closes after this procedure has returned and not in
            // the middle of it.
            if (environment("KESTREL_STANDIN_CLOSE_AFTER_FIRST_FRAME") == "1") PostMessageW(host, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void registerViewClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &viewProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kViewClass;
    RegisterClassW(&windowClass);
    registered = true;
}

// Registrars are deleted with their engine, so pointers from kestrelEngineGetPluginRegistrar end
// here.
void releaseEngine(KestrelEngine* engine) {
    for (auto& [name, registrar] : engine->registrars) delete registrar;
    delete engine;
}

}  // namespace

extern "C" {

KestrelEngineRef kestrelEngineCreate(const KestrelEngineProperties* properties) {
    record("engine assets=" + utf8(properties->assetsPath) + " icu=" + utf8(properties->icuDataPath) +
           " app=" + utf8(properties->appLibraryPath) +
           " entry=" + std::string(properties->entrypoint ? properties->entrypoint : "") + " argc=" +
           std::to_string(properties->entrypointArgc) + " options=" + std::to_string(properties->options[0]) + "," +
           std::to_string(properties->options[1]) + "," + std::to_string(properties->options[2]));
    for (int i = 0; i < properties->entrypointArgc; ++i) record("arg " + hex(properties->entrypointArgv[i]));
    return new KestrelEngine;
}

// For an engine that has no controller; kestrelViewControllerDestroy frees one that has.
bool kestrelEngineDestroy(KestrelEngineRef engine) {
    if (!engine) return false;
    record("engine_destroyed");
    releaseEngine(engine);
    return true;
}

void kestrelEngineReloadSystemFonts(KestrelEngineRef) { record("fonts_reloaded"); }

void kestrelEngineSetNextFrameCallback(KestrelEngineRef engine, KestrelNextFrameCallback callback, void* userData) {
    record("next_frame_callback");
    engine->nextFrame = callback;
    engine->nextFrameUser = userData;
}

KestrelPluginRegistrarRef kestrelEngineGetPluginRegistrar(KestrelEngineRef engine, const char* pluginName) {
    record(std::string("registrar ") + pluginName);
    // The reference makes lookup and insertion one step: a new name yields a null entry, filled
    // below, and a repeated name returns the same registrar.
    KestrelPluginRegistrar*& registrar = engine->registrars[pluginName];
    if (!registrar) registrar = new KestrelPluginRegistrar{pluginName, engine};
    return registrar;
}

// Takes the engine over on both outcomes: the controller holds it on success and a failure frees
// it here, so the caller must not destroy it after a null return.
KestrelViewControllerRef kestrelViewControllerCreate(int width, int height, KestrelEngineRef engine) {
    if (g_failView || environment("KESTREL_STANDIN_FAIL_VIEW") == "1") {
        record("view_controller failed");
        releaseEngine(engine);
        return nullptr;
    }
    registerViewClass();
    auto* controller = new KestrelViewController;
    controller->engine = engine;
    engine->controller = controller;
    controller->view.window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                              HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // viewProcedure reads the engine back from this slot.
    SetWindowLongPtrW(controller->view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    record("view_controller " + std::to_string(width) + "x" + std::to_string(height));
    return controller;
}

void kestrelViewControllerDestroy(KestrelViewControllerRef controller) {
    record("view_controller_destroyed");
    // The window goes first, since its user data points at the engine that is freed next.
    if (controller->view.window) DestroyWindow(controller->view.window);
    releaseEngine(controller->engine);
    delete controller;
}

KestrelEngineRef kestrelViewControllerGetEngine(KestrelViewControllerRef controller) { return controller->engine; }

KestrelViewRef kestrelViewControllerGetView(KestrelViewControllerRef controller) {
    return controller->view.window ? &controller->view : nullptr;
}

void kestrelViewControllerForceRedraw(KestrelViewControllerRef controller) {
    record("redraw");
    // The frame arrives as a message, so the thread must pump messages to see it. A second call
    // before the tick restarts the same timer instead of adding one.
    SetTimer(controller->view.window, kFrameTimer, 10, nullptr);
}

bool kestrelViewControllerHandleTopLevelWindowMessage(KestrelViewControllerRef, KestrelNativeWindow, UINT message,
                                                      WPARAM, LPARAM, LRESULT* result) {
    const auto claimed = g_claimed.find(message);
    if (claimed == g_claimed.end()) return false;
    *result = claimed->second;
    return true;
}

KestrelNativeWindow kestrelViewGetWindow(KestrelViewRef view) { return view->window; }

KestrelViewRef kestrelPluginRegistrarGetView(KestrelPluginRegistrarRef registrar) {
    KestrelViewController* controller = registrar->engine->controller;
    return controller ? &controller->view : nullptr;
}

const char* kestrelPluginRegistrarGetName(KestrelPluginRegistrarRef registrar) { return registrar->name.c_str(); }

void kestrelResyncOutputStreams(void) { record("resync_output"); }

// A test's own value wins over the environment: with 144 set and KESTREL_STANDIN_DPI=120 the
// answer is 144, whatever the monitor.
unsigned int kestrelGetDpiForMonitor(KestrelMonitor) {
    if (g_dpi) return g_dpi;
    const std::string configured = environment("KESTREL_STANDIN_DPI");
    return configured.empty() ? 96 : static_cast<unsigned int>(std::atoi(configured.c_str()));
}

void kestrelStandinRecord(const char* event) { record(event); }

const char* kestrelStandinEvents(void) { return g_events.c_str(); }

// Clears the shared state only; live engines, the environment's settings and the log file stay as
// they are.
void kestrelStandinReset(void) {
    g_events.clear();
    g_dpi = 0;
    g_failView = false;
    g_claimed.clear();
}

void kestrelStandinSetDpi(unsigned int dpi) { g_dpi = dpi; }

void kestrelStandinClaimMessage(UINT message, LRESULT result) { g_claimed[message] = result; }

void kestrelStandinSetFailView(bool fail) { g_failView = fail; }

}  // extern "C"
