/*
 * Shows an achievement as an icon over a caption inside a rounded frame. The look hangs on
 * m_unlocked and is split in two: refreshLook colours the icon and the caption, and paintEvent
 * draws the frame behind them. Whatever changes m_unlocked has to run refreshLook, which also
 * requests the repaint, or the two parts disagree.
 */
#include "features/marketing/ui/achievement_badge_tile.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/icons.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor kLockedGrey(0x80, 0x86, 0x90);
// Fire and handshake are not in the shell's set; they are drawn in the same stroke style.
const char* const kFire =
    R"(<path d="M12 21c-3.9 0-7-2.9-7-6.6 0-2.6 1.5-4.6 3.2-6.3.3 1.7 1.2 2.9 2.3 3.4C10 8 11.5 5 14 3c.2 2.8 1.6 4.6 3 6.2 1.2 1.4 2 3 2 5.2 0 3.7-3.1 6.6-7 6.6z"/><path d="M12 21c-1.7 0-3-1.3-3-3 0-1.5 1-2.5 2-3.5.2 1 .8 1.6 1.5 1.8.2-1.3.9-2.4 1.8-3.1.3 1.2.7 2 1.2 2.8.3.6.5 1.2.5 2 0 1.7-1.3 3-3 3z"/>)";
const char* const kHandshake =
    R"(<path d="M2 11l4-4 4 2 3-2 4 1 5 4"/><path d="M6 7v8l5 4c.8.6 1.8.6 2.4-.1l4.6-5.4"/><path d="M10 13l2.5 2.5M12.5 11.5l2.5 2.5"/><path d="M18 14l4-3"/>)";

// The two names drawn here are caught first; every other name is looked up in the shell's icons.
QPixmap badgeIcon(const QString& name, const QColor& color) {
    if (name == QLatin1String("fire")) return strokeIconPixmap(kFire, color, 48, 2.0);
    if (name == QLatin1String("handshake")) return strokeIconPixmap(kHandshake, color, 48, 2.0);
    return shellIconPixmap(name, 48, color);
}
}  // namespace

AchievementBadgeTile::AchievementBadgeTile(QString iconName, QString label, bool unlocked, QColor color,
                                           QWidget* parent)
    : QWidget(parent), m_iconName(std::move(iconName)), m_unlocked(unlocked), m_color(std::move(color)) {
    setObjectName(QStringLiteral("AchievementBadgeTile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 20, 12, 18);
    layout->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);
    m_label = new QLabel(label, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(appFont(14, 700));
    layout->addWidget(m_label);
    // Has to come after both labels exist, since it writes to them.
    refreshLook();
}

void AchievementBadgeTile::setUnlocked(bool unlocked) {
    // An unchanged state returns early, which saves drawing the icon again.
    if (unlocked == m_unlocked) return;
    m_unlocked = unlocked;
    refreshLook();
}

void AchievementBadgeTile::setLabel(const QString& label) { m_label->setText(label); }
QString AchievementBadgeTile::label() const { return m_label->text(); }

void AchievementBadgeTile::refreshLook() {
    const QColor tint = m_unlocked ? m_color : kLockedGrey;
    QPixmap icon = badgeIcon(m_iconName, tint);
    m_icon->setPixmap(icon);
    // Only the icon and the frame take the badge's own colour; the caption of an unlocked badge is
    // white.
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(m_unlocked ? QStringLiteral("white") : kLockedGrey.name()));
    // The frame is painted by this widget and not by the labels, so it needs its own repaint to
    // follow m_unlocked.
    update();
}

void AchievementBadgeTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts a 1 px pen wholly inside the widget: at 160 px width the edge runs
    // from 0.5 to 159.5, and the line covers the outermost pixels instead of being cut in half.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_unlocked) {
        p.setBrush(withOpacity(m_color, 0.10));
        p.setPen(QPen(withOpacity(m_color, 0.50), 1.5));
    } else {
        // Faint white, about 5% for the fill (13 of 255) and 10% for the border (26 of 255).
        p.setBrush(QColor(255, 255, 255, 13));
        p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    }
    p.drawRoundedRect(body, 20, 20);
}
