#pragma once

#include "features/distribution/data/franchise_agent_node.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The downline flattened root first, one row per agent. The rows point into the tree the model holds.
class DownlineAgentModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NodeRole = Qt::UserRole + 1, IsRootRole, IdRole };

    explicit DownlineAgentModel(QObject* parent = nullptr);

    void setTree(std::shared_ptr<const FranchiseAgentNode> tree);
    const FranchiseAgentNode* node(int row) const;
    // The root is known by its id, wherever a filter puts it.
    bool isRoot(const FranchiseAgentNode& node) const { return m_tree && node.id == m_tree->id; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const FranchiseAgentNode> m_tree;
    std::vector<const FranchiseAgentNode*> m_rows;
};

