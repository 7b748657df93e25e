/*
 * Shows an option card that the user picks by mouse or keyboard and eases its look between plain
 * and chosen. setSelected() runs the fade from the present m_emphasis to 0 or 1; each step stores
 * the new value and repaints, and paintEvent() derives the tint, frame, shadow and icon colour
 * from that one number. A click or key press just emits clicked with the card's key. The card does
 * not select itself, so its owner must answer by calling setSelected().
 */
#include "features/distribution/ui/onboarding_choice_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// Blends each channel, alpha included, in a straight line: t 0 gives from, t 1 gives to, and red
// 0.2 to 0.6 at t 0.5 gives 0.4. t is not clamped here, so callers must keep it within 0 to 1.
QColor onboardingChoiceMix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

}  // namespace

OnboardingChoiceCard::OnboardingChoiceCard(QString key, QString icon, QColor accent, QWidget* parent)
    : QWidget(parent), m_key(std::move(key)), m_icon(std::move(icon)), m_accent(accent), m_fade(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("OnboardingChoiceCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The key stands in as the accessible name until setTexts() supplies the title.
    setAccessibleName(m_key);
    m_fade->setDuration(200);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_emphasis = v.toDouble();
        update();
    });
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OnboardingChoiceCard::setTexts(const QString& title, const QString& subtitle) {
    m_title = title;
    m_subtitle = subtitle;
    setAccessibleName(title);
    // Both size hints depend on whether there is a subtitle (100 or 120 px high), so the layout
    // has to ask again.
    updateGeometry();
    update();
}

void OnboardingChoiceCard::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    // The running fade is stopped and restarted from the value now on screen, so a change halfway
    // does not jump: a card deselected at 0.6 fades from 0.6 to 0.
    m_fade->stop();
    m_fade->setStartValue(m_emphasis);
    m_fade->setEndValue(selected ? 1.0 : 0.0);
    // A card that nobody sees yet starts at its end state.
    if (isVisible()) m_fade->start();
    else m_emphasis = selected ? 1.0 : 0.0;
    update();
}

void OnboardingChoiceCard::setAspectRatio(double widthOverHeight) {
    m_ratio = widthOverHeight;
    updateGeometry();
}

QSize OnboardingChoiceCard::sizeHint() const { return {160, m_subtitle.isEmpty() ? 100 : 120}; }

QSize OnboardingChoiceCard::minimumSizeHint() const { return {96, m_subtitle.isEmpty() ? 84 : 100}; }

// With a ratio of 1.6, a width of 320 gives 200. With a ratio of 4 it would give 80, which is
// raised to the minimum of 84, or 100 with a subtitle. Without a ratio the size hint's height is
// used.
int OnboardingChoiceCard::heightForWidth(int width) const {
    const int byRatio = m_ratio > 0 ? int(width / m_ratio) : sizeHint().height();
    return std::max(byRatio, minimumSizeHint().height());
}

void OnboardingChoiceCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = appTheme().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_emphasis;
    // The wider margin at the bottom leaves room for the shadow, which reaches 4 px below the
    // card.
    QRectF card = QRectF(rect()).adjusted(4, 4, -4, -6);
    if (t > 0) {
        // The soft shadow of the chosen card.
        QColor shadow = m_accent;
        shadow.setAlphaF(0.18 * t);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(card.translated(0, 3).adjusted(-1, 0, 1, 1), 14, 14);
    }
    const double border = 1.0 + t;
    p.setBrush(onboardingChoiceMix(c.surfaceContainerLowest, m_accent, 0.10 * t));
    p.setPen(QPen(onboardingChoiceMix(c.outlineVariant, m_accent, t), border));
    // A pen paints half its width on either side of the path, so the path moves in by half the
    // border. The outer edge then stays put while the frame grows from 1 to 2 px.
    p.drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2), 14, 14);
    if (hasFocus()) {
        p.setPen(QPen(c.primary, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(3, 3, -3, -3), 11, 11);
    }

    const QColor iconColor = onboardingChoiceMix(c.onSurfaceVariant, m_accent, t);
    const int iconSize = 30;
    QFont titleFont = appFont(14, 700);
    QFont subFont = appFont(11, 400);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subHeight = m_subtitle.isEmpty() ? 0 : QFontMetrics(subFont).height() + 2;
    const double total = iconSize + 8 + titleHeight + subHeight;
    // Icon, gap and text lines are centred as one block, so a card without a subtitle has no empty
    // line under its title.
    double y = card.center().y() - total / 2;
    paintDistributionIcon(p, QRectF(card.center().x() - iconSize / 2.0, y, iconSize, iconSize), m_icon, iconColor);
    y += iconSize + 8;
    const QRectF textBox(card.left() + 8, y, card.width() - 16, titleHeight);
    p.setFont(titleFont);
    p.setPen(onboardingChoiceMix(c.onSurface, m_accent, t));
    p.drawText(textBox, Qt::AlignCenter, QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, int(textBox.width())));
    if (!m_subtitle.isEmpty()) {
        const QRectF subBox(textBox.left(), textBox.bottom() + 2, textBox.width(), subHeight);
        p.setFont(subFont);
        p.setPen(c.onSurfaceVariant);
        p.drawText(subBox, Qt::AlignCenter, QFontMetrics(subFont).elidedText(m_subtitle, Qt::ElideRight, int(subBox.width())));
    }
}

void OnboardingChoiceCard::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the card cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(m_key);
    QWidget::mouseReleaseEvent(event);
}

void OnboardingChoiceCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked(m_key);
        // Returning without the base call keeps the key event accepted, so the parent does not
        // handle the same press as well.
        return;
    }
    QWidget::keyPressEvent(event);
}
