#include "shell/ui/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

ElidedLabel::ElidedLabel(int maxLines, QWidget* parent) : QWidget(parent), m_maxLines(std::max(1, maxLines)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLabel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    // The text is painted, not a QLabel's: screen readers get it whole, ellipsis or not.
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setColor(QColor color) {
    m_color = std::move(color);
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

ElidedLabel::Layout ElidedLabel::layoutFor(int width) const {
    Layout result;
    if (m_text.isEmpty() || width <= 0) return result;
    // Line breaks of the text count as spaces: the label is a preview, not a document.
    QString flat = m_text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics metrics(font());
    QTextLayout layout(flat, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int start = 0;
    for (int i = 0; i < m_maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        start = line.textStart();
        if (i == m_maxLines - 1) {
            const QString rest = flat.mid(start);
            const QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
            result.elided = cut != rest;
            result.lines << cut;
        } else {
            result.lines << flat.mid(start, line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    return result;
}

QStringList ElidedLabel::shownLines() const { return layoutFor(width()).lines; }
bool ElidedLabel::isElided() const { return layoutFor(width()).elided; }

int ElidedLabel::heightForWidth(int width) const {
    const int lines = std::max<qsizetype>(1, layoutFor(width).lines.size());
    return lines * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const int wanted = std::min(metrics.horizontalAdvance(m_text), 480);
    return {wanted, heightForWidth(std::max(wanted, 1))};
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QFontMetrics(font()).lineSpacing()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const int step = QFontMetrics(font()).lineSpacing();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    if (m_alignment & Qt::AlignHCenter) align = Qt::AlignHCenter;
    else if (m_alignment & Qt::AlignTrailing) align = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    // Each line reads in its own text's direction (an English note on an Arabic page stays left to right), while
    // its place follows the page.
    QTextOption option(align | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    int y = 0;
    for (const QString& line : layoutFor(width()).lines) {
        p.drawText(QRectF(0, y, width(), step), line, option);
        y += step;
    }
}

void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}
