#pragma once

#include "core/models/field_visit_record.h"
#include "features/supervision/ui/spinner_list_model.h"


#include <vector>

// The rows of the team feed: one per activity, in the feed's order, and while a further page is on its way one
// more spinner row after the last. A list that grows at its end inserts rows; a coaching changes its rows in
// place; anything else resets.
class TeamActivityListModel : public SpinnerListModel {
    Q_OBJECT
  public:
    enum Role { ActivityRole = Qt::UserRole + 1, SpinnerRole };

    explicit TeamActivityListModel(QObject* parent = nullptr);

    void setActivities(const std::vector<FieldVisitRecord>& activities, bool loadingMore);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The activity of a row; null for the spinner row or a row out of range.
    const FieldVisitRecord* activityAt(int row) const;
    int activityCount() const { return static_cast<int>(m_activities.size()); }
    bool showsSpinner() const { return m_spinner; }

  private:
    std::vector<FieldVisitRecord> m_activities;
};
