/*
 * Draws the two kinds of matrix tile by hand: a figure tile that only displays, and a sector tile
 * that works as a button. Both take their texts through setTexts(), which stores them and asks for
 * a repaint, and both share one frame and one way of shrinking a value to the width. Colours and
 * fonts are read from the theme at each paint, so they are not cached in the tiles.
 */
#include "features/distribution/ui/matrix_tiles.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

void matrixTileFrame(QPainter& p, const QRectF& box, const QColor& color) {
    const ColorScheme& c = appTheme().colors;
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = color;
    border.setAlphaF(0.35);
    p.setPen(QPen(border, 1));
    p.setBrush(c.surfaceContainerLowest);
    // The half pixel inset centres the 1 pixel pen inside the widget's edge, so the border is
    // neither cut off nor smeared over two pixels.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// The largest font up to the given size in which the text fits one line of the width.
QFont matrixFittedFont(const QString& text, int pixelSize, int width) {
    QFont font = appFont(pixelSize, 800);
    // Each pass measures the current size and steps down by one while the text is too wide. At 10
    // it sets 9 and stops without measuring again, so a very long text can still exceed the width.
    for (int size = pixelSize; size > 9 && QFontMetrics(font).horizontalAdvance(text) > width; --size)
        font = appFont(size - 1, 800);
    return font;
}

}  // namespace

MatrixKpiTile::MatrixKpiTile(QString icon, QColor color, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(color) {
    setObjectName(QStringLiteral("MatrixKpiTile"));
}

void MatrixKpiTile::setTexts(const QString& value, const QString& label) {
    m_value = value;
    m_label = label;
    // The texts are painted, not held in child labels, so assistive tools learn them only through
    // this name.
    setAccessibleName(label + QStringLiteral(": ") + value);
    update();
}

void MatrixKpiTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = rect();
    matrixTileFrame(p, box, m_color);
    const int pad = 14;
    // The icon is mirrored by hand: in a tile 200 wide it starts at 14 from left to right, and at
    // 200 - 14 - 26 = 160 from right to left.
    paintDistributionIcon(p, QRectF(layoutDirection() == Qt::RightToLeft ? box.right() - pad - 26 : pad, pad, 26, 26), m_icon, m_color);
    const int width = int(box.width()) - 2 * pad;
    const QFont valueFont = matrixFittedFont(m_value, 22, width);
    // AlignAbsolute stops Qt from swapping left and right itself in a right-to-left layout, which
    // would undo the choice made here.
    const Qt::Alignment start = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    p.setFont(valueFont);
    p.setPen(m_color);
    // Value and label hang from the bottom edge. In a tile 150 high the label spans 116 to 136 and
    // the value ends at 114, whatever font size was fitted.
    const QRectF valueBox(pad, box.bottom() - pad - 22 - QFontMetrics(valueFont).height(), width, QFontMetrics(valueFont).height());
    p.drawText(valueBox, int(start | Qt::AlignVCenter), ltr(m_value));
    const QFont labelFont = appFont(12, 600);
    p.setFont(labelFont);
    p.setPen(appTheme().colors.onSurfaceVariant);
    p.drawText(QRectF(pad, box.bottom() - pad - 20, width, 20), int(start | Qt::AlignVCenter),
               QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, width));
}

SectorTile::SectorTile(QString sectorKey, QString icon, QColor color, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_key(std::move(sectorKey)), m_icon(std::move(icon)), m_color(color) {
    setObjectName(QStringLiteral("SectorTile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The contents end at 102, where the label box closes, so 116 leaves 14 below, the same as
    // above the icon.
    setMinimumHeight(116);
    if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void SectorTile::setTexts(const QString& value, const QString& label) {
    m_value = value;
    m_label = label;
    setAccessibleName(label + QStringLiteral(": ") + value);
    update();
}

void SectorTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = rect();
    matrixTileFrame(p, box, m_color);
    // Keyboard focus gets the same tint as the pointer, so the tile in use is visible without a
    // mouse.
    if (underMouse() || hasFocus()) {
        QColor lift = m_color;
        lift.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(lift);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 14, 14);
    }
    paintDistributionIcon(p, QRectF(box.center().x() - 14, 14, 28, 28), m_icon, m_color);
    const int width = int(box.width()) - 16;
    p.setFont(matrixFittedFont(m_value, 20, width));
    p.setPen(appTheme().colors.onSurface);
    p.drawText(QRectF(8, 46, width, 30), Qt::AlignCenter, m_value);
    const QFont labelFont = appFont(12, 600);
    p.setFont(labelFont);
    p.setPen(appTheme().colors.onSurfaceVariant);
    p.drawText(QRectF(8, 78, width, 24), Qt::AlignCenter, QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, width));
}

// paintEvent() reads the hover state, so entering and leaving each have to request a repaint for
// the tint to follow the pointer.
void SectorTile::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void SectorTile::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}
