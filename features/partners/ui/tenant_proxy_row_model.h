#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

// One card of the proxy's staff, department or ward list.
struct TenantProxyRow {
    QString icon;
    QColor avatarColor;
    QString title;
    QString subtitle;
    QString tag;
    QColor tagColor;

    bool operator==(const TenantProxyRow&) const = default;
};

// The rows of one proxy tab. Qt::DisplayRole gives the title; the other parts have their own roles.
class TenantProxyRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, TagRole, RowRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<TenantProxyRow> rows);
    const QList<TenantProxyRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TenantProxyRow> m_rows;
};
