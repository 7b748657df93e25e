/*
 * Sets up the chip, the badge and the divider. The badge's count and dot setters share one rule,
 * that it shows only with a dot or a count above zero, and both ask for a new layout because the
 * size follows the text.
 */
#include "shell/ui/chip.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/literal_text.h"

#include <QPainter>

Chip::Chip(const QString& text, bool checkable, QWidget* parent) : QPushButton(literalMnemonic(text), parent) {
    setCheckable(checkable);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

Badge::Badge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Badge"));
    setFont(appFont(11, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void Badge::setCount(int count) {
    // Negative counts become 0, which hides the badge unless the dot is on. The count is kept
    // while the dot shows and returns when it is turned off.
    m_count = std::max(0, count);
    setVisible(m_dot || m_count > 0);
    updateGeometry();
    update();
}

void Badge::setDot(bool dot) {
    m_dot = dot;
    setVisible(m_dot || m_count > 0);
    updateGeometry();
    update();
}

QString Badge::text() const {
    if (m_dot) return {};
    return m_count > 99 ? QStringLiteral("99+") : QString::number(m_count);
}

QSize Badge::sizeHint() const {
    if (m_dot) return {8, 8};
    // Leaves 6 px on either side of the text; the minimum of 18 makes a narrow "5" a full circle.
    const int w = fontMetrics().horizontalAdvance(text()) + 12;
    return {std::max(18, w), 18};
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = appTheme().colors;
    p.setPen(Qt::NoPen);
    p.setBrush(c.error);
    const QRectF r = rect();
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    if (m_dot) return;
    p.setPen(c.onError);
    // "99+" keeps its order in Arabic too.
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(r, Qt::AlignCenter, text());
}

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    // Nothing is painted here, so the line's colour comes from a style sheet background, which a
    // QWidget subclass draws only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}
