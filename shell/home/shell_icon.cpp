#include "shell/home/shell_icon.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

const QHash<QString, char32_t>& glyphs() {
    static const QHash<QString, char32_t> table = {
        {"grid_view", 0x25A6},       {"insights", 0x2726},         {"analytics", 0x25A5},
        {"local_pharmacy", 0x271A},  {"medication", 0x2695},       {"badge", 0x25C9},
        {"science", 0x2697},         {"view_kanban", 0x25A5},      {"sensors", 0x25CE},
        {"local_hospital", 0x229E},  {"domain", 0x25A4},           {"medical_services", 0x2695},
        {"local_shipping", 0x27A4},  {"phone", 0x260E},            {"mark_unread_chat_alt", 0x2709},
        {"groups", 0x2637},          {"admin_panel_settings", 0x2699}, {"psychology", 0x2604},
        {"radar", 0x25CE},           {"school", 0x2605},           {"workspace_premium", 0x2605},
        {"hub", 0x2B22},             {"route", 0x21C4},            {"inventory_2", 0x25A3},
        {"military_tech", 0x2605},   {"campaign", 0x2691},         {"auto_fix_high", 0x2726},
        {"person_add", 0x271A},      {"receipt", 0x2637},          {"account_balance_wallet", 0x25A3},
        {"bolt", 0x26A1},            {"emergency", 0x26A0},        {"menu", 0x2630},
        {"logout", 0x2192},          {"edit", 0x270E},             {"check", 0x2714},
        {"done_all", 0x2714},        {"camera", 0x25C9},           {"save", 0x2714},
        {"visibility", 0x25C9},      {"visibility_off", 0x25CE},   {"arrow_back", 0x2190},
        {"business", 0x25A4},        {"minimize", 0x2212},         {"maximize", 0x25A1},
        {"restore", 0x2750},         {"close", 0x2715},            {"upload", 0x2191},
        {"draw", 0x270E},            {"refresh", 0x21BB},
    };
    return table;
}

void paintPerson(QPainter& p, const QRectF& box) {
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    p.drawEllipse(QPointF(c.x(), c.y() - s * 0.18), s * 0.2, s * 0.2);
    QPainterPath body;
    body.moveTo(c.x() - s * 0.36, c.y() + s * 0.4);
    body.cubicTo(c.x() - s * 0.36, c.y() + s * 0.05, c.x() + s * 0.36, c.y() + s * 0.05, c.x() + s * 0.36,
                 c.y() + s * 0.4);
    body.closeSubpath();
    p.drawPath(body);
}

QPainterPath bellPath(const QRectF& box) {
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    QPainterPath bell;
    bell.moveTo(c.x() - s * 0.34, c.y() + s * 0.22);
    bell.lineTo(c.x() - s * 0.26, c.y() + s * 0.1);
    bell.lineTo(c.x() - s * 0.26, c.y() - s * 0.08);
    bell.cubicTo(c.x() - s * 0.26, c.y() - s * 0.36, c.x() + s * 0.26, c.y() - s * 0.36, c.x() + s * 0.26,
                 c.y() - s * 0.08);
    bell.lineTo(c.x() + s * 0.26, c.y() + s * 0.1);
    bell.lineTo(c.x() + s * 0.34, c.y() + s * 0.22);
    bell.closeSubpath();
    bell.addEllipse(QPointF(c.x(), c.y() + s * 0.32), s * 0.08, s * 0.08);
    return bell;
}

void paintBell(QPainter& p, const QRectF& box, const QColor& color, const QString& name) {
    const qreal s = qMin(box.width(), box.height());
    const QPainterPath bell = bellPath(box);
    if (name == QLatin1String("notifications_none") || name == QLatin1String("notifications_off")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, qMax(1.5, s * 0.08)));
        p.drawPath(bell);
    } else {
        p.drawPath(bell);
    }
    const QPointF c = box.center();
    if (name == QLatin1String("notifications_active")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, qMax(1.2, s * 0.06), Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - s * 0.48, c.y() - s * 0.4, s * 0.3, s * 0.5), 100 * 16, 70 * 16);
        p.drawArc(QRectF(c.x() + s * 0.18, c.y() - s * 0.4, s * 0.3, s * 0.5), 10 * 16, 70 * 16);
    }
    if (name == QLatin1String("notifications_off")) {
        p.setPen(QPen(color, qMax(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s * 0.4, c.y() - s * 0.4), QPointF(c.x() + s * 0.4, c.y() + s * 0.4));
    }
}

void paintLock(QPainter& p, const QRectF& box, const QColor& color) {
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    p.drawRoundedRect(QRectF(c.x() - s * 0.32, c.y() - s * 0.05, s * 0.64, s * 0.45), s * 0.06, s * 0.06);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, qMax(1.2, s * 0.1)));
    p.drawArc(QRectF(c.x() - s * 0.2, c.y() - s * 0.4, s * 0.4, s * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - s * 0.2, c.y() - s * 0.1), QPointF(c.x() - s * 0.2, c.y() - s * 0.05));
    p.drawLine(QPointF(c.x() + s * 0.2, c.y() - s * 0.1), QPointF(c.x() + s * 0.2, c.y() - s * 0.05));
}

}  // namespace

void paintShellIcon(QPainter& p, const QRectF& box, const QString& name, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (name == QLatin1String("person")) {
        paintPerson(p, box);
    } else if (name.startsWith(QLatin1String("notifications"))) {
        paintBell(p, box, color, name);
    } else if (name == QLatin1String("lock")) {
        paintLock(p, box, color);
    } else {
        const char32_t code = glyphs().value(name, 0x2022);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Segoe UI Symbol"), QStringLiteral("Cairo")});
        font.setPixelSize(qMax(1, qRound(qMin(box.width(), box.height()) * 0.9)));
        p.setFont(font);
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    }
    p.restore();
}

QPixmap shellIconPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintShellIcon(painter, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

QIcon shellIcon(const QString& name, int size, const QColor& color) {
    return QIcon(shellIconPixmap(name, size, color));
}
