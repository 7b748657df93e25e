#pragma once

#include "features/marketing/ui/dashboard_figures.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

// "FIELD ACTIVITIES & COACHING": the recent activity cards, or the bordered "No recent field activities logged."
// box when there is none. Each card offers the activity's discussion and the lead's page.
class ActivityFeedPanel : public QWidget {
    Q_OBJECT
public:
    explicit ActivityFeedPanel(QWidget* parent = nullptr);

    void setEntries(std::vector<dashboard::ActivityEntry> entries);
    const std::vector<dashboard::ActivityEntry>& entries() const { return m_entries; }

    // The cards on screen, in order (object name "ActivityCard").
    QList<QWidget*> cards() const;
    QWidget* emptyBox() const { return m_empty; }

signals:
    void discussionRequested(const dashboard::ActivityEntry& entry);
    void leadRequested(const QString& leadId);

private:
    void rebuild();
    QWidget* buildCard(const dashboard::ActivityEntry& entry);

    std::vector<dashboard::ActivityEntry> m_entries;
    QVBoxLayout* m_cards = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
};
