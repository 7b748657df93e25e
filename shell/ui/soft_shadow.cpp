#include "shell/ui/soft_shadow.h"

#include <QCache>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

#include <cmath>

namespace {

struct ShadowKey {
    QSize size;
    double radius;
    double blur;
    QRgb color;
    qreal dpr;
    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.blur, key.color, key.dpr);
}

// The shape the shadow is cast from, with room on its left as wide as the blur: the effect pads its source by
// the blur, and the blur halves the image on a grid that starts at that padding.
class ShadowShape : public QGraphicsPathItem {
public:
    ShadowShape(const QPainterPath& path, double room) : QGraphicsPathItem(path), m_room(room) {}
    QRectF boundingRect() const override { return QGraphicsPathItem::boundingRect().adjusted(-m_room, 0, 0, 0); }

private:
    double m_room;
};

QImage castShadow(QSize size, const SoftShadowLook& look, QRgb color, qreal dpr) {
    const int reach = static_cast<int>(std::ceil(look.blur));
    // Qt's own drop shadow, cast far to the right of its shape, so that the shadow is read back alone.
    const int far = size.width() + 2 * reach + 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), look.radius, look.radius);
    QGraphicsScene scene;
    auto* shape = new ShadowShape(path, reach);
    shape->setPen(Qt::NoPen);
    shape->setBrush(Qt::black);
    shape->setPos(reach, reach);
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(look.blur);
    effect->setOffset(far, 0);
    effect->setColor(QColor::fromRgb(color));
    shape->setGraphicsEffect(effect);
    scene.addItem(shape);
    const QSize whole(far + size.width() + 2 * reach, size.height() + 2 * reach);
    scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(whole)));
    QImage canvas(whole * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        scene.render(&p, QRectF(QPointF(0, 0), QSizeF(whole)), scene.sceneRect());
    }
    const QSize cut = size + QSize(2 * reach, 2 * reach);
    QImage shadow = canvas.copy(QRect(QPoint(far, 0) * dpr, cut * dpr));
    shadow.setDevicePixelRatio(dpr);
    return shadow;
}

}  // namespace

QMargins softShadowReach(const SoftShadowLook& look) {
    const int reach = static_cast<int>(std::ceil(look.blur));
    const int dx = static_cast<int>(std::ceil(std::abs(look.offset.x())));
    const int dy = static_cast<int>(std::ceil(std::abs(look.offset.y())));
    const bool right = look.offset.x() > 0;
    const bool down = look.offset.y() > 0;
    return {std::max(0, reach + (right ? -dx : dx)), std::max(0, reach + (down ? -dy : dy)),
            reach + (right ? dx : -dx), reach + (down ? dy : -dy)};
}

QPixmap softShadowImage(QSize size, const SoftShadowLook& look, qreal devicePixelRatio) {
    static QCache<ShadowKey, QPixmap> made(8 * 1024 * 1024);
    if (size.isEmpty() || look.blur <= 0) return {};
    QColor opaque = look.color;
    opaque.setAlpha(255);
    const ShadowKey key{size, look.radius, look.blur, opaque.rgba(), devicePixelRatio};
    if (const QPixmap* kept = made.object(key)) return *kept;
    QPixmap image = QPixmap::fromImage(castShadow(size, look, opaque.rgba(), devicePixelRatio));
    const qint64 cost = std::max<qint64>(1, qint64(image.width()) * image.height() * 4);
    made.insert(key, new QPixmap(image), std::min<qint64>(cost, made.maxCost()));
    return image;
}

void paintSoftShadow(QPainter& painter, const QRect& shape, const SoftShadowLook& look) {
    if (look.color.alpha() == 0 || shape.isEmpty()) return;
    const int reach = static_cast<int>(std::ceil(look.blur));
    // Along a straight edge the shadow is the same at every point: it is cast once for a shape just long enough
    // for its two corners and a middle line, and that line is stretched to the length asked. A card that follows
    // the window's width needs no new shadow at each step of a resize.
    const int corner = static_cast<int>(std::ceil(look.radius)) + 2 * reach + 2;
    const int least = 2 * corner + 1;
    const qreal dpr = painter.device()->devicePixelRatio();
    // On a scaled screen the shadow is cast whole: its slices would not fall on whole pixels.
    const QSize cast = dpr != 1.0 ? shape.size()
                                  : QSize(std::min(shape.width(), least), std::min(shape.height(), least));
    const QPixmap image = softShadowImage(cast, look, dpr);
    if (image.isNull()) return;
    const QSize whole = cast + QSize(2 * reach, 2 * reach);
    const QRect target(shape.topLeft() + look.offset.toPoint() - QPoint(reach, reach),
                       shape.size() + QSize(2 * reach, 2 * reach));
    painter.save();
    painter.setOpacity(painter.opacity() * look.color.alphaF());
    if (cast == shape.size()) {
        painter.drawPixmap(target.topLeft(), image);
    } else {
        const int left = whole.width() / 2;
        const int top = whole.height() / 2;
        qDrawBorderPixmap(&painter, target, QMargins(left, top, whole.width() - left - 1, whole.height() - top - 1),
                          image);
    }
    painter.restore();
}

SoftShadow::SoftShadow(QWidget* target, const SoftShadowLook& look)
    : QWidget(target->parentWidget()), m_target(target), m_look(look) {
    setObjectName(QStringLiteral("SoftShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    if (!parentWidget()) hide();
    follow();
}

SoftShadow* SoftShadow::under(QWidget* target, const SoftShadowLook& look) { return new SoftShadow(target, look); }

void SoftShadow::setColor(const QColor& color) {
    if (color == m_look.color) return;
    m_look.color = color;
    update();
}

void SoftShadow::follow() {
    if (!m_target) return;
    if (parentWidget() != m_target->parentWidget()) setParent(m_target->parentWidget());
    // Without a parent the shadow would be a window of its own.
    if (!parentWidget()) {
        hide();
        return;
    }
    setGeometry(m_target->geometry().marginsAdded(softShadowReach(m_look)));
    stackUnder(m_target);
    setVisible(!m_target->isHidden());
}

bool SoftShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ZOrderChange:
            case QEvent::ParentChange:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SoftShadow::paintEvent(QPaintEvent*) {
    if (!m_target) return;
    QPainter p(this);
    paintSoftShadow(p, QRect(m_target->geometry().topLeft() - geometry().topLeft(), m_target->size()), m_look);
}
