/*
 * Keeps a copy of the feed's records for the view and turns each newly delivered list into row
 * updates, an append or a reset. setActivities compares the new list with that copy to choose
 * between the three. The data calls read the copy through activityAt, where a null record marks
 * the row as the spinner's.
 */
#include "features/supervision/ui/team_activity_list_model.h"

#include "features/supervision/ui/activity_card_delegate.h"

#include <algorithm>

TeamActivityListModel::TeamActivityListModel(QObject* parent) : SpinnerListModel(parent) {}

int TeamActivityListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : activityCount() + (m_spinner ? 1 : 0);
}

// The pointer leads into m_activities, so it holds only until the next setActivities; ActivityRole
// hands out the same address.
const FieldVisitRecord* TeamActivityListModel::activityAt(int row) const {
    return row >= 0 && row < activityCount() ? &m_activities[static_cast<size_t>(row)] : nullptr;
}

QVariant TeamActivityListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const FieldVisitRecord* activity = activityAt(index.row());
    switch (role) {
        case SpinnerRole:
            return activity == nullptr;
        case ActivityRole:
            return activity ? QVariant::fromValue(static_cast<const void*>(activity)) : QVariant();
        case Qt::DisplayRole:
            if (!activity) return {};
            return activity->leadFacility.value_or(activity->leadName.value_or(QString()));
        case Qt::AccessibleTextRole:
            // What a screen reader says of a card: its title, the rep and the time, then the notes.
            if (!activity) return {};
            return ActivityCardDelegate::titleText(*activity) + QStringLiteral(", ") +
                   ActivityCardDelegate::repLineText(*activity) + QStringLiteral(". ") +
                   ActivityCardDelegate::notesText(*activity);
        default:
            return {};
    }
}

void TeamActivityListModel::setActivities(const std::vector<FieldVisitRecord>& activities, bool loadingMore) {
    const size_t old = m_activities.size();
    const bool sameIds = activities.size() == old &&
                         std::equal(activities.begin(), activities.end(), m_activities.begin(),
                                    [](const FieldVisitRecord& a, const FieldVisitRecord& b) { return a.id == b.id; });
    // Whole records are compared here, so a page that arrives together with a change to an old row
    // ends in a reset. From an empty list the first page counts as growth.
    const bool grows =
        activities.size() > old && std::equal(m_activities.begin(), m_activities.end(), activities.begin());
    if (sameIds) {
        for (size_t i = 0; i < old; ++i) {
            if (m_activities[i] == activities[i]) continue;
            m_activities[i] = activities[i];
            const QModelIndex changed = index(static_cast<int>(i));
            emit dataChanged(changed, changed);
        }
    } else if (grows) {
        // The spinner row goes first, so the new rows follow the old ones directly: from 20 to 40
        // activities, rows 20 to 39 are inserted.
        setSpinnerRow(false, static_cast<int>(old));
        beginInsertRows({}, static_cast<int>(old), static_cast<int>(activities.size()) - 1);
        m_activities.insert(m_activities.end(), activities.begin() + static_cast<std::ptrdiff_t>(old),
                            activities.end());
        endInsertRows();
    } else {
        beginResetModel();
        m_activities = activities;
        // Set inside the reset, so that listeners of modelReset already read the right spinner
        // state.
        m_spinner = loadingMore;
        endResetModel();
        return;
    }
    setSpinnerRow(loadingMore, activityCount());
}
