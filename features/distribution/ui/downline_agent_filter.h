#pragma once

#include <QSortFilterProxyModel>

// The downline agents that match the search, in tree order; each agent answers for itself.
class DownlineAgentFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Stored trimmed.
    void setQuery(const QString& query);
    const QString& query() const { return m_query; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_query;
};
