/*
 * Drives and watches an X display for tests through Xlib and XTEST functions looked up by name at
 * run time. Opening a client loads both libraries, resolves the function pointers and connects;
 * the other methods rely on those pointers and the one connection. Input methods queue fake events
 * and then sync, with short waits in between that keep the Qt event loop running. Reading goes the
 * other way: a grab copies screen pixels into a QImage, which the counting functions at the end
 * measure, and the window search walks the server's window tree.
 */
#include "tests/runner/on_screen/x_client.h"

#include <QTest>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// The leading fields of Xlib's XImage.
struct XImageHead {
    // Only ever a view onto memory Xlib allocated, so the order and types of these fields must
    // match Xlib's up to the last one read.
    int width, height, xoffset, format;
    char* data;
    int byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, depth, bytesPerLine, bitsPerPixel;
};

// Xlib's XSizeHints.
struct XSizeHints {
    // Xlib writes the whole structure through a pointer, so it must keep its full size even though
    // only the flags and the minimum are read.
    long flags;
    int x, y, width, height;
    int minWidth, minHeight, maxWidth, maxHeight;
    int widthInc, heightInc;
    int minAspectX, minAspectY, maxAspectX, maxAspectY;
    int baseWidth, baseHeight, winGravity;
};
constexpr long kMinSizeFlag = 1L << 4;

// XWindowAttributes is read for its map state only; the buffer is larger than the structure.
static_assert(sizeof(void*) == 8, "the attribute offsets below are those of an LP64 Xlib");
// On LP64 the eight-byte colormap starts at 80 and the int map_installed at 88, which puts
// map_state at 92.
constexpr std::size_t kMapStateOffset = 92;
constexpr int kIsViewable = 2;

constexpr unsigned long kControlL = 0xFFE3;
constexpr unsigned long kShiftL = 0xFFE1;

// The characters typed with Shift on the virtual server's US keyboard.
bool needsShift(char c) {
    // strchr also matches the terminating zero, so a zero character would count as shifted; type()
    // skips zeros before asking.
    return (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
}

// A window can go between the listing of the tree and the question about it (a tooltip, a closed popup); Xlib's
// own handler would end the test program over it. The failed call leaves its output unset, as for a missing window.
int ignoreXError(void*, void*) { return 0; }

// F is deduced from the member pointer passed in. Nothing checks that signature against the
// library, so the declaration in the header must be right.
template <class F>
bool load(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

}  // namespace

// Gives null on any failure; the destructor then releases whatever had been acquired. The error
// handler is process-wide and stays installed after the client is gone.
std::unique_ptr<XClient> XClient::open(const QByteArray& display) {
    auto client = std::unique_ptr<XClient>(new XClient);
    client->m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    client->m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!client->m_x11 || !client->m_xtst || !client->resolve()) return nullptr;
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(client->m_x11, "XSetErrorHandler"));
    if (!setErrorHandler) return nullptr;
    setErrorHandler(&ignoreXError);
    client->m_display = client->m_openDisplay(display.constData());
    if (!client->m_display) return nullptr;
    return client;
}

// The display closes while its library is still loaded, since m_closeDisplay points into it. A
// null display also means that pointer may be unresolved, so it is not called.
XClient::~XClient() {
    if (m_display) m_closeDisplay(m_display);
    if (m_xtst) dlclose(m_xtst);
    if (m_x11) dlclose(m_x11);
}

bool XClient::resolve() {
    return load(m_x11, "XOpenDisplay", m_openDisplay) && load(m_x11, "XCloseDisplay", m_closeDisplay) &&
           load(m_x11, "XDefaultRootWindow", m_defaultRoot) && load(m_x11, "XDisplayWidth", m_displayWidth) &&
           load(m_x11, "XDisplayHeight", m_displayHeight) && load(m_x11, "XKeysymToKeycode", m_keysymToKeycode) &&
           load(m_x11, "XSync", m_sync) && load(m_x11, "XGetImage", m_getImage) && load(m_x11, "XFree", m_free) &&
           load(m_x11, "XQueryTree", m_queryTree) && load(m_x11, "XFetchName", m_fetchName) &&
           load(m_x11, "XGetGeometry", m_getGeometry) && load(m_x11, "XTranslateCoordinates", m_translateCoordinates) &&
           load(m_x11, "XGetWindowAttributes", m_getWindowAttributes) &&
           load(m_x11, "XGetWMNormalHints", m_getNormalHints) && load(m_xtst, "XTestFakeKeyEvent", m_fakeKey) &&
           load(m_xtst, "XTestFakeButtonEvent", m_fakeButton) && load(m_xtst, "XTestFakeMotionEvent", m_fakeMotion);
}

// Flushes the queued requests and waits until the server has processed them; the 0 keeps events
// already received in the queue.
void XClient::sync() { m_sync(m_display, 0); }

QSize XClient::screenSize() { return {m_displayWidth(m_display, 0), m_displayHeight(m_display, 0)}; }

void XClient::movePointer(QPoint to) {
    m_fakeMotion(m_display, -1, to.x(), to.y(), 0);
    sync();
}

void XClient::press(Button button) {
    m_fakeButton(m_display, button, 1, 0);
    sync();
}

void XClient::release(Button button) {
    m_fakeButton(m_display, button, 0, 0);
    sync();
}

void XClient::click(QPoint at, Button button) {
    movePointer(at);
    // The application sees the pointer arrive (hover, enter) before the press, as it would from a hand.
    QTest::qWait(30);
    press(button);
    QTest::qWait(30);
    release(button);
}

// Multiplying before dividing makes the last step land exactly on `to`. From x 0 to 100 in 12
// steps, the pointer visits 8, 17, 25 and so on up to 100. `from` itself is not visited, and a
// step count below 1 becomes a single jump.
void XClient::glide(QPoint from, QPoint to, int steps) {
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        movePointer(from + (to - from) * i / steps);
        // Each step is its own motion event; the application compresses what arrives at once.
        QTest::qWait(20);
    }
}

// A keycode names the physical key, so 'a' and 'A' press the same one; holding Shift or Control
// around the call is up to the caller.
void XClient::pressKey(unsigned long keysym) {
    const unsigned code = m_keysymToKeycode(m_display, keysym);
    m_fakeKey(m_display, code, 1, 0);
    m_fakeKey(m_display, code, 0, 0);
    sync();
}

void XClient::pressControlKey(unsigned long keysym) {
    const unsigned control = m_keysymToKeycode(m_display, kControlL);
    m_fakeKey(m_display, control, 1, 0);
    pressKey(keysym);
    m_fakeKey(m_display, control, 0, 0);
    sync();
}

void XClient::type(const QByteArray& text) {
    const unsigned shift = m_keysymToKeycode(m_display, kShiftL);
    for (const char c : text) {
        if (c == 0) continue;
        const bool shifted = needsShift(c);
        if (shifted) m_fakeKey(m_display, shift, 1, 0);
        // Latin-1 keysyms equal their character codes, so 'A' is keysym 0x41, sent between Shift
        // down and Shift up. The cast keeps bytes above 127 from turning into huge sign-extended
        // values.
        pressKey(static_cast<unsigned char>(c));
        if (shifted) m_fakeKey(m_display, shift, 0, 0);
        sync();
        QTest::qWait(10);
    }
}

QImage XClient::grab(const QRect& rect) {
    // The server refuses an area reaching outside the screen, so it is clipped first. A rect at x
    // -10 and 100 wide yields an image 90 wide whose left column is screen x 0.
    const QRect shown = rect.intersected(QRect(QPoint(0, 0), screenSize()));
    if (shown.isEmpty()) return {};
    const unsigned long allPlanes = ~0UL;
    const int zPixmap = 2;
    auto* image = static_cast<XImageHead*>(m_getImage(m_display, m_defaultRoot(m_display), shown.x(), shown.y(),
                                                      shown.width(), shown.height(), allPlanes, zPixmap));
    if (!image) return {};
    QImage out;
    // Format_RGB32 needs four bytes a pixel; any other depth leaves the result null.
    if (image->bitsPerPixel == 32) {
        // This QImage only borrows Xlib's buffer, so the deep copy must be made before the buffer
        // is freed below.
        out = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height, image->bytesPerLine,
                     QImage::Format_RGB32)
                  .copy();
    }
    // XDestroyImage is a macro and cannot be looked up by name; the pixels go first because their
    // pointer lives in the structure.
    m_free(image->data);
    m_free(image);
    return out;
}

std::optional<XClient::Window> XClient::findWindow(const QString& title) {
    const unsigned long root = m_defaultRoot(m_display);
    // A window manager puts the window into a frame of its own: the search goes down a few levels.
    std::optional<Window> found;
    // XGetGeometry gives a position relative to the parent, so the window's own origin is
    // translated to root coordinates instead. A window that has gone gives an empty rect.
    const auto geometryOf = [&](unsigned long id) {
        unsigned long geometryRoot = 0, child = 0;
        int x = 0, y = 0, onScreenX = 0, onScreenY = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!m_getGeometry(m_display, id, &geometryRoot, &x, &y, &width, &height, &border, &depth)) return QRect();
        m_translateCoordinates(m_display, id, root, 0, 0, &onScreenX, &onScreenY, &child);
        return QRect(onScreenX, onScreenY, static_cast<int>(width), static_cast<int>(height));
    };
    const std::function<void(unsigned long, unsigned long, int)> search = [&](unsigned long under, unsigned long top,
                                                                               int level) {
        unsigned long rootOut = 0, parent = 0;
        unsigned long* children = nullptr;
        unsigned count = 0;
        if (!m_queryTree(m_display, under, &rootOut, &parent, &children, &count)) return;
        for (unsigned i = 0; i < count && !found; ++i) {
            // `outer` is the ancestor directly under the root, carried down unchanged. With window
            // W inside frame F, F is outer at both levels and supplies the frame; an unframed W is
            // its own outer.
            const unsigned long outer = level == 0 ? children[i] : top;
            alignas(8) unsigned char attributes[256] = {};
            if (!m_getWindowAttributes(m_display, children[i], attributes)) continue;
            int mapState = 0;
            std::memcpy(&mapState, attributes + kMapStateOffset, sizeof mapState);
            // Skipping a window skips its whole subtree, as nothing inside an unmapped window can
            // be viewable.
            if (mapState != kIsViewable) continue;
            char* name = nullptr;
            const bool named = m_fetchName(m_display, children[i], &name) && name && QString::fromUtf8(name) == title;
            if (name) m_free(name);
            if (!named) {
                // Levels 0 to 3 are searched, so a title is found at most four windows below the
                // root.
                if (level < 3) search(children[i], outer, level + 1);
                continue;
            }
            Window window;
            window.id = children[i];
            window.geometry = geometryOf(children[i]);
            window.frame = geometryOf(outer);
            XSizeHints hints{};
            long supplied = 0;
            // Without the flag the minimum fields carry no meaning, and `minimum` stays unset.
            if (m_getNormalHints(m_display, children[i], &hints, &supplied) && (hints.flags & kMinSizeFlag))
                window.minimum = QSize(hints.minWidth, hints.minHeight);
            // Setting this ends the loops at every level of the recursion, so the first match in
            // depth-first order wins.
            found = window;
        }
        if (children) m_free(children);
    };
    search(root, root, 0);
    return found;
}

// Each comparison adds 0 or 1; alpha is ignored and a null image counts 0. Rows are read as 32-bit
// pixels, the format grab() returns.
int countPixels(const QImage& image, QRgb colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            count += std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                     std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
        }
    }
    return count;
}

// qGray weighs green most and blue least, so a strong colour can count as dark: 0x0088FE has grey
// 107, under the default limit of 110.
int countDarkPixels(const QImage& image, int luminance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += qGray(row[x]) < luminance;
    }
    return count;
}

// Images of different sizes give -1, distinct from the 0 of equal ones. With tolerance 24, a
// channel going from 100 to 124 is unchanged and to 125 is a change.
int countChangedPixels(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            count += std::abs(qRed(ra[x]) - qRed(rb[x])) > tolerance || std::abs(qGreen(ra[x]) - qGreen(rb[x])) > tolerance ||
                     std::abs(qBlue(ra[x]) - qBlue(rb[x])) > tolerance;
        }
    }
    return count;
}
