/*
 * Draws small icons by name in one colour, at whatever size the caller's box has. paintShellIcon()
 * picks the way: the person, the bell family and the lock are built from painter shapes, other
 * known names are looked up in a table of SVG fragments, and an unknown name becomes a dot. It
 * sets up a filled brush without a pen first, and the shape helpers rely on that state before
 * switching to strokes. The pixmap and icon functions are wrappers that run the same painting on a
 * transparent pixmap.
 */
#include "shell/home/shell_icon.h"

#include "shell/ui/icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Line icons on the kit's 24-unit grid with round strokes, by Material name; "{c}" is the icon's colour where a
// shape is filled.
const QHash<QString, const char*>& bodies() {
    // Built once, on the first call. The values point at string literals, which live as long as
    // the program, so a looked-up pointer stays valid. Entries named person or lock, or starting
    // with notifications, would have no effect, since paintShellIcon() handles those names before
    // it looks here. Coordinates run from 0 to 24: the squares of grid_view span 4 to 11 and 13 to
    // 20, which leaves a gap of 2 and a margin of 4.
    static const QHash<QString, const char*> table = {
        {"grid_view", R"(<rect x="4" y="4" width="7" height="7" rx="1.5"/><rect x="13" y="4" width="7" height="7" rx="1.5"/><rect x="4" y="13" width="7" height="7" rx="1.5"/><rect x="13" y="13" width="7" height="7" rx="1.5"/>)"},
        {"insights", R"(<path d="M3.5 17.5l5.5-6 4 3.5 7-8"/><path d="M15.5 7h4.5v4.5"/>)"},
        {"analytics", R"(<rect x="4" y="4" width="16" height="16" rx="2"/><path d="M8.5 16v-4M12 16V8M15.5 16v-2.5"/>)"},
        {"local_pharmacy", R"(<rect x="4" y="4" width="16" height="16" rx="3"/><path d="M12 8v8M8 12h8"/>)"},
        {"medication", R"(<rect x="6" y="3.5" width="12" height="4" rx="1"/><path d="M7 7.5h10v12a1.5 1.5 0 0 1-1.5 1.5h-7A1.5 1.5 0 0 1 7 19.5z"/><path d="M12 11.5v5M9.5 14h5"/>)"},
        {"badge", R"(<rect x="3.5" y="6.5" width="17" height="14" rx="2"/><path d="M9.5 6.5V4h5v2.5"/><circle cx="9" cy="12.5" r="2"/><path d="M5.8 17.5c.6-1.5 1.8-2.3 3.2-2.3s2.6.8 3.2 2.3M14.5 11.5h3M14.5 15h3"/>)"},
        {"science", R"(<path d="M9.5 3.5h5M10 3.5v5.5l-5 9a2 2 0 0 0 1.8 3h10.4a2 2 0 0 0 1.8-3l-5-9V3.5"/><path d="M7.2 15h9.6"/>)"},
        {"view_kanban", R"(<rect x="3.5" y="4" width="17" height="16" rx="2"/><path d="M7.5 8v8M12 8v5M16.5 8v10"/>)"},
        {"sensors", R"(<circle cx="12" cy="12" r="2"/><path d="M8.5 8.5a5 5 0 0 0 0 7M15.5 8.5a5 5 0 0 1 0 7"/><path d="M5.6 5.6a9 9 0 0 0 0 12.8M18.4 5.6a9 9 0 0 1 0 12.8"/>)"},
        {"local_hospital", R"(<path d="M4 20.5V6.5h16v14"/><path d="M2.5 20.5h19"/><path d="M12 9v5M9.5 11.5h5"/><path d="M10 20.5v-3.5h4v3.5"/>)"},
        {"domain", R"(<path d="M5 21V4.5h10V21"/><path d="M15 9.5h4V21"/><path d="M3 21h18"/><path d="M8 8h1M11 8h1M8 11.5h1M11 11.5h1M8 15h1M11 15h1"/>)"},
        {"business", R"(<path d="M5 21V4.5h10V21"/><path d="M15 9.5h4V21"/><path d="M3 21h18"/><path d="M8 8h1M11 8h1M8 11.5h1M11 11.5h1M8 15h1M11 15h1"/>)"},
        {"medical_services", R"(<rect x="3" y="7" width="18" height="13" rx="2.5"/><path d="M9 7V5h6v2"/><path d="M12 10.5v6M9 13.5h6"/>)"},
        {"local_shipping", R"(<path d="M2.5 6.5h11v10h-11z"/><path d="M13.5 10h4l3 3.5v3h-7"/><circle cx="6.5" cy="17.5" r="1.8"/><circle cx="17" cy="17.5" r="1.8"/>)"},
        {"phone", R"(<rect x="7" y="2.5" width="10" height="19" rx="2.2"/><path d="M11 18.5h2"/>)"},
        {"mark_unread_chat_alt", R"(<path d="M14.5 5.5H4V16h1.5v3.5L10 16h10v-5"/><circle cx="19" cy="5.5" r="2.5" fill="{c}"/><path d="M8 9.5h4M8 12.5h6"/>)"},
        {"groups", R"(<circle cx="12" cy="8" r="3"/><path d="M6 19c.8-3 3.1-4.8 6-4.8s5.2 1.8 6 4.8"/><circle cx="5" cy="10" r="2"/><circle cx="19" cy="10" r="2"/><path d="M2 17c.4-1.6 1.5-2.6 3-2.8M22 17c-.4-1.6-1.5-2.6-3-2.8"/>)"},
        {"admin_panel_settings", R"(<path d="M12 3l7 2.8v5.2c0 4.3-3 7.8-7 9-4-1.2-7-4.7-7-9V5.8z"/><circle cx="12" cy="10" r="2.3"/><path d="M8.3 16c.8-1.6 2.1-2.5 3.7-2.5s2.9.9 3.7 2.5"/>)"},
        {"psychology", R"(<path d="M9 20.5v-3.2A7 7 0 1 1 19 11l1.5 3H18.5v2.5a1.5 1.5 0 0 1-1.5 1.5h-2.5v2.5"/><circle cx="12" cy="10" r="2.2"/>)"},
        {"radar", R"(<circle cx="12" cy="12" r="8.5"/><circle cx="12" cy="12" r="4.5"/><path d="M12 12l6-6"/><circle cx="12" cy="12" r="1" fill="{c}"/>)"},
        {"school", R"(<path d="M2.5 9.5L12 5l9.5 4.5L12 14z"/><path d="M6.5 11.5v4.5c1.5 1.5 3.5 2.3 5.5 2.3s4-.8 5.5-2.3v-4.5"/><path d="M21.5 9.5v5"/>)"},
        {"workspace_premium", R"(<circle cx="12" cy="9.5" r="5.5"/><path d="M9 14.5l-1.5 6.5 4.5-2.5 4.5 2.5-1.5-6.5"/><circle cx="12" cy="9.5" r="2" fill="{c}"/>)"},
        {"military_tech", R"(<path d="M7.5 3.5h9l-2.5 6h-4z"/><circle cx="12" cy="15" r="5"/><path d="M12 12.8v4.4"/>)"},
        {"hub", R"(<circle cx="12" cy="12" r="3"/><circle cx="12" cy="3.8" r="1.8"/><circle cx="4.9" cy="16.1" r="1.8"/><circle cx="19.1" cy="16.1" r="1.8"/><path d="M12 9V5.6M9.4 13.5l-3 1.7M14.6 13.5l3 1.7"/>)"},
        {"route", R"(<circle cx="6" cy="18" r="2.2"/><circle cx="18" cy="6" r="2.2"/><path d="M8.2 18H15a3 3 0 0 0 0-6H9a3 3 0 0 1 0-6h6.8"/>)"},
        {"inventory_2", R"(<path d="M3.5 7.5l8.5-4 8.5 4v9l-8.5 4-8.5-4z"/><path d="M3.5 7.5l8.5 4 8.5-4M12 11.5v9"/><path d="M7.8 5.5l8.5 4"/>)"},
        {"campaign", R"(<path d="M4 10v4h3l7 4.5v-13L7 10z"/><path d="M17.5 9.5a3.5 3.5 0 0 1 0 5"/><path d="M7 14l1 5.5h2.5L10 15.5"/>)"},
        {"auto_fix_high", R"(<path d="M4.5 19.5l10-10"/><path d="M12.5 7.5l3 3"/><path d="M18 3.5v3M16.5 5h3M19.5 10.5v2.5M18.2 11.8h2.6M9 3.5v2.5M7.8 4.8h2.4"/>)"},
        {"person_add", R"(<circle cx="10" cy="8" r="3.5"/><path d="M3.5 19.5c1.2-3.4 3.7-5 6.5-5s5.3 1.6 6.5 5"/><path d="M19 8v6M16 11h6"/>)"},
        {"receipt", R"(<path d="M6 3.5h12v17l-2-1.3-2 1.3-2-1.3-2 1.3-2-1.3-2 1.3z"/><path d="M9 8h6M9 11.5h6M9 15h4"/>)"},
        {"account_balance_wallet", R"(<rect x="3.5" y="5.5" width="17" height="14" rx="2"/><path d="M20.5 10h-5a2.5 2.5 0 0 0 0 5h5"/><circle cx="16" cy="12.5" r="0.8" fill="{c}"/>)"},
        {"bolt", R"(<path d="M13.5 2.5L5.5 13.5h6l-1 8 8-11.5h-6z" fill="{c}"/>)"},
        {"emergency", R"(<path d="M7 17.5v-5a5 5 0 0 1 10 0v5"/><path d="M5 17.5h14v3H5z"/><path d="M12 2.5v2M4.5 5.5L6 7M19.5 5.5L18 7"/>)"},
        {"menu", R"(<path d="M4 7h16M4 12h16M4 17h16"/>)"},
        {"logout", R"(<path d="M13.5 4.5H6.5A1.5 1.5 0 0 0 5 6v12a1.5 1.5 0 0 0 1.5 1.5h7"/><path d="M10 12h10M16.5 8l4 4-4 4"/>)"},
        {"edit", R"(<path d="M4 20l1-4.5L15.5 5a2.1 2.1 0 0 1 3 3L8 18.5z"/><path d="M13.5 7l3 3"/>)"},
        {"draw", R"(<path d="M3.5 20.5h17"/><path d="M6 17l1-4L15.5 4.5a2 2 0 0 1 3 3L10 16z"/>)"},
        {"check", R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
        {"done_all", R"(<path d="M2.5 12.5l4.5 4.5 9.5-9.5"/><path d="M12 16l1 1 9.5-9.5"/>)"},
        {"camera", R"(<path d="M4 8h3l1.5-2.5h7L17 8h3a1 1 0 0 1 1 1v9.5a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1z"/><circle cx="12" cy="13.5" r="3.5"/>)"},
        {"save", R"(<path d="M5 3.5h11l3.5 3.5v12a1.5 1.5 0 0 1-1.5 1.5H5A1.5 1.5 0 0 1 3.5 19V5A1.5 1.5 0 0 1 5 3.5z"/><path d="M7.5 3.5v5h8v-5M7.5 20.5v-6h9v6"/>)"},
        {"visibility", R"(<path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z"/><circle cx="12" cy="12" r="3"/>)"},
        {"visibility_off", R"(<path d="M4 4l16 16"/><path d="M9.9 5.8A9.6 9.6 0 0 1 12 5.5c6 0 9.5 6.5 9.5 6.5a16 16 0 0 1-2.6 3.4M6.2 7.3A15.6 15.6 0 0 0 2.5 12S6 18.5 12 18.5a9 9 0 0 0 4.2-1"/><path d="M9.9 10a3 3 0 0 0 4.1 4.1"/>)"},
        {"arrow_back", R"(<path d="M20 12H4.5"/><path d="M10.5 6l-6 6 6 6"/>)"},
        {"minimize", R"(<path d="M6 12h12"/>)"},
        {"maximize", R"(<rect x="6" y="6" width="12" height="12" rx="1"/>)"},
        {"restore", R"(<rect x="5" y="9" width="10" height="10" rx="1"/><path d="M9 9V6a1 1 0 0 1 1-1h8a1 1 0 0 1 1 1v8a1 1 0 0 1-1 1h-3"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
        {"upload", R"(<path d="M12 15.5V4M7.5 8.5L12 4l4.5 4.5"/><path d="M4.5 15v3.5A1.5 1.5 0 0 0 6 20h12a1.5 1.5 0 0 0 1.5-1.5V15"/>)"},
        {"refresh", R"(<path d="M19 12a7 7 0 1 1-2.05-4.95"/><path d="M19 4.5V8.5h-4"/>)"},
    };
    return table;
}

void paintLineIcon(QPainter& p, const QRectF& box, const char* body, const QColor& color) {
    // The drawing is square, so it gets the largest square centred in the box and is not
    // stretched: in a box 40 wide and 24 high the side is 24 and the icon starts 8 from the left.
    const qreal side = qMin(box.width(), box.height());
    paintStrokeIcon(p, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), body, color);
}

void paintPerson(QPainter& p, const QRectF& box) {
    // Sizes are fractions of the shorter side, measured from the centre. For a 30 px box the
    // centre is 15, the head is a circle around y 9.6 with radius 6, and the shoulders stand on y
    // 27 from x 4.2 to 25.8. Both shapes use the caller's brush and no pen.
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    p.drawEllipse(QPointF(c.x(), c.y() - s * 0.18), s * 0.2, s * 0.2);
    QPainterPath body;
    body.moveTo(c.x() - s * 0.36, c.y() + s * 0.4);
    // The control points lie at 0.05 below the centre, but the curve does not reach them: its top
    // is at (2 * 0.4 + 6 * 0.05) / 8 = 0.1375. In a 30 px box that is y 19.1, about 3.5 px under
    // the head, so the two stay apart.
    body.cubicTo(c.x() - s * 0.36, c.y() + s * 0.05, c.x() + s * 0.36, c.y() + s * 0.05, c.x() + s * 0.36,
                 c.y() + s * 0.4);
    body.closeSubpath();
    p.drawPath(body);
}

QPainterPath bellPath(const QRectF& box) {
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    QPainterPath bell;
    // Starts at the left end of the rim and goes up, over the dome and down the right side;
    // closing the subpath draws the rim itself, which the outlined variants need.
    bell.moveTo(c.x() - s * 0.34, c.y() + s * 0.22);
    bell.lineTo(c.x() - s * 0.26, c.y() + s * 0.1);
    bell.lineTo(c.x() - s * 0.26, c.y() - s * 0.08);
    // With both control points at -0.36 the dome peaks at (2 * -0.08 + 6 * -0.36) / 8 = -0.29, so
    // the bell stays well inside the box.
    bell.cubicTo(c.x() - s * 0.26, c.y() - s * 0.36, c.x() + s * 0.26, c.y() - s * 0.36, c.x() + s * 0.26,
                 c.y() - s * 0.08);
    bell.lineTo(c.x() + s * 0.26, c.y() + s * 0.1);
    bell.lineTo(c.x() + s * 0.34, c.y() + s * 0.22);
    bell.closeSubpath();
    // The clapper spans 0.24 to 0.40 below the centre and the rim lies at 0.22. As the two do not
    // overlap, the path's odd-even fill leaves no hole where they meet.
    bell.addEllipse(QPointF(c.x(), c.y() + s * 0.32), s * 0.08, s * 0.08);
    return bell;
}

void paintBell(QPainter& p, const QRectF& box, const QColor& color, const QString& name) {
    const qreal s = qMin(box.width(), box.height());
    const QPainterPath bell = bellPath(box);
    // These two variants are outlined. Other names with the prefix, plain notifications included,
    // take the else branch and are filled with the brush set by paintShellIcon().
    if (name == QLatin1String("notifications_none") || name == QLatin1String("notifications_off")) {
        p.setBrush(Qt::NoBrush);
        // The floor of 1.5 keeps the line visible in small boxes: a side of 16 would give 1.28 and
        // gets 1.5, while a side of 24 gives 1.92. The two meet at 18.75.
        p.setPen(QPen(color, qMax(1.5, s * 0.08)));
        p.drawPath(bell);
    } else {
        p.drawPath(bell);
    }
    const QPointF c = box.center();
    if (name == QLatin1String("notifications_active")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, qMax(1.2, s * 0.06), Qt::SolidLine, Qt::RoundCap));
        // drawArc() counts in sixteenths of a degree, counter-clockwise from three o'clock. This
        // arc covers 100 to 170 degrees and the next one 10 to 80, in rectangles at equal
        // distances from the centre, so the two ringing marks mirror each other.
        p.drawArc(QRectF(c.x() - s * 0.48, c.y() - s * 0.4, s * 0.3, s * 0.5), 100 * 16, 70 * 16);
        p.drawArc(QRectF(c.x() + s * 0.18, c.y() - s * 0.4, s * 0.3, s * 0.5), 10 * 16, 70 * 16);
    }
    if (name == QLatin1String("notifications_off")) {
        // A slash from upper left to lower right, drawn after the bell so that it lies across the
        // outline, with the same width as the outline.
        p.setPen(QPen(color, qMax(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s * 0.4, c.y() - s * 0.4), QPointF(c.x() + s * 0.4, c.y() + s * 0.4));
    }
}

void paintLock(QPainter& p, const QRectF& box, const QColor& color) {
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    // The body has to come first, while the filled brush and the empty pen of paintShellIcon() are
    // still set; the lines after it switch to an unfilled stroke for the shackle.
    p.drawRoundedRect(QRectF(c.x() - s * 0.32, c.y() - s * 0.05, s * 0.64, s * 0.45), s * 0.06, s * 0.06);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, qMax(1.2, s * 0.1)));
    // The upper half of an ellipse that spans -0.4 to 0.2 around the centre, so its ends are at
    // the middle height, -0.1. The body's top edge is at -0.05, and the two short lines below
    // bridge that gap of 0.05 on either side.
    p.drawArc(QRectF(c.x() - s * 0.2, c.y() - s * 0.4, s * 0.4, s * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - s * 0.2, c.y() - s * 0.1), QPointF(c.x() - s * 0.2, c.y() - s * 0.05));
    p.drawLine(QPointF(c.x() + s * 0.2, c.y() - s * 0.1), QPointF(c.x() + s * 0.2, c.y() - s * 0.05));
}

}  // namespace

void paintShellIcon(QPainter& p, const QRectF& box, const QString& name, const QColor& color) {
    // The helpers change pen and brush freely; save() and restore() keep that, and the
    // antialiasing hint, from leaking into the caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (name == QLatin1String("person")) {
        paintPerson(p, box);
    } else if (name.startsWith(QLatin1String("notifications"))) {
        // The full name is passed on because the prefix alone does not tell the outlined, ringing
        // and crossed-out bells apart.
        paintBell(p, box, color, name);
    } else if (name == QLatin1String("lock")) {
        paintLock(p, box, color);
    } else if (const char* body = bodies().value(name, nullptr)) {
        paintLineIcon(p, box, body, color);
    } else {
        // A name without a drawing, the empty one included, gives a centred dot with a radius of a
        // fifth of the side, 8 px across in a 20 px box. A mistyped name therefore shows as a dot
        // and not as a blank space.
        const qreal s = qMin(box.width(), box.height());
        p.drawEllipse(box.center(), s * 0.2, s * 0.2);
    }
    p.restore();
}

QPixmap shellIconPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    // size is in logical pixels and the store is scaled up for the screen: 20 at a ratio of 1.5
    // makes 30 by 30 device pixels. The ratio has to be set before the painter starts, so that
    // painting can go on in logical units from 0 to size. A size of 0 gives a null pixmap, on
    // which nothing can be painted.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, so without this the area around the icon could show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintShellIcon(painter, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

QIcon shellIcon(const QString& name, int size, const QColor& color) {
    // The icon holds this single pixmap. QIcon shrinks a pixmap when asked for less but does not
    // enlarge it, so size should be no smaller than the icon size of the button that shows it; the
    // drawer's menu rows use 20 for both.
    return QIcon(shellIconPixmap(name, size, color));
}
