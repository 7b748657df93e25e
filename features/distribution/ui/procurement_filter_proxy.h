#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <map>

// The grid's filter row: a row stays when every column's filter text occurs in its cell, in any letter case.
class ProcurementFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ProcurementFilterProxy(QObject* parent = nullptr);

    void setColumnFilter(int column, const QString& text);
    QString columnFilter(int column) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::map<int, QString> m_filters;
};
