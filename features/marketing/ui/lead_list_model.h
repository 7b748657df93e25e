#pragma once

#include "core/models/lead.h"

#include <QAbstractListModel>
#include <QList>

// The leads of the workspace as rows, with one spinner row after them while a further page loads. The list and
// every column of the board read this one model.
class LeadListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { LeadIdRole = Qt::UserRole + 1, StageRole, SpinnerRole };

    using QAbstractListModel::QAbstractListModel;

    // A list that continues the one shown (a further page) is appended, so views keep their scroll position;
    // any other list replaces the rows.
    void setContent(const QList<Lead>& leads, bool loadingMore);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // nullptr for the spinner row and out-of-range rows.
    const Lead* leadAt(int row) const;
    bool isSpinnerRow(int row) const { return m_loadingMore && row == m_leads.size(); }
    const QList<Lead>& leads() const { return m_leads; }

  private:
    void setSpinner(bool shown);

    QList<Lead> m_leads;
    bool m_loadingMore = false;
};
