/*
 * Shows or hides a body widget below a clickable header, on a rounded surface. Header clicks and
 * outside callers both go through setExpanded(), which keeps the body, the chevron and the stored
 * state in step and signals only real changes.
 */
#include "shell/ui/expansion_tile.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QVBoxLayout>

ExpansionTile::ExpansionTile(QWidget* body, QWidget* parent)
    : QWidget(parent), m_header(new QWidget(this)), m_title(new QLabel(m_header)), m_subtitle(new QLabel(m_header)),
      m_chevron(new QLabel(m_header)), m_body(body) {
    setObjectName(QStringLiteral("ExpansionTile"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(16, 4, 16, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    setTextStyle(m_title, TextStyle::titleSmall);
    setTextStyle(m_subtitle, TextStyle::bodySmall);
    QPalette pal = m_subtitle->palette();
    pal.setColor(QPalette::WindowText, appTheme().colors.onSurfaceVariant);
    m_subtitle->setPalette(pal);
    m_subtitle->hide();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    header->addWidget(m_chevron);
    m_header->setMinimumHeight(48);
    m_header->setCursor(Qt::PointingHandCursor);
    outer->addWidget(m_header);
    outer->addWidget(m_body);
    // The tile becomes the parent of the body and so deletes it along with itself.
    m_body->setParent(this);
    m_body->hide();
    // Runs the full update once so that the chevron has its picture before the first toggle.
    setExpanded(false);
}

void ExpansionTile::setTitle(const QString& title) { m_title->setText(title); }

void ExpansionTile::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so a tile without a subtitle shows its title
    // alone.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void ExpansionTile::setExpanded(bool expanded) {
    // Compared before the state is overwritten. The rest runs even without a change, so a repeated
    // call redraws the chevron in the current theme colours but emits nothing.
    const bool changed = expanded != m_expanded;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    const ColorScheme& c = appTheme().colors;
    QPixmap chevron = kitPixmap(KitIcon::chevronDown, expanded ? c.primary : c.onSurfaceVariant, 20);
    if (expanded) {
        const qreal dpr = chevron.devicePixelRatio();
        chevron = chevron.transformed(QTransform().rotate(180));
        // Restores the ratio read before the turn: a picture 40 pixels wide at ratio 2 must still
        // show 20 wide, or the chevron would change size on opening.
        chevron.setDevicePixelRatio(dpr);
    }
    m_chevron->setPixmap(chevron);
    if (changed) emit expandedChanged(expanded);
}

void ExpansionTile::mouseReleaseEvent(QMouseEvent* event) {
    // Events the header leaves unhandled arrive here in the tile's coordinates, the same ones
    // geometry() uses. A release over the body does not toggle the tile.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        setExpanded(!m_expanded);
    }
    QWidget::mouseReleaseEvent(event);
}

void ExpansionTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(appTheme().colors.surface);
    p.drawRoundedRect(rect(), 8, 8);
}
