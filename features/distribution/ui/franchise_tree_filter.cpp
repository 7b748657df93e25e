/*
 * Narrows the agent tree to a search query, testing each source row by its own fields and leaving
 * the ancestors to Qt's recursive filtering.
 */
#include "features/distribution/ui/franchise_tree_filter.h"

#include "features/distribution/ui/franchise_node_model.h"
#include "features/distribution/ui/franchise_tree_rules.h"

FranchiseTreeFilter::FranchiseTreeFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setRecursiveFilteringEnabled(true);
    setDynamicSortFilter(false);
}

void FranchiseTreeFilter::setQuery(const QString& trimmedQuery) {
    // An unchanged query returns early, so a caller may pass it on each refresh without filtering
    // again.
    if (trimmedQuery == m_query) return;
    m_query = trimmedQuery;
    invalidateFilter();
}

bool FranchiseTreeFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const FranchiseAgentNode* node = FranchiseNodeModel::nodeAt(index);
    return node && matchesSearchItself(*node, m_query);
}
