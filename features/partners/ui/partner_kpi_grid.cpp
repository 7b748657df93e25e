/*
 * Makes the KPI tiles and the grid that holds them. buildPartnerKpiCard wraps one figure in a
 * styled frame inside a HoverCard, and buildPartnerKpiGrid takes finished tiles and adds them in
 * list order. Both return a widget without a parent, which the caller has to place in a layout.
 */
#include "features/partners/ui/partner_kpi_grid.h"

#include "core/theme/text_styles.h"
#include "features/partners/ui/partner_icons.h"
#include "features/partners/ui/partner_look.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/style_color.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* buildPartnerKpiGrid(const QList<QWidget*>& tiles) {
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("PartnerKpiGrid"));
    // At a width of 936 px the three gaps of 12 leave 900 for four columns, so a tile is 225 wide
    // and 150 high.
    auto* grid = new ResponsiveGrid(host, {.breakpoint = partner_kpi::kBreakpoint,
                                           .wideColumns = 4,
                                           .wideRatio = 1.5,
                                           .narrowColumns = 2,
                                           .narrowRatio = 1.2,
                                           .spacing = 12});
    grid->setContentsMargins(0, 0, 0, 0);
    for (QWidget* tile : tiles) grid->addWidget(tile);
    return host;
}

QWidget* buildPartnerKpiCard(const QString& label, const QString& value, const QColor& color, const QString& icon,
                             PartnerKpiLabel labelForm) {
    auto* body = new QFrame;
    body->setObjectName(QStringLiteral("PartnerKpiBody"));
    QColor edge = color;
    // A quarter of full opacity for the border, set on a copy because the icon and the value below
    // use the unchanged colour.
    edge.setAlphaF(0.25);
    // The rule names the frame by its object name. QLabel derives from QFrame, so a plain QFrame
    // rule would draw the border around the labels inside too.
    body->setStyleSheet(QStringLiteral("QFrame#PartnerKpiBody { background: white; border: 1px solid %1; "
                                       "border-radius: 16px; }")
                            .arg(styleSheetRgba(edge)));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* iconLabel = new QLabel;
    iconLabel->setPixmap(partnerPixmap(icon, 26, color));
    top->addWidget(iconLabel, 0, Qt::AlignTop);
    top->addStretch(1);
    auto* valueLabel = new QLabel(value);
    valueLabel->setObjectName(QStringLiteral("PartnerKpiValue"));
    valueLabel->setFont(appFont(26, 900));
    valueLabel->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(color.name()));
    top->addWidget(valueLabel, 0, Qt::AlignTop);
    layout->addLayout(top);
    // Takes up the spare height, which keeps the label at the bottom of the tile.
    layout->addStretch(1);
    auto* name = new ElidedLabel(labelForm.oneLine ? 1 : 3);
    name->setObjectName(QStringLiteral("PartnerKpiLabel"));
    name->setFont(appFont(13, 700));
    name->setColor(partner_look::ink());
    name->setText(label);
    layout->addWidget(name);
    // The empty second argument is the tap callback, so a tile does nothing when tapped.
    return new HoverCard(body, {}, {.color = QColor(Qt::white)});
}
