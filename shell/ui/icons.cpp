/*
 * Turns an icon's name and a colour into a painted line icon. Each KitIcon is looked up as a short
 * run of SVG elements, which is wrapped in a complete SVG document, tinted and rendered by Qt. The
 * pixmap and icon functions all end in paintStrokeIcon, so stroke style and tinting are decided in
 * one place. No result is kept between calls: each one parses its SVG again.
 */
#include "shell/ui/icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// The switch has no default, so a compiler can warn when a new KitIcon has no drawing here. The
// returned pointer is to a string literal and stays valid for the whole run.
const char* bodyOfIcons(KitIcon icon) {
    switch (icon) {
        case KitIcon::search: return R"(<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5"/>)";
        case KitIcon::close: return R"(<path d="M6 6l12 12M18 6L6 18"/>)";
        case KitIcon::minimize: return R"(<path d="M6 12h12"/>)";
        case KitIcon::maximize: return R"(<rect x="6" y="6" width="12" height="12" rx="1"/>)";
        case KitIcon::restore:
            return R"(<rect x="5" y="9" width="10" height="10" rx="1"/><path d="M9 9V6a1 1 0 0 1 1-1h8a1 1 0 0 1 1 1v8a1 1 0 0 1-1 1h-3"/>)";
        case KitIcon::refresh: return R"(<path d="M19 12a7 7 0 1 1-2.05-4.95"/><path d="M19 4.5V8.5h-4"/>)";
        case KitIcon::map: return R"(<path d="M3 6.5l6-2.5 6 2.5 6-2.5v13.5l-6 2.5-6-2.5-6 2.5z"/><path d="M9 4v13.5M15 6.5V20"/>)";
        case KitIcon::city:
            return R"(<path d="M3 21h18"/><path d="M5 21V8l6-3v16"/><path d="M11 21V10h8v11"/><path d="M8 10v1M8 14v1M14.5 13.5h1M14.5 17h1"/>)";
        case KitIcon::village:
            return R"(<path d="M3 11.5L12 4l9 7.5"/><path d="M5.5 10v10h13V10"/><path d="M10 20v-5.5h4V20"/>)";
        case KitIcon::medical:
            return R"(<rect x="3" y="7" width="18" height="13" rx="2.5"/><path d="M9 7V5h6v2"/><path d="M12 10.5v6M9 13.5h6"/>)";
        case KitIcon::chevronDown: return R"(<path d="M6 9.5l6 6 6-6"/>)";
        case KitIcon::back: return R"(<path d="M20 12H4.5"/><path d="M10.5 6l-6 6 6 6"/>)";
        case KitIcon::hub:
            return R"(<circle cx="12" cy="12" r="3"/><circle cx="12" cy="3.8" r="1.8"/><circle cx="4.9" cy="16.1" r="1.8"/><circle cx="19.1" cy="16.1" r="1.8"/><path d="M12 9V5.6M9.4 13.5l-3 1.7M14.6 13.5l3 1.7"/>)";
        case KitIcon::menu: return R"(<path d="M4 7h16M4 12h16M4 17h16"/>)";
        case KitIcon::check: return R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";
        case KitIcon::info: return R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v6M12 7.5v.5"/>)";
        case KitIcon::error: return R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v6.5M12 16.5v.5"/>)";
        case KitIcon::person: return R"(<circle cx="12" cy="8" r="4"/><path d="M4 20.5c1.5-4 4.5-6 8-6s6.5 2 8 6"/>)";
        case KitIcon::image:
            return R"(<rect x="3" y="4.5" width="18" height="15" rx="2"/><circle cx="8.5" cy="9.5" r="1.8"/><path d="M21 15.5l-5-5-9 9"/>)";
        case KitIcon::brokenImage:
            return R"(<path d="M3 13.5V6.5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2v5l-3 2.5-3-2.5-3 2.5-3-2.5z"/><path d="M21 16v1.5a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V17l3-2.5 3 2.5 3-2.5 3 2.5 3-2.5z"/>)";
    }
    return "";
}

}  // namespace

void paintStrokeIcon(QPainter& painter, const QRectF& square, const char* body, const QColor& color) {
    // HexRgb leaves out the alpha, which is applied further down as painter opacity instead.
    const QString colour = color.name(QColor::HexRgb);
    // The body's own {c} marks are filled first. Then arg() with two values replaces %1 and %2 in
    // a single pass, so a percent sign inside the body is not expanded again.
    const QString svg = QStringLiteral(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" "
                            "stroke=\"%1\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">%2</svg>")
                            .arg(colour, QString::fromLatin1(body).replace(QStringLiteral("{c}"), colour));
    QSvgRenderer renderer(svg.toUtf8());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied rather than set, so a fade already on the painter still counts: an opacity of 0.5
    // with a half-transparent colour draws at about 0.25.
    painter.setOpacity(painter.opacity() * color.alphaF());
    renderer.render(&painter, square);
    painter.restore();
}

QPixmap strokeIconPixmap(const char* body, const QColor& color, int size, qreal devicePixelRatio) {
    // Size is in logical pixels: 24 at a ratio of 1.5 gives a pixmap 36 pixels wide.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintStrokeIcon(painter, QRectF(0, 0, pixels, pixels), body, color);
    painter.end();
    // Set only after painting. With the ratio already in place the painter would scale its
    // coordinates too, and at 2.0 just the top left quarter of the icon would fit.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon strokeIcon(const char* body, const QColor& color, int size) {
    QIcon out;
    // For size 24 this holds pixmaps of 24 and 48 pixels, so QIcon has a sharp one for a screen
    // with a ratio of 2.
    out.addPixmap(strokeIconPixmap(body, color, size, 1.0));
    out.addPixmap(strokeIconPixmap(body, color, size, 2.0));
    return out;
}

QPixmap kitPixmap(KitIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    return strokeIconPixmap(bodyOfIcons(icon), color, size, devicePixelRatio);
}

QIcon kitIcon(KitIcon icon, const QColor& color, int size) { return strokeIcon(bodyOfIcons(icon), color, size); }
