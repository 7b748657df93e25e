#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class LeadListModel;

// One column of the board over the shared lead model: the leads whose stage is the column's key exactly, and
// for "new" also those without a stage, in list order. The spinner row stands in no column.
class LeadStageFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    LeadStageFilter(QString stageKey, LeadListModel* source, QObject* parent = nullptr);

    const QString& stageKey() const { return m_key; }
    LeadListModel* leads() const { return m_leads; }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    QString m_key;
    LeadListModel* m_leads;
};
