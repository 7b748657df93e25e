#include "features/distribution/ui/procurement_filter_proxy.h"

#include "features/distribution/ui/procurement_grid_model.h"

ProcurementFilterProxy::ProcurementFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void ProcurementFilterProxy::setColumnFilter(int column, const QString& text) {
    if (columnFilter(column) == text) return;
    // A filter over ten thousand orders drops rows in thousands of separate runs, and an attached view does work
    // across all its rows for every run it is told about. The rows are mapped again in one reset instead: the
    // header keeps its sections through it and the grid has no selection to lose.
    beginResetModel();
    if (text.isEmpty()) {
        m_filters.erase(column);
    } else {
        m_filters[column] = text;
    }
    endResetModel();
}

QString ProcurementFilterProxy::columnFilter(int column) const {
    const auto it = m_filters.find(column);
    return it == m_filters.end() ? QString() : it->second;
}

bool ProcurementFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_filters.empty()) return true;
    // The grid's own model is read directly: ten thousand rows filter without a QVariant per cell.
    if (const auto* grid = qobject_cast<const ProcurementGridModel*>(sourceModel())) {
        const PendingPurchaseOrderRow& row = grid->rows()[static_cast<size_t>(sourceRow)];
        for (const auto& [column, text] : m_filters) {
            if (!ProcurementGridModel::cellText(row, column).contains(text, Qt::CaseInsensitive)) return false;
        }
        return true;
    }
    for (const auto& [column, text] : m_filters) {
        const QString cell = sourceModel()->index(sourceRow, column, sourceParent).data().toString();
        if (!cell.contains(text, Qt::CaseInsensitive)) return false;
    }
    return true;
}
