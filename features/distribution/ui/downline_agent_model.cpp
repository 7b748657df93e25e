/*
 * Flattens an agent tree into list rows and answers for each row with its agent's pointer, name,
 * id or root flag.
 */
#include "features/distribution/ui/downline_agent_model.h"

#include "features/distribution/ui/matrix_rules.h"

DownlineAgentModel::DownlineAgentModel(QObject* parent) : QAbstractListModel(parent) {}

void DownlineAgentModel::setTree(std::shared_ptr<const FranchiseAgentNode> tree) {
    // Tree and rows change inside one reset, since the old row pointers may dangle once the old
    // tree is released.
    beginResetModel();
    m_tree = std::move(tree);
    m_rows = matrix_rules::flattenAgentTree(m_tree.get());
    endResetModel();
}

const FranchiseAgentNode* DownlineAgentModel::node(int row) const {
    // An invalid index has row -1, which gives null here and an empty variant in data().
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

int DownlineAgentModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant DownlineAgentModel::data(const QModelIndex& index, int role) const {
    const FranchiseAgentNode* agent = node(index.row());
    if (!agent) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return agent->name;
        case NodeRole: return QVariant::fromValue(quintptr(agent));
        case IsRootRole: return isRoot(*agent);
        case IdRole: return agent->id;
        default: return {};
    }
}
