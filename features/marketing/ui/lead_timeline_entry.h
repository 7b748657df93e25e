#pragma once

#include "core/models/field_visit_record.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// One field activity of a lead's timeline: the rail (a green check for a completed visit, a blue clock
// otherwise, and the line down to the next entry) and its card. A long press or the context menu asks to
// delete the record.
class LeadTimelineEntry : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLongPressMs = 500;

    LeadTimelineEntry(const FieldVisitRecord& visit, bool last, std::function<void(qint64 id)> onDelete,
                      QWidget* parent = nullptr);

    qint64 visitId() const { return m_id; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* notesLabel() const { return m_notes; }

    // "MMM dd, hh:mm a" with English month names in local time; empty for a date that cannot be read.
    static QString dateText(const QString& scheduled);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    qint64 m_id;
    bool m_completed;
    bool m_last;
    std::function<void(qint64)> m_onDelete;
    QTimer* m_press;
    QLabel* m_date;
    QLabel* m_notes;
};
