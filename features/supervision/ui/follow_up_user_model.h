#pragma once

#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/ui/spinner_list_model.h"

#include <QList>
#include <QSet>

// The outreach centre's rows: one per user, and while the next page loads one more row for its spinner.
class FollowUpUserModel : public SpinnerListModel {
    Q_OBJECT
  public:
    enum Role { UserRole = Qt::UserRole + 1, SelectedRole, SpinnerRole };

    explicit FollowUpUserModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Appended rows are inserted, anything else resets the model.
    void setUsers(const QList<FollowUpUser>& users);
    void setSelection(const QList<qint64>& ids);
    void setSpinner(bool shown);

    const QList<FollowUpUser>& users() const { return m_users; }
    const FollowUpUser* userAt(int row) const;
    bool isSelected(qint64 id) const { return m_selected.contains(id); }
    bool hasSpinner() const { return m_spinner; }

  private:
    QList<FollowUpUser> m_users;
    QSet<qint64> m_selected;
};
