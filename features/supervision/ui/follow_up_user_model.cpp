/*
 * Serves a list of users as rows, with an optional spinner row kept after the last of them. Reads
 * go through userAt(), whose null result is what tells the spinner row from a user. setUsers()
 * compares the new list with the old to choose between inserting rows and resetting, while the
 * selection is a separate set of ids that a new user list leaves untouched.
 */
#include "features/supervision/ui/follow_up_user_model.h"

#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/ui/follow_up_user_delegate.h"
#include "features/supervision/ui/role_accent_color.h"

FollowUpUserModel::FollowUpUserModel(QObject* parent) : SpinnerListModel(parent) {}

int FollowUpUserModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(m_users.size()) + (m_spinner ? 1 : 0);
}

QVariant FollowUpUserModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const FollowUpUser* user = userAt(index.row());
    // Answered before the null check below, since the spinner row has no user and must still say
    // true here.
    if (role == SpinnerRole) return user == nullptr;
    if (!user) return {};
    switch (role) {
        case Qt::DisplayRole:
            return user->fullName;
        case Qt::AccessibleTextRole: {
            // The card as a screen reader says it: name, role, number and date, then the facility.
            QString text = user->fullName + QStringLiteral(", ") + user->roleDisplay + QStringLiteral(", ") +
                           FollowUpUserDelegate::subtitleText(*user);
            if (!user->facilityName.isEmpty()) text += QStringLiteral(", ") + FollowUpUserDelegate::facilityText(*user);
            return text;
        }
        case UserRole:
            return QVariant::fromValue(user->id);
        case SelectedRole:
            return m_selected.contains(user->id);
        default:
            return {};
    }
}

const FollowUpUser* FollowUpUserModel::userAt(int row) const {
    return row >= 0 && row < m_users.size() ? &m_users[row] : nullptr;
}

void FollowUpUserModel::setUsers(const QList<FollowUpUser>& users) {
    const qsizetype old = m_users.size();
    // An append needs the old list unchanged at the front: going from 20 users to 40 inserts rows
    // 20 to 39, ahead of any spinner row. An empty old list takes the reset instead.
    const bool appended = old > 0 && users.size() > old && std::equal(m_users.begin(), m_users.end(), users.begin());
    if (appended) {
        beginInsertRows({}, int(old), int(users.size() - 1));
        m_users = users;
        endInsertRows();
        return;
    }
    if (users == m_users) return;
    beginResetModel();
    m_users = users;
    endResetModel();
}

void FollowUpUserModel::setSelection(const QList<qint64>& ids) {
    QSet<qint64> next(ids.begin(), ids.end());
    if (next == m_selected) return;
    m_selected = std::move(next);
    // The spinner row is left out, and with no users there is no range to report.
    if (!m_users.isEmpty()) emit dataChanged(index(0), index(int(m_users.size() - 1)), {SelectedRole});
}

void FollowUpUserModel::setSpinner(bool shown) { setSpinnerRow(shown, int(m_users.size())); }
