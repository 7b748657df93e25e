/*
 * Draws the lead screens' line icons, straight onto a painter or as pixmaps and QIcons. leadIcon
 * wraps leadIconPixmap, which on a cache miss calls paintLeadIcon; that looks the name up in a
 * local table of SVG fragments and hands unlisted names to the shell's painter. The pixmap cache
 * is a plain static without a lock, and QPixmap belongs to the GUI thread, so call these functions
 * from there.
 */
#include "features/marketing/ui/lead_icons.h"

#include "shell/home/shell_icon.h"
#include "shell/ui/icons.h"

#include <QHash>
#include <QPainter>

namespace {

// The table is built on the first call and shared by later ones. Its values are string literals,
// so the pointers stay good for the whole run. A new icon needs one more entry: the name callers
// pass, then the shapes without an enclosing svg element.
const QHash<QString, const char*>& bodies() {
    static const QHash<QString, const char*> table = {
        {"delete", R"(<path d="M4.5 6.5h15M9.5 6.5V4h5v2.5"/><path d="M6.5 6.5l1 14h9l1-14"/><path d="M10 10.5v6M14 10.5v6"/>)"},
        {"content_copy", R"(<rect x="8.5" y="8" width="11" height="13" rx="1.5"/><path d="M15.5 8V4.5A1.5 1.5 0 0 0 14 3H6a1.5 1.5 0 0 0-1.5 1.5V16A1.5 1.5 0 0 0 6 17.5h2.5"/>)"},
        {"chat", R"(<path d="M4 5h16v11H9l-5 4z"/><path d="M8 9h8M8 12.5h5"/>)"},
        {"directions_car", R"(<path d="M5 11l1.8-5a1.5 1.5 0 0 1 1.4-1h7.6a1.5 1.5 0 0 1 1.4 1L19 11"/><rect x="3.5" y="11" width="17" height="6" rx="1.5"/><path d="M6 17v2.5M18 17v2.5"/><circle cx="7.5" cy="14" r="1" fill="{c}"/><circle cx="16.5" cy="14" r="1" fill="{c}"/>)"},
        {"history", R"(<path d="M4.5 12a7.5 7.5 0 1 0 2.2-5.3L4.5 9"/><path d="M4.5 4.5V9H9"/><path d="M12 8v4.5l3 2"/>)"},
        {"warning", R"(<path d="M12 3.5l9.5 16.5h-19z"/><path d="M12 10v4.5"/><circle cx="12" cy="17.2" r="0.9" fill="{c}"/>)"},
        {"filter_list", R"(<path d="M4 7h16M7 12h10M10 17h4"/>)"},
        {"filter_alt_off", R"(<path d="M4 5h16l-6 7.5V19l-4 1.5v-8z"/><path d="M3.5 3.5l17 17"/>)"},
        {"view_list", R"(<path d="M9 6.5h11M9 12h11M9 17.5h11"/><circle cx="5" cy="6.5" r="1" fill="{c}"/><circle cx="5" cy="12" r="1" fill="{c}"/><circle cx="5" cy="17.5" r="1" fill="{c}"/>)"},
        {"drag_indicator", R"(<circle cx="9" cy="6" r="1.3" fill="{c}"/><circle cx="15" cy="6" r="1.3" fill="{c}"/><circle cx="9" cy="12" r="1.3" fill="{c}"/><circle cx="15" cy="12" r="1.3" fill="{c}"/><circle cx="9" cy="18" r="1.3" fill="{c}"/><circle cx="15" cy="18" r="1.3" fill="{c}"/>)"},
        {"local_fire_department", R"(<path d="M12 21a6 6 0 0 0 6-6c0-4-3-6-4-10-2 2-3 4-3 6-1-1-1.5-2-1.5-3C7 10 6 12.5 6 15a6 6 0 0 0 6 6z"/>)"},
        // A gear with a spark at its corner: the radiology centres' mark on the board.
        {"settings_suggest", R"(<circle cx="10" cy="13" r="2.6"/><path d="M10 6.5v1.8M10 17.7v1.8M3.5 13h1.8M14.7 13h1.8M5.4 8.4l1.3 1.3M13.3 16.3l1.3 1.3M5.4 17.6l1.3-1.3M13.3 9.7l1.3-1.3"/><path d="M18 2.5l.9 2.1 2.1.9-2.1.9-.9 2.1-.9-2.1-2.1-.9 2.1-.9z" fill="{c}"/>)"},
        {"bar_chart", R"(<path d="M6 19.5v-7M12 19.5v-14M18 19.5v-10"/>)"},
        {"verified", R"(<path d="M12 2.5l2.4 1.8 3-.2.9 2.8 2.5 1.7-1 2.9 1 2.9-2.5 1.7-.9 2.8-3-.2L12 21.5l-2.4-1.8-3 .2-.9-2.8-2.5-1.7 1-2.9-1-2.9 2.5-1.7.9-2.8 3 .2z"/><path d="M8.5 12l2.5 2.5 4.5-5"/>)"},
        {"add_location", R"(<path d="M12 21s-6.5-6-6.5-11a6.5 6.5 0 0 1 13 0c0 5-6.5 11-6.5 11z"/><path d="M12 7v6M9 10h6"/>)"},
        {"my_location", R"(<circle cx="12" cy="12" r="6.5"/><circle cx="12" cy="12" r="2.2" fill="{c}"/><path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3"/>)"},
        {"schedule", R"(<circle cx="12" cy="12" r="8.5"/><path d="M12 7.5V12l3 2"/>)"},
        {"email", R"(<rect x="3" y="5.5" width="18" height="13" rx="2"/><path d="M3.5 6.5l8.5 6.5 8.5-6.5"/>)"},
        {"location_on", R"(<path d="M12 21s-6.5-6-6.5-11a6.5 6.5 0 0 1 13 0c0 5-6.5 11-6.5 11z"/><circle cx="12" cy="10" r="2.3"/>)"},
        {"link", R"(<path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1"/><path d="M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1"/>)"},
        {"apartment", R"(<path d="M4 21V8.5l6-3V21M10 9.5h10V21"/><path d="M2.5 21h19"/><path d="M6.5 11h1M6.5 14.5h1M13.5 13h1M16.5 13h1M13.5 16.5h1M16.5 16.5h1"/>)"},
        {"campaign_flag", R"(<path d="M5.5 21V3.5"/><path d="M5.5 4.5h11l-2 4 2 4h-11"/>)"},
        {"category", R"(<path d="M12 3.5l4.5 7.5h-9z"/><circle cx="17" cy="17" r="3.5"/><rect x="3.5" y="13.5" width="7" height="7" rx="1"/>)"},
    };
    return table;
}

}  // namespace

// The local table wins, so a name listed there hides a shell icon of the same name. A null body
// marks a miss: "chat" is drawn from the table, while "person" is not in it and goes on to
// paintShellIcon.
void paintLeadIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    if (const char* body = bodies().value(name, nullptr)) {
        paintStrokeIcon(painter, box, body, color);
        return;
    }
    paintShellIcon(painter, box, name, color);
}

QPixmap leadIconPixmap(const QString& name, int size, const QColor& color) {
    // Cards paint the same few icons over and over; the picture is drawn from its SVG once.
    static QHash<QString, QPixmap> cache;
    // The key holds everything that changes the picture: "chat" at 24 in opaque red gives
    // chat/24/#ffff0000. HexArgb keeps the alpha, so a translucent tint never gets the opaque
    // picture.
    const QString key = name + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') + color.name(QColor::HexArgb);
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    // Twice the pixels at a ratio of 2 keep the lines sharp on dense screens while painting stays
    // in logical units: size 24 makes a 48 by 48 pixmap painted over 0 to 24.
    QPixmap pixmap(QSize(size, size) * 2);
    pixmap.setDevicePixelRatio(2.0);
    // A new pixmap's pixels are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLeadIcon(painter, QRectF(0, 0, size, size), name, color);
    // Painting has to end before the pixmap is copied into the cache and returned.
    painter.end();
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon leadIcon(const QString& name, int size, const QColor& color) { return QIcon(leadIconPixmap(name, size, color)); }
