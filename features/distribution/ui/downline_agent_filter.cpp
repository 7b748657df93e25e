/*
 * Narrows the agent rows to those matching a search text, asking the source model for the agent
 * behind each row.
 */
#include "features/distribution/ui/downline_agent_filter.h"

#include "features/distribution/ui/downline_agent_model.h"
#include "features/distribution/ui/matrix_rules.h"

void DownlineAgentFilter::setQuery(const QString& query) {
    const QString trimmed = query.trimmed();
    // Typing "ali " after "ali" trims to the same text, so no row is tested again.
    if (trimmed == m_query) return;
    m_query = trimmed;
    invalidateRowsFilter();
}

bool DownlineAgentFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* model = qobject_cast<const DownlineAgentModel*>(sourceModel());
    const FranchiseAgentNode* node = model ? model->node(sourceRow) : nullptr;
    return node && matrix_rules::matchesQuery(*node, m_query);
}
