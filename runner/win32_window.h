#pragma once

#include <windows.h>

#include <string>

// The program's top-level window: registers its window class once per process, creates a DPI-scaled window that
// starts hidden, routes its messages to handleMessage, keeps one child content window filling the client area and
// follows the system's light or dark app theme.
class Win32Window {
  public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Origin and size are logical pixels, scaled by the DPI of the monitor that holds the origin. True when the
    // window exists and afterCreate succeeded.
    bool createWindow(const std::wstring& title, const Point& origin, const Size& size);
    void destroyWindow();
    // True when the window was visible before the call.
    bool showNormal();
    void attachContent(HWND content);
    // When set, destroying the window posts the quit message with code 0.
    void setQuitWhenClosed(bool quitWhenClosed);
    RECT clientArea() const;
    HWND windowHandle() const { return m_window; }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    static const wchar_t* const kWindowClassName;

  protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool afterCreate();
    virtual void beforeDestroy();

  private:
    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
};

// Sets the window's title bar to the user's app theme: dark when "AppsUseLightTheme" is 0, light otherwise, and
// unchanged when the value cannot be read.
void applySystemTheme(HWND window);

// The call that sets a Desktop Window Manager attribute; tests put a recorder in its place.
using DwmAttributeSetter = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD size);
void setDwmAttributeSetter(DwmAttributeSetter setter);
