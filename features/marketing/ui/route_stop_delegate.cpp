/*
 * Paints one route stop per row and turns a click on its navigation button into a signal carrying
 * the row number. Painting goes from back to front: connecting lines, marker disc and number, card
 * backdrop, then the texts, chip, score, warning and icon. The geometry helpers are shared by
 * drawing and hit testing, so the button reacts where it is shown in both layout directions. The
 * disc and the card background come from kept pixmaps, while the parts that differ from stop to
 * stop are drawn on each paint.
 */
#include "features/marketing/ui/route_stop_delegate.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/field_icons.h"
#include "features/marketing/ui/route_stop_model.h"
#include "shell/ui/style_color.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor routeStopGreen(0x16, 0xC6, 0x0C);
const QColor routeStopRed(0xD6, 0x3B, 0x3B);
const QColor routeStopLine(0xCF, 0xD8, 0xDC);
const QColor routeStopOrange(0xFF, 0x98, 0x00);

// The card's rectangle in a row: right of the marker column in a left-to-right layout, left of it otherwise.
QRect routeStopCardRect(const QRect& row, Qt::LayoutDirection direction) {
    // In a left-to-right row 400 wide starting at 0, the margins leave 12 to 387 and the inset of
    // 40 + 16 moves the card's left edge to 68. Right to left, the left edge stays at 12 and the
    // right edge moves to 331.
    const int inset = RouteStopDelegate::kMarkerColumn + RouteStopDelegate::kGap;
    QRect card = row.adjusted(12, 6, -12, -6);
    if (direction == Qt::RightToLeft)
        card.setRight(card.right() - inset);
    else
        card.setLeft(card.left() + inset);
    return card;
}

}  // namespace

RouteStopDelegate::RouteStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize RouteStopDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The list gives each row its whole width. A hint as wide as the list, read before its vertical scroll bar
    // took its room, would be wider than the rows and bring a horizontal scroll bar with it.
    return QSize(kMinimumWidth, kRowHeight);
}

QColor RouteStopDelegate::markerColor(int row, int count) {
    // The first row is tested before the last, so a route with a single stop gets the green
    // marker.
    if (row == 0) return routeStopGreen;
    if (row == count - 1) return routeStopRed;
    return kBrandBlue;
}

// The button is centred on the card's height at the trailing side. For the 400 wide row at 0 its
// left edge is 387 - 12 - 40 = 335, or 12 + 12 = 24 when the layout is right to left.
QRect RouteStopDelegate::navigationRect(const QRect& row, Qt::LayoutDirection direction) {
    const QRect card = routeStopCardRect(row, direction);
    const int top = card.center().y() - kNavigationSize / 2;
    const int x = direction == Qt::RightToLeft ? card.left() + 12 : card.right() - 12 - kNavigationSize;
    return QRect(x, top, kNavigationSize, kNavigationSize);
}

const QPixmap& RouteStopDelegate::cardBackdrop(const QRect& row, Qt::LayoutDirection direction, bool positioned,
                                               qreal pixelRatio) const {
    const QRect card = routeStopCardRect(row, direction);
    // The kept picture is looked up by size, direction and pixel ratio. Whatever else changes its
    // look, here the presence of a position, must select a separate slot, or rows would show each
    // other's picture.
    return m_backdrops[positioned ? 1 : 0].get(card.size(), direction, pixelRatio, [&](QPainter& p) {
        // The pixmap starts at the card's corner while the rectangles are in row coordinates; the
        // shift lets navigationRect be used unchanged.
        p.translate(-card.topLeft());
        QPainterPath shape;
        // The half pixel inset puts the 1 px outline on pixel centres, which keeps it sharp and
        // inside the pixmap.
        shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(shape, Qt::white);
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        QPainterPath button;
        button.addEllipse(QRectF(navigationRect(row, direction)));
        p.fillPath(button, positioned ? QColor(0x00, 0x88, 0xFE, 30) : QColor(0xEE, 0xEE, 0xEE));
    });
}

const QPixmap& RouteStopDelegate::markerDisc(int row, int count, Qt::LayoutDirection direction,
                                             qreal pixelRatio) const {
    const QColor colour = markerColor(row, count);
    // The slot must follow the same order of tests as markerColor, because each slot keeps a
    // single colour.
    const int kind = row == 0 ? 0 : row == count - 1 ? 1 : 2;
    // The white pen is centred on the circle's edge, so part of the ring lies outside the diameter
    // and the pixmap needs this extra room on each side.
    const int side = kMarkerDiameter + 2 * kRing;
    return m_discs[kind].get(QSize(side, side), direction, pixelRatio, [&](QPainter& p) {
        p.setPen(QPen(Qt::white, kRing));
        p.setBrush(colour);
        p.drawEllipse(QRectF(kRing, kRing, kMarkerDiameter, kMarkerDiameter));
    });
}

void RouteStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const RouteStopModel*>(index.model());
    // The row is drawn from the stop itself, not through data(), so an index of another model
    // type, such as a proxy, paints nothing. Leaving before save() keeps save and restore paired.
    if (!model) return;
    const int row = index.row();
    const int count = model->rowCount();
    const Lead& stop = model->stops().at(row);
    const Qt::LayoutDirection direction = option.direction;
    const bool rtl = direction == Qt::RightToLeft;
    const QRect rect = option.rect;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Marker column with the lines to the neighbours.
    const int columnLeft = rtl ? rect.right() - 12 - kMarkerColumn : rect.left() + 12;
    const int centreX = columnLeft + kMarkerColumn / 2;
    // The marker hangs at a fixed distance from the row's top, so the lines of neighbouring rows
    // meet whatever the texts are.
    const int circleTop = rect.top() + 20;
    const QRectF circle(centreX - kMarkerDiameter / 2.0, circleTop, kMarkerDiameter, kMarkerDiameter);
    // The lines are 2 px wide on whole pixels and reach a pixel past each end, as a square-capped pen draws them;
    // filled as rectangles they need no antialiased outline.
    const int lineLeft = centreX - kLineWidth / 2;
    if (row > 0)
        painter->fillRect(QRect(lineLeft, rect.top() - 1, kLineWidth, circleTop - rect.top() + 2), routeStopLine);
    // In a row from 0 to 115 the disc spans 20 to 51; the lower line starts at 51 and ends at 116,
    // one pixel into the next row, so no gap shows between rows. The last row has no line below.
    if (row < count - 1) {
        const int lineTop = circleTop + kMarkerDiameter - 1;
        painter->fillRect(QRect(lineLeft, lineTop, kLineWidth, rect.bottom() + 2 - lineTop), routeStopLine);
    }
    const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Drawn after the lines so that the disc and its ring cover their ends. The offset by the
    // ring's width puts the circle inside the pixmap exactly on the circle used for the number.
    KeptPixmap::paint(*painter, QPoint(centreX - kMarkerDiameter / 2 - kRing, circleTop - kRing),
                      markerDisc(row, count, direction, pixelRatio));
    painter->setPen(Qt::white);
    // Fonts are made once: a row paints often and the font lookups cost as much as the drawing.
    static const QFont markerFont = appFont(13, 800);
    static const QFont titleFont = appFont(15, 700);
    static const QFont detailFont = appFont(12);
    static const QFont chipFont = appFont(11, 700);
    static const QFontMetrics titleMetrics(titleFont);
    static const QFontMetrics detailMetrics(detailFont);
    static const QFontMetrics chipMetrics(chipFont);
    painter->setFont(markerFont);
    painter->drawText(circle, Qt::AlignCenter, QString::number(row + 1));

    // Card, with the navigation button's disc.
    const QRect card = routeStopCardRect(rect, direction);
    // Only the presence of the text sets the button's colours here; its form is not checked.
    const bool positioned = !stop.gpsCoordinates.isEmpty();
    KeptPixmap::paint(*painter, card.topLeft(), cardBackdrop(rect, direction, positioned, pixelRatio));

    const QRect navigation = navigationRect(rect, direction);
    // The text area stops 10 px before the button, so long titles and addresses are cut short and
    // do not run under it.
    QRect text = card.adjusted(14, 10, -14, -10);
    if (rtl)
        text.setLeft(navigation.right() + 10);
    else
        text.setRight(navigation.left() - 10);
    // The painter follows the view's direction, so a leading alignment lands on the right in Arabic.
    const Qt::Alignment start = Qt::AlignLeft | Qt::AlignVCenter;

    painter->setFont(titleFont);
    painter->setPen(QColor(0x21, 0x21, 0x21));
    // The heights below add up within the fixed row: with the row at 0 the title starts at 16, the
    // detail at 43 and the chip at 70, ending at 91 while the card ends at 109. A larger font or
    // another line needs a larger kRowHeight.
    const QRect titleLine(text.left(), text.top(), text.width(), 24);
    painter->drawText(titleLine, start,
                      titleMetrics.elidedText(RouteStopModel::titleOf(stop), Qt::ElideRight, text.width()));

    painter->setFont(detailFont);
    painter->setPen(QColor(0x75, 0x75, 0x75));
    const QRect detailLine(text.left(), titleLine.bottom() + 4, text.width(), 20);
    painter->drawText(detailLine, start,
                      detailMetrics.elidedText(RouteStopModel::detailOf(stop), Qt::ElideRight, text.width()));

    // Chip, score and, past the link's capacity, the excess warning.
    const int chipTop = detailLine.bottom() + 8;
    const QString chipText = tr2("Priority Class", "فئة الأولوية") + QLatin1Char(' ') + stop.classification;
    // The extra 16 px give 8 on each side of the text, which is centred in the chip.
    const int chipWidth = chipMetrics.horizontalAdvance(chipText) + 16;
    const QRect chip(rtl ? text.right() - chipWidth : text.left(), chipTop, chipWidth, 22);
    QPainterPath chipShape;
    chipShape.addRoundedRect(QRectF(chip), 11, 11);
    painter->fillPath(chipShape, QColor(0x00, 0x88, 0xFE, 26));
    painter->setFont(chipFont);
    painter->setPen(kBrandBlue);
    painter->drawText(chip, Qt::AlignCenter, chipText);

    const QString score = tr2("Score", "التقييم") + QStringLiteral(": ") + QString::number(stop.leadScore);
    painter->setFont(detailFont);
    painter->setPen(QColor(0x42, 0x42, 0x42));
    const int scoreWidth = detailMetrics.horizontalAdvance(score) + 4;
    // The score follows the chip in reading direction, so its place depends on the chip's measured
    // width.
    const QRect scoreRect(rtl ? chip.left() - 8 - scoreWidth : chip.right() + 8, chipTop, scoreWidth, 22);
    painter->drawText(scoreRect, Qt::AlignCenter, score);

    if (isExcessStop(row)) {
        const QString excess = tr2("Excess Stop", "توقف إضافي");
        const QFont& excessFont = chipFont;
        // At the row's far end; where the row is too narrow beside the score, the text is cut short, never the icon.
        const int room = rtl ? scoreRect.left() - 8 - text.left() : text.right() - (scoreRect.right() + 8);
        // The 22 px hold the 16 px icon, a gap of 4 and 2 spare. With a text of 70 and a room of
        // 60 the width is 60, which leaves 40 for the shortened label.
        const int excessWidth = std::min(chipMetrics.horizontalAdvance(excess) + 22, room);
        // Below the icon's own width nothing is drawn; this also covers a negative room.
        if (excessWidth >= 16) {
            const QRect excessRect(rtl ? text.left() : text.right() - excessWidth, chipTop, excessWidth, 22);
            painter->drawPixmap(QRect(rtl ? excessRect.right() - 16 : excessRect.left(), chipTop + 3, 16, 16),
                                fieldIconPixmap(QStringLiteral("warning"), 16, routeStopOrange));
            painter->setFont(excessFont);
            painter->setPen(routeStopOrange);
            const QRect label = excessRect.adjusted(rtl ? 0 : 20, 0, rtl ? -20 : 0, 0);
            painter->drawText(label, start, chipMetrics.elidedText(excess, Qt::ElideRight, label.width()));
        }
    }

    // Navigation button's icon.
    painter->drawPixmap(navigation.adjusted(10, 10, -10, -10),
                        fieldIconPixmap(QStringLiteral("navigation"), 20,
                                        positioned ? kBrandBlue : QColor(0x9E, 0x9E, 0x9E)));
    painter->restore();
}

bool RouteStopDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            navigationRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
            // The signal is sent for grey buttons too, so a receiver has to expect a stop without
            // a position. Returning true keeps the release from the base class.
            emit navigateRequested(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
