/*
 * Stacks a value label over a caption label and paints the rounded tile behind them itself. The
 * accent given at construction colours both the value and the border.
 */
#include "features/supervision/ui/ambassador_stat_tile.h"

#include "core/theme/text_styles.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

AmbassadorStatTile::AmbassadorStatTile(QColor accent, QWidget* parent) : QWidget(parent), m_accent(accent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(2);
    // This stretch and the one after the labels share the spare height equally, which keeps the
    // pair vertically centred.
    column->addStretch(1);
    m_value = new QLabel(this);
    m_value->setFont(appFont(26, 900));
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
    m_label = new QLabel(this);
    m_label->setFont(appFont(12, 700));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: #424242;"));
    column->addWidget(m_value);
    column->addWidget(m_label);
    column->addStretch(1);
    setMinimumHeight(96);
}

void AmbassadorStatTile::setLabel(const QString& label) { m_label->setText(label); }
void AmbassadorStatTile::setValue(const QString& value) { m_value->setText(value); }
QString AmbassadorStatTile::label() const { return m_label->text(); }
QString AmbassadorStatTile::value() const { return m_value->text(); }

// A width of 180 gives a height of 120. Below 144 the minimum of 96 takes over: 120 would give 80
// and is raised to 96.
int AmbassadorStatTile::heightForWidth(int width) const { return std::max(minimumHeight(), qRound(width / 1.5)); }

void AmbassadorStatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = m_accent;
    border.setAlphaF(0.3);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel outline wholly inside the widget, where its outer
    // half would otherwise be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
