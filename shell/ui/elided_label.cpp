#include "shell/ui/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr std::size_t kKeptWidths = 4;

}  // namespace

ElidedLabel::ElidedLabel(int maxLines, QWidget* parent) : QWidget(parent), m_maxLines(std::max(1, maxLines)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    dropLayouts();
    // The text is painted, not a QLabel's: screen readers get it whole, ellipsis or not.
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setColor(QColor color) {
    if (color == m_color) return;
    m_color = std::move(color);
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void ElidedLabel::dropLayouts() const {
    m_layouts.clear();
    m_lineSpacing = -1;
    m_naturalWidth = -1;
}

ElidedLabel::Layout& ElidedLabel::layoutFor(int width) const {
    // A font set through a style sheet or a parent reaches the label without a word to it: compared here.
    if (!(m_layoutFont == font()) || m_lineSpacing < 0) {
        dropLayouts();
        m_layoutFont = font();
        m_lineSpacing = QFontMetrics(m_layoutFont).lineSpacing();
    }
    width = std::max(width, 0);
    for (auto it = m_layouts.begin(); it != m_layouts.end(); ++it) {
        if (it->width != width) continue;
        // The latest asked moves to the back, the one asked longest ago is dropped first.
        if (std::next(it) != m_layouts.end()) std::rotate(it, std::next(it), m_layouts.end());
        return m_layouts.back();
    }
    if (m_layouts.size() >= kKeptWidths) m_layouts.erase(m_layouts.begin());
    Layout& result = m_layouts.emplace_back();
    result.width = width;
    if (m_text.isEmpty() || width <= 0) return result;
    ++m_layoutsMade;
    // Line breaks of the text count as spaces: the label is a preview, not a document.
    QString flat = m_text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics metrics(m_layoutFont);
    QTextLayout layout(flat, m_layoutFont);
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
    return lines * m_lineSpacing;
}

QSize ElidedLabel::sizeHint() const {
    layoutFor(width());
    if (m_naturalWidth < 0) m_naturalWidth = std::min(QFontMetrics(m_layoutFont).horizontalAdvance(m_text), 480);
    return {m_naturalWidth, heightForWidth(std::max(m_naturalWidth, 1))};
}

QSize ElidedLabel::minimumSizeHint() const {
    layoutFor(width());
    return {0, m_lineSpacing};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    Layout& layout = layoutFor(width());
    if (layout.lines.isEmpty()) return;
    // Each line reads in its own text's direction (an English note on an Arabic page stays left to right), while
    // its place follows the page.
    const Qt::LayoutDirection textDirection = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layout.shaped.empty()) {
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(textDirection);
        for (const QString& text : std::as_const(layout.lines)) {
            auto shaped = std::make_shared<QTextLayout>(text, m_layoutFont, this);
            shaped->setTextOption(option);
            shaped->setCacheEnabled(true);
            shaped->beginLayout();
            QTextLine line = shaped->createLine();
            if (line.isValid()) line.setLineWidth(0x01000000);
            shaped->endLayout();
            layout.shaped.push_back(std::move(shaped));
        }
    }
    QPainter p(this);
    p.setFont(m_layoutFont);
    p.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Where on the width each line sits: 0 at the left, 1 at the right.
    double place = rtl ? 1.0 : 0.0;
    if (m_alignment & Qt::AlignHCenter) place = 0.5;
    else if (m_alignment & Qt::AlignTrailing) place = rtl ? 0.0 : 1.0;
    const double step = m_lineSpacing;
    double y = 0;
    for (const auto& shaped : layout.shaped) {
        if (shaped->lineCount() > 0) {
            const QTextLine line = shaped->lineAt(0);
            const double x = (width() - line.horizontalAdvance()) * place;
            // Each line centred in its step and kept inside it, as a text drawn into a box of that height.
            p.setClipRect(QRectF(0, y, width(), step));
            shaped->draw(&p, QPointF(x - line.x(), y + (step - line.height()) / 2));
        }
        y += step;
    }
}

void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        dropLayouts();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
