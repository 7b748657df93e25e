// The top-level window and the host window, driven in this process against the recording stand-in engine.
#include "runner/host_window.h"
#include "runner/win32_window.h"
#include "tests/runner/windows/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>

using namespace runner_test;

namespace {

// Asks Windows itself whether the window class exists for this module, so the tests need no access
// to the window code's own count.
bool classRegistered() {
    WNDCLASSEXW info{};
    // Windows expects the structure's size to be filled in before the call.
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::kWindowClassName, &info) != FALSE;
}

class RunnerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { kestrelStandinReset(); }
    void TearDown() override { kestrelStandinReset(); }
};

TEST_F(RunnerWindowTest, ClassIsRegisteredOnceAndUnregisteredWithTheLastWindowObject) {
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    ASSERT_TRUE(first->createWindow(L"first", {10, 10}, {200, 100}));
    ASSERT_TRUE(second->createWindow(L"second", {20, 20}, {200, 100}));
    EXPECT_TRUE(classRegistered());

    // The window goes as a user's close makes it go; its object still exists.
    DestroyWindow(first->windowHandle());
    // The object has noticed that its window is gone and no longer gives out the dead handle.
    EXPECT_EQ(first->windowHandle(), nullptr);
    EXPECT_TRUE(classRegistered());

    first.reset();
    // The second object still needs the class, so the end of the first must not remove it.
    EXPECT_TRUE(classRegistered());
    second.reset();
    // Only the end of the last object unregisters the class, and the creation below has to work
    // from that state.
    EXPECT_FALSE(classRegistered());

    // A later window registers the class again.
    Win32Window again;
    EXPECT_TRUE(again.createWindow(L"again", {10, 10}, {200, 100}));
    EXPECT_TRUE(classRegistered());
}

// Records the rectangle the window was created with; the null display clamps real windows to its own small screen.
class CreationRecorder : public Win32Window {
  public:
    // In screen coordinates, and all zeros until WM_CREATE has arrived.
    RECT created{};

  protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override {
        if (message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            // CREATESTRUCTW holds a position and a size, while RECT holds edges, so the size is
            // added to the position. The values are copied because the structure belongs to the
            // message.
            created = {create->x, create->y, create->x + create->cx, create->y + create->cy};
        }
        // The message still goes on to the base class, so the window is set up as it would be
        // without the recorder.
        return Win32Window::handleMessage(window, message, wparam, lparam);
    }
};

// A box small enough for any screen at any of the rows' DPI: each row's figures are checked whatever this
// machine's screen is.
TEST_F(RunnerWindowTest, ScalesOriginAndSizeByTheMonitorDpi) {
    struct Case {
        unsigned dpi;
        RECT expected;
    };
    // Figures are scaled by dpi / 96 and cut to whole pixels: at 120 the origin 10 becomes 12.5
    // and then 12, and 200 by 100 becomes 250 by 125. At 144 they become 15, 300 and 150.
    for (const Case& c : {Case{96, {10, 10, 10 + 200, 10 + 100}}, Case{120, {12, 12, 12 + 250, 12 + 125}},
                          Case{144, {15, 15, 15 + 300, 15 + 150}}}) {
        // The DPI is set before the window exists, because the scaling happens while it is
        // created.
        kestrelStandinSetDpi(c.dpi);
        CreationRecorder window;
        ASSERT_TRUE(window.createWindow(L"scaled", {10, 10}, {200, 100}));
        EXPECT_EQ(window.created.left, c.expected.left) << c.dpi;
        EXPECT_EQ(window.created.top, c.expected.top) << c.dpi;
        EXPECT_EQ(window.created.right, c.expected.right) << c.dpi;
        EXPECT_EQ(window.created.bottom, c.expected.bottom) << c.dpi;
        EXPECT_FALSE(IsWindowVisible(window.windowHandle())) << "a new window starts hidden";
    }
}

// A box larger than any screen, scaled or not, comes out as the monitor's work area itself: its edges and its
// Close button on the screen.
TEST_F(RunnerWindowTest, ABoxLargerThanTheScreenIsTheWorkArea) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // Looks up the monitor nearest to the same point the windows below are created at.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST), &info));
    const RECT work = info.rcWork;
    for (unsigned dpi : {96u, 144u}) {
        kestrelStandinSetDpi(dpi);
        CreationRecorder window;
        // 40000 by 30000 is too large already at 96 DPI, and at 144 it grows further; both must
        // end at the same work area.
        ASSERT_TRUE(window.createWindow(L"huge", {10, 10}, {40000, 30000}));
        EXPECT_EQ(window.created.left, work.left) << dpi;
        EXPECT_EQ(window.created.top, work.top) << dpi;
        EXPECT_EQ(window.created.right, work.right) << dpi;
        EXPECT_EQ(window.created.bottom, work.bottom) << dpi;
    }
}

TEST_F(RunnerWindowTest, DpiChangeMovesToTheSuggestedRectangleWithoutActivating) {
    Win32Window window;
    Win32Window other;
    ASSERT_TRUE(window.createWindow(L"moved", {10, 10}, {300, 200}));
    ASSERT_TRUE(other.createWindow(L"other", {10, 10}, {300, 200}));
    ShowWindow(window.windowHandle(), SW_SHOWNOACTIVATE);
    ShowWindow(other.windowHandle(), SW_SHOW);
    // The other window is made active first, so the last check can tell whether the move took the
    // activation away from it.
    SetActiveWindow(other.windowHandle());
    RECT suggested{40, 50, 40 + 450, 50 + 300};
    // SendMessageW returns only after the message is handled, so the pointer to the local
    // rectangle stays valid throughout. The size is taken as suggested, 450 by 300, and is not
    // scaled again.
    SendMessageW(window.windowHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT frame{};
    GetWindowRect(window.windowHandle(), &frame);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 50);
    EXPECT_EQ(frame.right - frame.left, 450);
    EXPECT_EQ(frame.bottom - frame.top, 300);
    EXPECT_NE(GetActiveWindow(), window.windowHandle());
}

// One call to the attribute setter, with its value copied out of the caller's memory.
struct DwmCall {
    DWORD attribute;
    BOOL value;
};
std::vector<DwmCall> g_dwmCalls;
HRESULT WINAPI recordDwmAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
    // The value is read only if the size given is that of a BOOL. Otherwise -1 is recorded, which
    // equals neither TRUE nor FALSE and so fails the comparison.
    g_dwmCalls.push_back({attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1});
    return S_OK;
}

TEST_F(RunnerWindowTest, TitleBarFollowsTheAppThemeSetting) {
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    // The recorder replaces the setter for the whole process, so it is taken out again at the end
    // of the test.
    setDwmAttributeSetter(&recordDwmAttribute);
    struct Case {
        const char* name;
        std::optional<DWORD> lightTheme;
        // Empty means that the window must leave the attribute alone, which is not the same as
        // setting it to FALSE.
        std::optional<BOOL> expectedDark;
    };
    for (const Case& c : {Case{"dark apps", 0u, TRUE}, Case{"light apps", 1u, FALSE}, Case{"no value", {}, {}}}) {
        // The registry value has to be in place before the window is created, since the window
        // reads it then. The meaning is reversed on the way: a light theme of 0 must give a dark
        // title bar of TRUE.
        if (c.lightTheme) {
            const DWORD value = *c.lightTheme;
            ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value)),
                      ERROR_SUCCESS);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
        }
        g_dwmCalls.clear();
        Win32Window window;
        ASSERT_TRUE(window.createWindow(L"themed", {10, 10}, {200, 100}));
        if (c.expectedDark) {
            // Creating the window sets the attribute exactly once, so the second call counted
            // below must come from the message.
            ASSERT_EQ(g_dwmCalls.size(), 1u) << c.name;
            EXPECT_EQ(g_dwmCalls[0].attribute, 20u) << c.name;
            EXPECT_EQ(g_dwmCalls[0].value, *c.expectedDark) << c.name;
            // A change of the system colours applies the choice again.
            SendMessageW(window.windowHandle(), 0x0320 /* WM_DWMCOLORIZATIONCOLORCHANGED */, 0, 0);
            EXPECT_EQ(g_dwmCalls.size(), 2u) << c.name;
        } else {
            // Without the registry value no call is made at all.
            EXPECT_TRUE(g_dwmCalls.empty()) << c.name;
        }
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
    setDwmAttributeSetter(nullptr);
}

class HostWindowTest : public RunnerWindowTest {
  protected:
    // The folder is relative, and the one argument stands for whatever the program would pass on
    // to the engine.
    static EngineProject project() {
        EngineProject p = EngineProject::fromFolder(L"data");
        p.entrypointArguments = {"--flag"};
        return p;
    }
    // The first child window, which is the engine's view inside the host window.
    static HWND contentOf(HWND window) { return GetWindow(window, GW_CHILD); }
};

TEST_F(HostWindowTest, RegistersPluginsInTableOrderBeforeShowingOnTheFirstFrame) {
    HostWindow window(project());
    ASSERT_TRUE(window.createWindow(L"vantora_field_app", {10, 10}, {1280, 720}));
    EXPECT_FALSE(IsWindowVisible(window.windowHandle()));
    // The first frame arrives through the message queue, so messages have to be pumped before the
    // later events can exist.
    ASSERT_TRUE(pumpUntil([] { return !eventsStartingWith(standinEvents(), "after_first_frame").empty(); }));

    const std::vector<std::string> events = standinEvents();
    // A "registrar" line records that a plug-in was given its registrar, and a "plugin" line that
    // it then registered. Most plug-ins leave both; firebase_app_check, firebase_core and
    // crash_reporting leave only the first. A change to the plug-in table has to be made in this
    // list too, at the same position.
    const std::vector<std::string> expectedPlugins = {
        "registrar deep_links",
        "plugin deep_links",
        "registrar connectivity",
        "plugin connectivity",
        "registrar file_open_dialog",
        "plugin file_open_dialog",
        "registrar firebase_app_check",  // compiled into the program: registers nothing with the engine
        "registrar firebase_core",
        "registrar secure_storage",
        "plugin secure_storage",
        "registrar realtime_media",
        "plugin realtime_media",
        "registrar geolocation",
        "plugin geolocation",
        "registrar local_user_verification",
        "plugin local_user_verification",
        "registrar permissions",
        "plugin permissions",
        "registrar display_info",
        "plugin display_info",
        "registrar crash_reporting",  // a registrar, and nothing registers
        "registrar system_tray",
        "plugin system_tray",
        "registrar url_launcher",
        "plugin url_launcher",
        "registrar window_control",
        "plugin window_control",
    };
    std::vector<std::string> plugins;
    for (const std::string& e : events) {
        // rfind from position 0 matches only at the start of the line, so this keeps the two kinds
        // of line in their order and drops all others.
        if (e.rfind("registrar ", 0) == 0 || e.rfind("plugin ", 0) == 0) plugins.push_back(e);
    }
    EXPECT_EQ(plugins, expectedPlugins);
    EXPECT_LT(indexOf(events, "plugin window_control"), indexOf(events, "first_frame visible_before=0"));
    EXPECT_NE(indexOf(events, "after_first_frame visible=1"), events.size());
    EXPECT_TRUE(IsWindowVisible(window.windowHandle()));

    // The view fills the client area of the (scaled) window.
    RECT client = window.clientArea();
    RECT content{};
    GetClientRect(contentOf(window.windowHandle()), &content);
    // A client rectangle starts at 0, 0, so its right and bottom edges are the width and the
    // height.
    EXPECT_EQ(content.right, client.right);
    EXPECT_EQ(content.bottom, client.bottom);
    // The view must already be created at the size of the client area, not resized to it later.
    // The space after the name keeps the line for the destroyed controller out of the match.
    EXPECT_EQ(eventsStartingWith(events, "view_controller ").front(),
              "view_controller " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
}

TEST_F(HostWindowTest, MessagesTheEngineHandlesNeverReachTheWindow) {
    HostWindow window(project());
    ASSERT_TRUE(window.createWindow(L"vantora_field_app", {10, 10}, {400, 300}));
    HWND content = contentOf(window.windowHandle());
    ASSERT_NE(content, nullptr);
    auto contentWidth = [content] {
        RECT r{};
        GetClientRect(content, &r);
        return r.right;
    };

    // Not handled by the engine: the window keeps its content filling the client area.
    SetWindowPos(window.windowHandle(), nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    // SetWindowPos has the window handle WM_SIZE before it returns, so the new width can be read
    // at once.
    EXPECT_EQ(contentWidth(), window.clientArea().right);
    const int before = contentWidth();

    kestrelStandinClaimMessage(WM_SIZE, 0);
    SetWindowPos(window.windowHandle(), nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(contentWidth(), before) << "the window's own WM_SIZE handling ran";

    kestrelStandinClaimMessage(WM_APP + 7, 42);
    // The engine's answer has to come back unchanged as the window's answer, and 42 is not what
    // the default handling would give.
    EXPECT_EQ(SendMessageW(window.windowHandle(), WM_APP + 7, 0, 0), 42);
}

TEST_F(HostWindowTest, FontChangeReloadsTheEngineFonts) {
    HostWindow window(project());
    ASSERT_TRUE(window.createWindow(L"vantora_field_app", {10, 10}, {400, 300}));
    SendMessageW(window.windowHandle(), WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(eventsStartingWith(standinEvents(), "fonts_reloaded").size(), 1u);
}

TEST_F(HostWindowTest, FailedViewLeavesTheWindowHiddenWithNoPlugins) {
    // Set before the window is created, because the view is made during that call.
    kestrelStandinSetFailView(true);
    HostWindow window(project());
    // The failure of the view is reported as the failure of createWindow, which is how the program
    // can learn of it and exit.
    EXPECT_FALSE(window.createWindow(L"vantora_field_app", {10, 10}, {400, 300}));
    EXPECT_FALSE(IsWindowVisible(window.windowHandle()));
    EXPECT_TRUE(eventsStartingWith(standinEvents(), "registrar").empty());
    // Messages without a view controller go straight to the window; a font change reloads nothing.
    SendMessageW(window.windowHandle(), WM_FONTCHANGE, 0, 0);
    EXPECT_TRUE(eventsStartingWith(standinEvents(), "fonts_reloaded").empty());
}

TEST_F(HostWindowTest, ClosingDestroysTheViewControllerBeforeTheLoopEnds) {
    HostWindow window(project());
    ASSERT_TRUE(window.createWindow(L"vantora_field_app", {10, 10}, {400, 300}));
    // Lets the close end the message loop below; without it GetMessageW would go on waiting.
    window.setQuitWhenClosed(true);
    // Posted and not sent, so that the close is handled inside the loop, as a user's would be.
    PostMessageW(window.windowHandle(), WM_CLOSE, 0, 0);
    MSG message;
    int exitCode = -1;
    std::vector<std::string> atQuit;
    while (true) {
        // GetMessageW returns 0 for WM_QUIT, whose wParam carries the exit code.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (!got) {
            exitCode = static_cast<int>(message.wParam);
            // The events are copied at the moment the loop ends, while the window object is still
            // alive. The controller's end must therefore come from the close itself, not from the
            // object's destructor at the end of the test.
            atQuit = standinEvents();
            break;
        }
        DispatchMessageW(&message);
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(indexOf(atQuit, "view_controller_destroyed"), atQuit.size());
    // The object outlives its window and must not keep the old handle.
    EXPECT_EQ(window.windowHandle(), nullptr);
}

}  // namespace
