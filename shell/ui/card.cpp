#include "shell/ui/card.h"

#include "core/theme/app_theme.h"

#include <QCache>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

struct CardShadowKey {
    double width, height, fractionX, fractionY, radius, offset, blur, spread, across, down, dpr;
    QRgb color;
    bool operator==(const CardShadowKey&) const = default;
};

size_t qHash(const CardShadowKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.width, k.height, k.fractionX, k.fractionY, k.radius, k.offset, k.blur, k.spread, k.across,
                      k.down, k.dpr, k.color);
}

struct CardShadowImage {
    QPixmap pixmap;
    QPoint origin;  // where the pixmap's top left sits, from the body's whole-pixel top left
};

// The stacked outlines, each a translucent rounded rect drawn over the last.
void paintCardShadowLayers(QPainter& p, const QRectF& body, const CardLook& look, double across, double down) {
    const int steps = std::max(3, static_cast<int>(look.shadowBlur / 2));
    QColor layer = look.shadow;
    layer.setAlphaF(look.shadow.alphaF() / steps * 1.6f);
    p.setPen(Qt::NoPen);
    const double offset = look.shadowOffsetY * down;
    for (int i = steps; i >= 1; --i) {
        const double grow = look.shadowSpread + look.shadowBlur * i / (2.0 * steps);
        p.setBrush(layer);
        const QRectF r = body.adjusted(-grow * across, -grow * down, grow * across, grow * down).translated(0, offset);
        p.drawRoundedRect(r, look.radius + grow * across, look.radius + grow * down);
    }
}

// A list repaints its cards on every scroll step and hover, and each outline is an antialiased path: the stack is
// drawn once per size and look into an image and copied from there. Stacking onto a clear image and then onto the
// page gives the same pixels as stacking onto the page.
const CardShadowImage& cardShadowImage(const QRectF& body, const CardLook& look, double across, double down,
                                       qreal dpr) {
    static QCache<CardShadowKey, CardShadowImage> made(16 * 1024 * 1024);
    const QPointF whole(std::floor(body.left()), std::floor(body.top()));
    const CardShadowKey key{body.width(), body.height(), body.left() - whole.x(), body.top() - whole.y(),
                            look.radius, look.shadowOffsetY, look.shadowBlur, look.shadowSpread, across, down, dpr,
                            look.shadow.rgba()};
    if (const CardShadowImage* kept = made.object(key)) return *kept;
    const QRectF local = body.translated(-whole);
    const double grow = look.shadowSpread + look.shadowBlur / 2.0;
    const QRectF reach = local.adjusted(-grow * across, -grow * down, grow * across, grow * down)
                             .translated(0, look.shadowOffsetY * down)
                             .united(local);
    const QRect bounds = reach.toAlignedRect().adjusted(-2, -2, 2, 2);
    auto* image = new CardShadowImage;
    image->origin = bounds.topLeft();
    QPixmap pixmap(bounds.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        paintCardShadowLayers(p, local, look, across, down);
    }
    image->pixmap = pixmap;
    const qint64 cost = qint64(pixmap.width()) * pixmap.height() * 4;
    made.insert(key, image, std::clamp<qint64>(cost, 1, made.maxCost()));
    // Inserted at a cost above the limit, it would be gone at once: the cache holds at least this one.
    if (const CardShadowImage* kept = made.object(key)) return *kept;
    static CardShadowImage last;
    last.pixmap = pixmap;
    last.origin = bounds.topLeft();
    return last;
}

}  // namespace

void paintCardBody(QPainter& p, const QRectF& body, const CardLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (look.shadow.alpha() > 0 && look.shadowBlur > 0) {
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
        // Copied from an image only where the copy lands on whole pixels as the outlines would.
        if (p.transform().type() <= QTransform::TxTranslate && p.device()) {
            const QPointF shift(p.transform().dx(), p.transform().dy());
            const QRectF onDevice = body.translated(shift);
            const CardShadowImage& image = cardShadowImage(onDevice, look, across, down, p.device()->devicePixelRatio());
            const QPointF whole(std::floor(onDevice.left()), std::floor(onDevice.top()));
            p.drawPixmap(whole + QPointF(image.origin) - shift, image.pixmap);
        } else {
            paintCardShadowLayers(p, body, look, across, down);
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
