/*
 * Builds a pill from two labels set side by side and paints its rounded background by hand. The
 * colour given at construction drives the text, the fill and the border.
 */
#include "features/supervision/ui/outreach_kpi_chip.h"

#include "core/theme/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

OutreachKpiChip::OutreachKpiChip(QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setSpacing(6);
    m_label = new QLabel(this);
    m_label->setFont(appFont(12, 600));
    m_value = new QLabel(this);
    m_value->setFont(appFont(14, 900));
    for (QLabel* label : {m_label, m_value}) {
        QPalette palette = label->palette();
        // darker(115) divides the brightness by 1.15, so the text stands out from the 12 % tint of
        // the same colour.
        palette.setColor(QPalette::WindowText, color.darker(115));
        label->setPalette(palette);
        layout->addWidget(label);
    }
}

void OutreachKpiChip::setLabel(const QString& label) { m_label->setText(label); }
void OutreachKpiChip::setValue(const QString& value) { m_value->setText(value); }
QString OutreachKpiChip::text() const { return m_label->text() + QLatin1Char(' ') + m_value->text(); }

void OutreachKpiChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlphaF(0.12);
    QColor border = m_color;
    border.setAlphaF(0.45);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1 px border inside the widget. A chip 30 px high gives a body
    // of 29 and a corner radius of 14.5, hence fully round ends.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
}
