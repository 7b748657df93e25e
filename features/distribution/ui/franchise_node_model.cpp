/*
 * Serves a shared, read-only agent tree to Qt views without copying it: each index carries the
 * address of its record. setRoot walks the tree once and notes each record's parent, row and depth
 * in a hash, which parent() and the depth role then read. Those addresses hold only while m_root
 * keeps the tree alive, so root and hash are replaced together inside one model reset.
 */
#include "features/distribution/ui/franchise_node_model.h"

FranchiseNodeModel::FranchiseNodeModel(QObject* parent) : QAbstractItemModel(parent) {}

void FranchiseNodeModel::setRoot(std::shared_ptr<const FranchiseAgentNode> root) {
    beginResetModel();
    m_root = std::move(root);
    m_places.clear();
    if (m_root) index(*m_root, nullptr, 0, 0);
    endResetModel();
}

// Recurses depth first from the root at row 0, depth 0. The keys are addresses of elements inside
// the children containers, so those containers must not change while the model holds the tree.
void FranchiseNodeModel::index(const FranchiseAgentNode& node, const FranchiseAgentNode* parent, int row, int depth) {
    m_places.insert(&node, Place{parent, row, depth});
    for (int i = 0; i < static_cast<int>(node.children.size()); ++i) index(node.children[i], &node, i, depth + 1);
}

const FranchiseAgentNode* FranchiseNodeModel::nodeAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<const FranchiseAgentNode*>(index.internalPointer()) : nullptr;
}

QModelIndex FranchiseNodeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || !m_root) return {};
    // An invalid parent stands for the invisible top level, which has the root as its single row.
    if (!parent.isValid()) return row == 0 ? createIndex(0, 0, const_cast<FranchiseAgentNode*>(m_root.get())) : QModelIndex();
    const FranchiseAgentNode* node = nodeAt(parent);
    if (row >= static_cast<int>(node->children.size())) return {};
    return createIndex(row, 0, const_cast<FranchiseAgentNode*>(&node->children[row]));
}

QModelIndex FranchiseNodeModel::parent(const QModelIndex& child) const {
    const FranchiseAgentNode* node = nodeAt(child);
    if (!node) return {};
    const Place place = m_places.value(node);
    if (!place.parent) return {};
    // The returned index needs the parent's own row among its siblings, hence a second lookup. For
    // a child of the root's third child that row is 2, whatever the child's row is.
    const Place parentPlace = m_places.value(place.parent);
    return createIndex(parentPlace.row, 0, const_cast<FranchiseAgentNode*>(place.parent));
}

int FranchiseNodeModel::rowCount(const QModelIndex& parent) const {
    if (!m_root) return 0;
    if (!parent.isValid()) return 1;
    return static_cast<int>(nodeAt(parent)->children.size());
}

int FranchiseNodeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FranchiseNodeModel::data(const QModelIndex& index, int role) const {
    const FranchiseAgentNode* node = nodeAt(index);
    if (!node) return {};
    switch (role) {
        case Qt::DisplayRole: return node->name;
        case NodeRole: return QVariant::fromValue(reinterpret_cast<quintptr>(node));
        case DepthRole: return m_places.value(node).depth;
        case IdRole: return node->id;
        default: return {};
    }
}
