/*
 * Records strokes as lists of points in the pad's own coordinates and draws them with the same
 * code on screen and into the PNG. Mouse and pen events both go through beginStroke(),
 * extendStroke() and endStroke(), with m_drawing true only between a press and its release. The
 * signal changed() goes out when a stroke begins and when the pad is cleared, not for each added
 * point.
 */
#include "shell/ui/signature_pad.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>

SignaturePad::SignaturePad(QWidget* parent)
    : QWidget(parent), m_penColor(0x00, 0x88, 0xFE), m_background(0xE3, 0xF2, 0xFD) {
    setObjectName(QStringLiteral("SignaturePad"));
    // A signature keeps its own direction whatever the layout's.
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::CrossCursor);
    // Qt no longer erases the pad before painting, so paintEvent() has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(80);
}

void SignaturePad::setPenColor(const QColor& color) {
    // Strokes hold no colour of their own: those already drawn change too, on screen and in the
    // export.
    m_penColor = color;
    update();
}

void SignaturePad::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void SignaturePad::clear() {
    if (m_strokes.isEmpty()) return;
    m_strokes.clear();
    // Clearing in the middle of a stroke ends it; further moves add nothing until the next press.
    m_drawing = false;
    update();
    emit changed();
}

void SignaturePad::paintStrokes(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_penColor, kStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& stroke : m_strokes) {
        // A polyline of one point would draw nothing.
        if (stroke.size() == 1) {
            // A tap leaves a dot the width of the pen.
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_penColor);
            painter.drawEllipse(stroke.front(), kStrokeWidth / 2, kStrokeWidth / 2);
            painter.restore();
        } else {
            painter.drawPolyline(stroke);
        }
    }
}

QByteArray SignaturePad::toPng() const {
    if (m_strokes.isEmpty() || width() <= 0 || height() <= 0) return {};
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter must be finished before the image is saved, hence the inner scope.
        QPainter painter(&image);
        paintStrokes(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

void SignaturePad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    paintStrokes(painter);
}

void SignaturePad::beginStroke(const QPointF& point) {
    m_drawing = true;
    m_strokes.append(QPolygonF{point});
    update();
    emit changed();
}

void SignaturePad::extendStroke(const QPointF& point) {
    if (!m_drawing || m_strokes.isEmpty()) return;
    QPolygonF& stroke = m_strokes.last();
    // A release usually repeats the last position. Dropping the repeat also keeps a tap, pressed
    // and released at one place, a single point, which paintStrokes() draws as a dot.
    if (!stroke.isEmpty() && stroke.last() == point) return;
    stroke.append(point);
    update();
}

void SignaturePad::endStroke() { m_drawing = false; }

void SignaturePad::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    beginStroke(event->position());
    event->accept();
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button() of its own; buttons() tells what is held down.
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    extendStroke(event->position());
    event->accept();
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    extendStroke(event->position());
    endStroke();
    event->accept();
}

void SignaturePad::tabletEvent(QTabletEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
            beginStroke(event->position());
            break;
        case QEvent::TabletMove:
            // A hovering pen leaves no line, since extendStroke() also needs m_drawing.
            if (event->buttons() != Qt::NoButton || m_drawing) extendStroke(event->position());
            break;
        case QEvent::TabletRelease:
            extendStroke(event->position());
            endStroke();
            break;
        default:
            return QWidget::tabletEvent(event);
    }
    // Accepted, so the system does not also send the pen as a mouse.
    event->accept();
}
