/*
 * Creates and runs a top-level window on the Win32 API. createWindow registers the class, places
 * the window and passes the object's address to the system; windowProcedure stores that address at
 * WM_NCCREATE and sends later messages to the object's handleMessage. Teardown can begin with
 * destroyWindow or with the system's WM_DESTROY, and both paths meet in destroyWindow, which may
 * therefore run twice for one window. A process-wide count of live objects decides when the class
 * is unregistered.
 */
#include "runner/win32_window.h"

#include "platform/engine/kestrel_engine.h"
#include "platform/engine/window_fit.h"
#include "runner/resources/resource.h"

#include <dwmapi.h>

namespace {

// Not every SDK names these yet.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;
#ifndef WM_DWMCOLORIZATIONCOLORCHANGED
constexpr UINT WM_DWMCOLORIZATIONCOLORCHANGED = 0x0320;
#endif

constexpr const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kThemeValue[] = L"AppsUseLightTheme";

// Plain process-wide values: windows live on the one thread that pumps their messages.
int g_liveWindowCount = 0;
bool& windowClassRegistered() {
    static bool registered = false;
    return registered;
}

DwmAttributeSetter g_setDwmAttribute = &DwmSetWindowAttribute;

void registerWindowClassOnce() {
    if (windowClassRegistered()) return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Window::windowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // With no background brush, the system does not erase the client area before the child content
    // paints.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = Win32Window::kWindowClassName;
    RegisterClassW(&windowClass);
    windowClassRegistered() = true;
}

void unregisterWindowClassWhenUnused() {
    // The count is of objects, not open windows, so the class stays registered while an object can
    // still create another window.
    if (g_liveWindowCount != 0) return;
    UnregisterClassW(Win32Window::kWindowClassName, GetModuleHandleW(nullptr));
    windowClassRegistered() = false;
}

void enableNonClientDpiScaling(HWND window) {
    // Looked up at run time because older Windows releases lack the function, and a direct import
    // would keep the program from starting there.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable) enable(window);
    FreeLibrary(user32);
}

// Drops the fraction: at scale 1.25 the value 10 becomes 12.
int scaled(int value, double scale) { return static_cast<int>(value * scale); }

}  // namespace

const wchar_t* const Win32Window::kWindowClassName = L"KESTREL_RUNNER_WIN32_WINDOW";

Win32Window::Win32Window() { ++g_liveWindowCount; }

Win32Window::~Win32Window() {
    // Lowered first, so that the unregister step at the end of destroyWindow can see zero. Virtual
    // calls from here reach the base versions, so a derived class must release its own parts in
    // its own destructor.
    --g_liveWindowCount;
    destroyWindow();
}

bool Win32Window::createWindow(const std::wstring& title, const Point& origin, const Size& size) {
    // A second call replaces the earlier window.
    destroyWindow();
    registerWindowClassOnce();

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // 96 DPI is scale 1. At 144 DPI the scale is 1.5, so origin 10, 10 and size 1280 x 720 become
    // 15, 15 and 1920 x 1080 before the fit into the work area.
    const double scale = kestrelGetDpiForMonitor(monitor) / 96.0;

    // Kept inside the monitor's work area (the screen less the task bar): on a screen no larger than the window,
    // its edges and its Close button stay on the screen.
    WindowBox box{scaled(origin.x, scale), scaled(origin.y, scale), scaled(size.width, scale),
                  scaled(size.height, scale)};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        box = fitWindowInto(box, WindowBox{work.left, work.top, work.right - work.left, work.bottom - work.top});
    }
    // windowProcedure has already set m_window through the last argument when this returns, so the
    // handle is only checked here.
    HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, box.x, box.y, box.width,
                                  box.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    applySystemTheme(window);
    // When this fails the window still exists, until destroyWindow or the destructor ends it.
    return afterCreate();
}

void Win32Window::destroyWindow() {
    beforeDestroy();
    if (m_window) {
        // DestroyWindow sends WM_DESTROY before it returns, and handleMessage then calls
        // destroyWindow again. Clearing m_window first keeps that inner call from destroying the
        // window twice, but beforeDestroy runs in both, so an override must tolerate repeated
        // calls.
        HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
    }
    unregisterWindowClassWhenUnused();
}

bool Win32Window::showNormal() { return ShowWindow(m_window, SW_SHOWNORMAL) != 0; }

void Win32Window::attachContent(HWND content) {
    m_childContent = content;
    SetParent(content, m_window);
    const RECT frame = clientArea();
    // Sized at once, since no WM_SIZE need follow until the window's size changes.
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

void Win32Window::setQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

RECT Win32Window::clientArea() const {
    RECT frame{};
    GetClientRect(m_window, &frame);
    return frame;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that arrive before WM_NCCREATE find no stored object and get the default handling.
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->handleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    switch (message) {
        case WM_DESTROY:
            // Cleared first, so that destroyWindow does not destroy the window a second time.
            m_window = nullptr;
            destroyWindow();
            if (m_quitWhenClosed) PostQuitMessage(0);
            return 0;
        case WM_DPICHANGED: {
            // Windows proposes a rectangle for the new DPI; the size change then brings WM_SIZE,
            // which refits the content.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SIZE: {
            const RECT frame = clientArea();
            if (m_childContent) {
                MoveWindow(m_childContent, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                           TRUE);
            }
            return 0;
        }
        case WM_ACTIVATE:
            // Without this, keyboard input would go to the frame instead of the content after each
            // activation.
            if (m_childContent) SetFocus(m_childContent);
            return 0;
        case WM_DWMCOLORIZATIONCOLORCHANGED:
            applySystemTheme(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::afterCreate() { return true; }

void Win32Window::beforeDestroy() {}

void applySystemTheme(HWND window) {
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    // The type flag rejects a value that is not a DWORD, so lightTheme is used only when it was
    // read whole.
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS) return;
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    g_setDwmAttribute(window, kDwmUseImmersiveDarkMode, &dark, sizeof(dark));
}

// Null puts the system call back.
void setDwmAttributeSetter(DwmAttributeSetter setter) { g_setDwmAttribute = setter ? setter : &DwmSetWindowAttribute; }
