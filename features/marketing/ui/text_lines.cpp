#include "features/marketing/ui/text_lines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

void drawTextLines(QPainter& painter, const QRect& rect, const QString& text, const TextLinesStyle& style) {
    if (rect.width() <= 0 || text.isEmpty()) return;
    const QFontMetrics metrics(style.font);
    // No box of a card holds more than a few hundred characters; a huge name is not laid out whole.
    const QString shown = text.size() > 600 ? text.left(600) : text;
    QTextLayout layout(shown, style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(style.direction);
    layout.setTextOption(option);
    const bool rtl = style.direction == Qt::RightToLeft;

    const int align = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);

    // The lines are measured by a layout and drawn one by one, so each takes the start edge of the direction.
    QStringList lines;
    layout.beginLayout();
    for (int n = 0; n < style.maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(rect.width());
        const int end = line.textStart() + line.textLength();
        if (n == style.maxLines - 1 && end < shown.size()) {
            lines << metrics.elidedText(shown.mid(line.textStart()).simplified(), Qt::ElideRight, rect.width());
            break;
        }
        lines << shown.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();

    painter.save();
    painter.setFont(style.font);
    painter.setPen(style.color);
    painter.setLayoutDirection(style.direction);
    // The lines share the box evenly: a font with a tall line box (Cairo's is nearly twice its size) would
    // otherwise push its second line out of the box and over the text below.
    const int step = std::max(1, std::min(metrics.height(), rect.height() / std::max(1, style.maxLines)));
    int y = rect.top();
    for (const QString& line : lines) {
        painter.drawText(QRect(rect.left(), y, rect.width(), step), align, line);
        y += step;
    }
    painter.restore();
}
