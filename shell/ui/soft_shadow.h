#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// The soft shadow of a rounded rect, as a drop-shadow effect would cast it, painted from an image made once per
// size, corner, blur and colour. A drop-shadow effect renders its widget and every child into a pixmap and blurs
// it on each repaint of anything inside; this shadow costs one image draw however often the widget repaints.
struct SoftShadowLook {
    double radius = 0;  // corners of the shape that casts it
    double blur = 0;    // as QGraphicsDropShadowEffect::blurRadius
    QPointF offset;
    QColor color;
};

// The shadow alone of an opaque rounded rect of `size` (at the image's origin plus reach(look)), in the opaque
// form of the look's colour: painted at the colour's alpha as opacity it is the effect's shadow.
QPixmap softShadowImage(QSize size, const SoftShadowLook& look, qreal devicePixelRatio);
// How far the shadow reaches beyond the shape on each side.
QMargins softShadowReach(const SoftShadowLook& look);
void paintSoftShadow(QPainter& painter, const QRect& shape, const SoftShadowLook& look);

// Casts the soft shadow of `target`'s rect behind it: a sibling stacked just under the target that follows its
// place, size, visibility and parent, and takes no input.
//   SoftShadow::under(button, {16, 14, {0, 4}, QColor(0, 0, 0, 70)});
class SoftShadow : public QWidget {
    Q_OBJECT
public:
    static SoftShadow* under(QWidget* target, const SoftShadowLook& look);

    const SoftShadowLook& look() const { return m_look; }
    QWidget* target() const { return m_target; }
    void setColor(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SoftShadow(QWidget* target, const SoftShadowLook& look);
    void follow();

    QPointer<QWidget> m_target;
    SoftShadowLook m_look;
};
