#include "shell/ui/card.h"

#include "core/theme/app_theme.h"

#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

void paintCardBody(QPainter& p, const QRectF& body, const CardLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (look.shadow.alpha() > 0 && look.shadowBlur > 0) {
        const int steps = std::max(3, static_cast<int>(look.shadowBlur / 2));
        QColor layer = look.shadow;
        layer.setAlphaF(look.shadow.alphaF() / steps * 1.6f);
        p.setPen(Qt::NoPen);
        // Across and down apart: the outermost outline just touches the bounds, every other one shrinks with it.
        const double widest = look.shadowSpread + look.shadowBlur / 2.0;
        double across = 1.0;
        double down = 1.0;
        if (look.shadowBounds && widest > 0) {
            // A pixel short of the bounds: the outline's antialiased edge stays inside too.
            const QRectF room = look.shadowBounds->adjusted(1, 1, -1, -1);
            const double side = std::max(0.0, std::min(body.left() - room.left(), room.right() - body.right()));
            across = std::min(1.0, side / widest);
            const double below = std::max(0.0, room.bottom() - body.bottom());
            // Above the body the shadow rises by no more than its faintest outlines: those are left as they are.
            if (look.shadowOffsetY + widest > below) down = below / (look.shadowOffsetY + widest);
        }
        const double offset = look.shadowOffsetY * down;
        for (int i = steps; i >= 1; --i) {
            const double grow = look.shadowSpread + look.shadowBlur * i / (2.0 * steps);
            p.setBrush(layer);
            const QRectF r = body.adjusted(-grow * across, -grow * down, grow * across, grow * down).translated(0, offset);
            p.drawRoundedRect(r, look.radius + grow * across, look.radius + grow * down);
        }
    }
    p.setBrush(look.fill);
    p.setPen(look.borderWidth > 0 ? QPen(look.border, look.borderWidth) : Qt::NoPen);
    const double inset = look.borderWidth / 2;
    p.drawRoundedRect(body.adjusted(inset, inset, -inset, -inset), look.radius, look.radius);
    p.restore();
}

Card::Card(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)), m_fill(appTheme().colors.surface) {
    setObjectName(QStringLiteral("Card"));
    setPadding(16);
}

void Card::setPadding(int padding) {
    m_padding = padding;
    m_layout->setContentsMargins(kShadowRoom.left() + padding, kShadowRoom.top() + padding,
                                 kShadowRoom.right() + padding, kShadowRoom.bottom() + padding);
}

void Card::setFill(QColor fill) {
    m_fill = std::move(fill);
    update();
}

void Card::setRadius(double radius) {
    m_radius = radius;
    update();
}

QRectF Card::bodyRect() const { return QRectF(rect()).marginsRemoved(QMarginsF(kShadowRoom)); }

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& c = appTheme().colors;
    CardLook look;
    look.fill = m_fill;
    look.border = c.outlineVariant;
    look.shadow = withOpacity(c.shadow, 0.06);
    look.shadowOffsetY = 2;
    look.shadowBlur = 6;
    look.radius = m_radius;
    paintCardBody(p, bodyRect(), look);
}
