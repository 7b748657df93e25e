/*
 * Lays the stage columns side by side in a sideways scrolling row and runs the drag of a lead card
 * across them. Each column's list reports the start, the moves and the end of a drag; the board
 * shows the card's picture above the window, tints the column under the pointer and, on release,
 * emits the lead's id with that column's stage key. The state of a drag is the picture and the
 * grab offset, both set by startDrag, so a move counts on a start before it.
 */
#include "features/marketing/ui/pipeline_board_view.h"

#include "features/marketing/ui/lead_list_view.h"
#include "features/marketing/ui/pipeline_column.h"
#include "shell/ui/window_overlay.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

PipelineBoardView::PipelineBoardView(LeadListModel* leads, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The row takes the viewport's height, so the columns fill it. Their fixed widths keep the row
    // from shrinking below its content, which is what brings up the horizontal bar.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("PipelineBoardRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    for (const PipelineStage& stage : PipelineStage::all()) {
        auto* column = new PipelineColumn(stage, leads);
        LeadListView* view = column->view();
        connect(view, &LeadListView::leadTapped, this, &PipelineBoardView::leadTapped);
        // The lead's id is not needed here, since dragEnded brings it again for the drop.
        connect(view, &LeadListView::dragStarted, this,
                [this](const QString&, const QPixmap& picture, const QPoint& grab, const QPoint& global) {
                    startDrag(picture, grab, global);
                });
        connect(view, &LeadListView::dragMoved, this, &PipelineBoardView::moveDrag);
        connect(view, &LeadListView::dragEnded, this, &PipelineBoardView::endDrag);
        layout->addWidget(column);
        m_columns.push_back(column);
    }
    // Takes the spare width of a wide window, so the columns stay together at the start edge.
    layout->addStretch(1);
    setWidget(row);
    setStyleSheet(QStringLiteral("QScrollArea, #PipelineBoardRow { background: transparent; }"));
}

void PipelineBoardView::wheelEvent(QWheelEvent* event) {
    const QPoint turn = event->angleDelta();
    QScrollBar* sideways = horizontalScrollBar();
    // A turn that is mostly sideways, or a row that fits the window, is left to the base class.
    if (std::abs(turn.y()) <= std::abs(turn.x()) || sideways->maximum() <= sideways->minimum()) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // A notch (120) moves three steps, as a list's wheel does; turned down, towards the end edge (in either
    // direction the bar's value grows towards the end).
    const int steps = turn.y() * 3 * sideways->singleStep() / 120;
    // One notch down (y = -120) with a single step of 20 gives -120 * 3 * 20 / 120 = -60, so the
    // value grows by 60; setValue stops at the bar's ends. Multiplying before dividing keeps small
    // touchpad turns from rounding to 0.
    sideways->setValue(sideways->value() - steps);
    event->accept();
}

PipelineColumn* PipelineBoardView::column(const QString& stageKey) const {
    for (PipelineColumn* column : m_columns)
        if (stageKey == QLatin1String(column->stage().key)) return column;
    return nullptr;
}

PipelineColumn* PipelineBoardView::columnAt(const QPoint& globalPos) const {
    for (PipelineColumn* column : m_columns) {
        if (!column->isVisible()) continue;
        // Compared in global coordinates. The margins and the 16 px gaps between columns belong to
        // no column.
        const QRect area(column->mapToGlobal(QPoint(0, 0)), column->size());
        if (area.contains(globalPos)) return column;
    }
    return nullptr;
}

// The picture is a child of the overlay host, so Qt would not delete it with the board. If the
// host went first, the QPointer is null and the delete does nothing.
PipelineBoardView::~PipelineBoardView() { delete m_ghost; }

void PipelineBoardView::startDrag(const QPixmap& picture, const QPoint& grabOffset, const QPoint& globalPos) {
    // Clears the picture of an earlier drag that got no end, so that two never show at once.
    delete m_ghost;
    // Over the window's content, where every overlay goes (a layer on window() may sit beneath it).
    QWidget* host = WindowOverlay::hostOf(this);
    m_ghost = new QLabel(host);
    m_ghost->setObjectName(QStringLiteral("DraggedLeadCard"));
    m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ghost->setPixmap(picture);
    // Sized in logical pixels: a picture 680 px wide at a device ratio of 2 makes a label 340
    // wide.
    m_ghost->resize(picture.deviceIndependentSize().toSize());
    auto* fade = new QGraphicsOpacityEffect(m_ghost);
    fade->setOpacity(0.8);
    m_ghost->setGraphicsEffect(fade);
    m_grab = grabOffset;
    m_ghost->show();
    m_ghost->raise();
    moveDrag(globalPos);
}

void PipelineBoardView::moveDrag(const QPoint& globalPos) {
    // With the pointer at (500, 300) in the host and a grab offset of (40, 20), the picture goes
    // to (460, 280), so the card stays under the point where it was taken.
    if (m_ghost) m_ghost->move(m_ghost->parentWidget()->mapFromGlobal(globalPos) - m_grab);
    PipelineColumn* over = columnAt(globalPos);
    // Every column is told, so the one just left loses its tint; with no column under the pointer,
    // all lose it.
    for (PipelineColumn* column : m_columns) column->setDropHighlight(column == over);
}

void PipelineBoardView::endDrag(const QString& leadId, const QPoint& globalPos) {
    delete m_ghost;
    PipelineColumn* target = columnAt(globalPos);
    for (PipelineColumn* column : m_columns) column->setDropHighlight(false);
    // A release outside the columns, or one without a lead id, ends the drag with no signal.
    if (target && !leadId.isEmpty()) emit leadDropped(leadId, QString::fromLatin1(target->stage().key));
}

void PipelineBoardView::retranslate() {
    for (PipelineColumn* column : m_columns) column->retranslate();
}
