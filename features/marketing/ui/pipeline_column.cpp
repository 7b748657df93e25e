/*
 * Shows the leads of one stage by laying a stage filter over the lead model it is given and a list
 * of draggable cards over the filter. The number in the header is the filter's row count,
 * refreshed whenever the filter's rows change. Background, coloured edge and drop tint are painted
 * by the column itself, and setDropHighlight only switches the tint.
 */
#include "features/marketing/ui/pipeline_column.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_card_delegate.h"
#include "features/marketing/ui/lead_list_view.h"
#include "features/marketing/ui/lead_stage_filter.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The column keeps a reference to the stage, not a copy, so the stage must outlive it, as the
// static entries of PipelineStage::all() do.
PipelineColumn::PipelineColumn(const PipelineStage& stage, LeadListModel* leads, QWidget* parent)
    : QWidget(parent), m_stage(stage) {
    setFixedWidth(kWidth);
    m_filter = new LeadStageFilter(QString::fromLatin1(stage.key), leads, this);

    auto* layout = new QVBoxLayout(this);
    // The top margin of 4 leaves room for the coloured edge that paintEvent draws.
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 8);
    m_title = new QLabel;
    m_title->setFont(appFont(15, 700));
    m_count = new QLabel;
    m_count->setAlignment(Qt::AlignCenter);
    // With the radius of 14, a short number sits in a circle; a longer one widens it to a pill.
    m_count->setMinimumSize(28, 28);
    m_count->setFont(appFont(12, 700));
    QColor fill = stage.color;
    fill.setAlphaF(0.2f);
    m_count->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 14px; padding: 0 6px; }")
                               .arg(styleSheetRgba(fill), stage.color.name()));
    header->addWidget(m_title, 1);
    header->addWidget(m_count);
    layout->addLayout(header);

    m_view = new LeadListView(new LeadCardDelegate(true));
    m_view->setModel(m_filter);
    m_view->setDragging(true);
    layout->addWidget(m_view, 1);

    // These four signals cover the ways the row count can change; an edit that leaves the rows in
    // place does not matter to it.
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &PipelineColumn::updateCount);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &PipelineColumn::updateCount);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &PipelineColumn::updateCount);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &PipelineColumn::updateCount);
    // Leads already in the model raise no signal, so the first count is taken here.
    updateCount();
    retranslate();
}

int PipelineColumn::leadCount() const { return m_filter->rowCount(); }

QString PipelineColumn::countText() const { return m_count->text(); }

void PipelineColumn::updateCount() { m_count->setText(QString::number(leadCount())); }

void PipelineColumn::retranslate() {
    // One line with an ellipsis when the column is too narrow for the label.
    const QString label = m_stage.label();
    m_title->setToolTip(label);
    // 340 - 80 leaves 260 px: the side margins take 32, the smallest count 28, and 20 remain for
    // spacing and a wider count. The tooltip keeps the full label.
    m_title->setText(m_title->fontMetrics().elidedText(label, Qt::ElideRight, kWidth - 80));
}

void PipelineColumn::setDropHighlight(bool on) {
    // A drag calls this for every column on each pointer move; only a real change repaints.
    if (m_highlight == on) return;
    m_highlight = on;
    update();
}

void PipelineColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, 16, 16);
    p.fillPath(shape, appTheme().colors.surfaceContainerLow);
    if (m_highlight) {
        QColor tint = m_stage.color;
        tint.setAlphaF(0.1f);
        p.fillPath(shape, tint);
    }
    // The clip cuts the ends of the 4 px edge to the rounded corners.
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, width(), 4), m_stage.color);
}
