#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;

struct TextLinesStyle {
    QFont font;
    QColor color;
    int maxLines = 1;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// Draws text wrapped into at most maxLines lines from the top of rect, the last one cut with an ellipsis, aligned
// to the start edge of the direction. The lines never leave rect: each takes an equal share of its height. Painted cards cannot use a label's word wrap.
void drawTextLines(QPainter& painter, const QRect& rect, const QString& text, const TextLinesStyle& style);
