#pragma once

#include <QSortFilterProxyModel>

// Keeps the agents that match the query and every agent above one that does (recursive filtering).
class FranchiseTreeFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FranchiseTreeFilter(QObject* parent = nullptr);

    void setQuery(const QString& trimmedQuery);
    const QString& query() const { return m_query; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_query;
};
