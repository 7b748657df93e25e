#pragma once

#include "features/distribution/data/franchise_agent_node.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>

// The downline as a tree model: one top-level row for the root, each node's children below it. It holds the
// shared tree, so the records stay put while the view shows them.
class FranchiseNodeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { NodeRole = Qt::UserRole + 1, DepthRole, IdRole };

    explicit FranchiseNodeModel(QObject* parent = nullptr);

    void setRoot(std::shared_ptr<const FranchiseAgentNode> root);
    const std::shared_ptr<const FranchiseAgentNode>& root() const { return m_root; }

    static const FranchiseAgentNode* nodeAt(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Place {
        const FranchiseAgentNode* parent = nullptr;
        int row = 0;
        int depth = 0;
    };
    void index(const FranchiseAgentNode& node, const FranchiseAgentNode* parent, int row, int depth);

    std::shared_ptr<const FranchiseAgentNode> m_root;
    QHash<const FranchiseAgentNode*, Place> m_places;
};
