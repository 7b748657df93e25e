/*
 * Holds the order rows and serves them to views by role. Text for display, tooltips and screen
 * readers goes through the static cellText, which the filter proxy also calls, so a filter matches
 * the text a cell shows. The columns come from buildProcurementColumns, and their order has to
 * match the column constants that cellText switches on.
 */
#include "features/distribution/ui/procurement_grid_model.h"

ProcurementGridModel::ProcurementGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_columns(buildProcurementColumns()) {}

// Swaps in the whole list inside a model reset, so indexes taken before it are no longer valid.
void ProcurementGridModel::setRows(std::vector<PendingPurchaseOrderRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Returns a reference into the row, so the row must outlive its use.
const QString& ProcurementGridModel::cellText(const PendingPurchaseOrderRow& row, int column) {
    switch (column) {
    case poNumberColumn: return row.poNumber;
    case clinicColumn: return row.clinicName;
    case dateColumn: return row.date;
    case statusColumn: return row.status;
    default: return row.actions;
    }
}

int ProcurementGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ProcurementGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ProcurementGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PendingPurchaseOrderRow& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (index.column() == actionsColumn) return {};
        return cellText(row, index.column());
    case Qt::AccessibleTextRole:
        // The action cell shows only a painted button: a screen reader reads what it does, and for which order.
        if (index.column() != actionsColumn) return cellText(row, index.column());
        return (row.isFulfilled() ? QStringLiteral("Completed ") : QStringLiteral("Fulfill ")) + row.poNumber;
    // These two roles answer in any column, as neither case looks at it.
    case PoNumberRole: return row.poNumber;
    case FulfilledRole: return row.isFulfilled();
    default: return {};
    }
}

QVariant ProcurementGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= static_cast<int>(m_columns.size())) return {};
    return m_columns[static_cast<size_t>(section)].title;
}

// Enabled but not editable: cells take clicks and activation but open no editor.
Qt::ItemFlags ProcurementGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
