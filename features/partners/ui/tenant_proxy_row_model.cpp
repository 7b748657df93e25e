/*
 * Holds the cards of one list and exposes their texts through roles.
 */
#include "features/partners/ui/tenant_proxy_row_model.h"

void TenantProxyRowModel::setRows(QList<TenantProxyRow> rows) {
    // Equal rows skip the reset, because a reset makes the view drop its state, such as the
    // current index.
    if (rows == m_rows) return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TenantProxyRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant TenantProxyRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const TenantProxyRow& row = m_rows[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return row.title;
        case SubtitleRole:
            return row.subtitle;
        case TagRole:
            return row.tag;
        default:
            return {};
    }
}
