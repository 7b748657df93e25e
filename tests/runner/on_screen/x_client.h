#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// The few Xlib and XTEST calls the on-screen tests need, loaded at run time: the build has the libraries but not
// their development headers. Input goes through XTEST, so the X server delivers it as it delivers a user's.
class XClient {
public:
    enum Button : unsigned { left = 1, middle = 2, right = 3 };

    // A top-level window as the X server has it.
    struct Window {
        unsigned long id = 0;
        QRect geometry;                // on the screen
        QRect frame;                   // with the window manager's frame around it (the window itself without one)
        std::optional<QSize> minimum;  // the size hints' minimum, when the window sets one
    };

    static std::unique_ptr<XClient> open(const QByteArray& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    QSize screenSize();

    void movePointer(QPoint to);
    void press(Button button = left);
    void release(Button button = left);
    void click(QPoint at, Button button = left);
    // Moves the held pointer from where it is to `to` in steps, as a hand does; the caller presses and releases.
    void glide(QPoint from, QPoint to, int steps = 12);

    void pressKey(unsigned long keysym);
    // The key with Control held, for shortcuts such as select-all.
    void pressControlKey(unsigned long keysym);
    void type(const QByteArray& text);

    // What the screen shows in rect; a null image when the server gave nothing.
    QImage grab(const QRect& rect);
    QImage grabScreen() { return grab(QRect(QPoint(0, 0), screenSize())); }

    // The mapped top-level window titled `title`, if there is one.
    std::optional<Window> findWindow(const QString& title);

private:
    XClient() = default;
    bool resolve();
    void sync();

    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_display = nullptr;

    void* (*m_openDisplay)(const char*) = nullptr;
    int (*m_closeDisplay)(void*) = nullptr;
    unsigned long (*m_defaultRoot)(void*) = nullptr;
    int (*m_displayWidth)(void*, int) = nullptr;
    int (*m_displayHeight)(void*, int) = nullptr;
    unsigned char (*m_keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*m_sync)(void*, int) = nullptr;
    void* (*m_getImage)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*m_free)(void*) = nullptr;
    int (*m_queryTree)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) = nullptr;
    int (*m_fetchName)(void*, unsigned long, char**) = nullptr;
    int (*m_getGeometry)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                         unsigned*) = nullptr;
    int (*m_translateCoordinates)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*) = nullptr;
    int (*m_getWindowAttributes)(void*, unsigned long, void*) = nullptr;
    int (*m_getNormalHints)(void*, unsigned long, void*, long*) = nullptr;
    int (*m_fakeKey)(void*, unsigned, int, unsigned long) = nullptr;
    int (*m_fakeButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*m_fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
};

// The pixels of `image` within `colour`'s tolerance per channel.
int countPixels(const QImage& image, QRgb colour, int tolerance = 0);
// The pixels of `image` darker than `luminance` (0 to 255): text and outlines on a light page.
int countDarkPixels(const QImage& image, int luminance = 110);
// The pixels that differ between two images of one size by more than `tolerance` in any channel.
int countChangedPixels(const QImage& a, const QImage& b, int tolerance = 24);
