/*
 * Connects the tree view to the card drawing: it gathers an agent's look from the model and the
 * probe, and turns clicks into signals. Painting and hit testing pass the same row rect and
 * direction to the card, so clicks land where the parts were drawn.
 */
#include "features/distribution/ui/franchise_node_delegate.h"

#include "features/distribution/ui/franchise_node_card.h"
#include "features/distribution/ui/franchise_node_model.h"

#include <QMouseEvent>
#include <QPainter>

FranchiseNodeDelegate::FranchiseNodeDelegate(Probe probe, QObject* parent)
    : QStyledItemDelegate(parent), m_probe(std::move(probe)) {}

void FranchiseNodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto pointer = index.data(FranchiseNodeModel::NodeRole).value<quintptr>();
    const auto* node = reinterpret_cast<const FranchiseAgentNode*>(pointer);
    if (!node) return;
    FranchiseNodeCard::Look look;
    look.depth = index.data(FranchiseNodeModel::DepthRole).toInt();
    look.expanded = m_probe.isExpanded(index);
    look.isRoot = m_probe.isRoot(index);
    look.busy = m_probe.isBusy(index);
    look.rtl = option.direction == Qt::RightToLeft;
    look.hovered = option.state & QStyle::State_MouseOver;
    FranchiseNodeCard::paint(*painter, option.rect, *node, look);
}

QSize FranchiseNodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // 118 for the card plus 12 for the gap, so 130 a row; geometry() takes the gap off again.
    return QSize(option.rect.width(), FranchiseNodeCard::kHeight + FranchiseNodeCard::kGap);
}

bool FranchiseNodeDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const auto* node = reinterpret_cast<const FranchiseAgentNode*>(index.data(FranchiseNodeModel::NodeRole).value<quintptr>());
    if (!node) return false;
    const auto g = FranchiseNodeCard::geometry(option.rect, *node, option.direction == Qt::RightToLeft);
    const QPoint pos = mouse->position().toPoint();
    // The margin makes the 28 pixel toggle a 36 pixel target. A leaf's null rect is ruled out
    // first, since growing it would catch clicks near the origin.
    if (!g.toggle.isNull() && g.toggle.adjusted(-4, -4, 4, 4).contains(pos)) {
        emit toggleClicked(index);
        return true;
    }
    if (g.menu.adjusted(-4, -4, 4, 4).contains(pos)) {
        // While the agent is busy the click is still consumed, but no menu opens.
        if (!m_probe.isBusy(index)) emit menuClicked(index, mouse->globalPosition().toPoint());
        return true;
    }
    return false;
}
