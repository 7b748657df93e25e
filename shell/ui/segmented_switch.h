#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// A row of exclusive segments ("All" / "Kanban", "Personal" / "Company"): exactly one is selected at a time.
// The segments take the theme's segmented-button look. setLabels keeps the selection, so a screen's retranslate()
// can relabel it in place.
//   auto* view = new SegmentedSwitch({tr2("All", "الكل"), tr2("Kanban", "كانبان")});
//   connect(view, &SegmentedSwitch::currentChanged, this, &Board::showView);
class SegmentedSwitch : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedSwitch(const QStringList& labels = {}, QWidget* parent = nullptr);

    void setLabels(const QStringList& labels);
    int count() const;
    int currentIndex() const { return m_current; }
    // Selects a segment without a click; emits currentChanged when the selection moves.
    void setCurrentIndex(int index);
    QPushButton* segment(int index) const;

signals:
    void currentChanged(int index);

private:
    QButtonGroup* m_group;
    int m_current = 0;
};
