/*
 * Draws a chip whose whole look follows one number, m_amount, from 0 for unselected to 1 for
 * selected. setSelectedLook() sets the target and lets the animation run there; each step passes
 * through apply(), which stores the amount, tints the glow and asks for a repaint.
 */
#include "shell/home/language_chip.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/soft_shadow.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

const QColor kPrimary(0x00, 0x88, 0xFE);

// Blends each channel linearly, alpha included: red 0.2 towards 1.0 at t 0.5 gives 0.6.
QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

}  // namespace

LanguageChip::LanguageChip(const QString& text, bool spacedLetters, QWidget* parent)
    : QPushButton(text, parent), m_spaced(spacedLetters), m_change(new QVariantAnimation(this)),
      m_glow(SoftShadow::under(this, {8, 10, {0, 2}, QColor(Qt::transparent)})) {
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setFocusPolicy(Qt::TabFocus);
    setProperty("selected", false);
    m_change->setDuration(kChangeMs);
    m_change->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { apply(v.toDouble()); });
    apply(0.0);
}

void LanguageChip::setSelectedLook(bool selected) {
    setProperty("selected", selected);
    if (selected == m_selected) return;
    m_selected = selected;
    m_change->stop();
    // Starts from the amount reached so far, so a change turned back at 0.6 runs from 0.6 to 0
    // without a jump.
    m_change->setStartValue(m_amount);
    m_change->setEndValue(selected ? 1.0 : 0.0);
    // Hidden, there is nothing to watch: the chip takes its look at once.
    if (!isVisible()) {
        apply(selected ? 1.0 : 0.0);
        return;
    }
    m_change->start();
}

void LanguageChip::apply(double amount) {
    m_amount = amount;
    QColor glow = kPrimary;
    // The glow peaks at an alpha of 0.4; halfway through it is 0.2.
    glow.setAlphaF(0.4 * amount);
    m_glow->setColor(glow);
    update();
}

QSize LanguageChip::sizeHint() const {
    // Measured in the heavier weight, so the chip keeps its size through the change.
    QFont font = appFont(12, 900);
    // The same spacing as in paintEvent(); without it the spaced text would be measured too
    // narrow.
    if (m_spaced) font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QFontMetrics metrics(font);
    // The text is drawn centred, so the extra leaves 14 px on each side and 5 px above and below.
    return {metrics.horizontalAdvance(text()) + 28, metrics.height() + 10};
}

void LanguageChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = kPrimary;
    fill.setAlphaF(m_amount);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    // The weight steps at the middle of the change; the colours blend through it.
    QFont font = appFont(12, m_amount >= 0.5 ? 900 : 700);
    if (m_spaced) font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(font);
    p.setPen(mix(appTheme().colors.onSurfaceVariant, Qt::white, m_amount));
    p.drawText(rect(), Qt::AlignCenter, text());
}
