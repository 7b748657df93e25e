#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QWidget>

// A pad to sign on with the mouse or a pen. Strokes are drawn in the pen colour with flat ends and mitred joins,
// and exported as a PNG on white. The drawing is never mirrored: a signature reads the same in Arabic.
//   auto* pad = new SignaturePad; pad->setFixedHeight(200);
//   if (pad->hasStrokes()) signature = pad->toPng();
class SignaturePad : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kStrokeWidth = 3.0;

    explicit SignaturePad(QWidget* parent = nullptr);

    void setPenColor(const QColor& color);
    QColor penColor() const { return m_penColor; }
    void setBackground(const QColor& color);

    // True once at least one point has been put down.
    bool hasStrokes() const { return !m_strokes.isEmpty(); }
    const QList<QPolygonF>& strokes() const { return m_strokes; }
    void clear();
    // The drawing at the pad's size on a white ground; empty when there is nothing to export.
    QByteArray toPng() const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void beginStroke(const QPointF& point);
    void extendStroke(const QPointF& point);
    void endStroke();
    void paintStrokes(QPainter& painter) const;

    QColor m_penColor;
    QColor m_background;
    QList<QPolygonF> m_strokes;
    bool m_drawing = false;
};
