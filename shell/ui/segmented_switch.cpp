/*
 * Keeps a row of checkable buttons in an exclusive group whose ids are the positions, 0 upwards,
 * so an id serves directly as the index. A click and setCurrentIndex() both end in m_current and
 * currentChanged, while setLabels() reuses the buttons and emits nothing.
 */
#include "shell/ui/segmented_switch.h"
#include "shell/ui/literal_text.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedSwitch::SegmentedSwitch(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // A click on the selected segment arrives here too, though nothing moved.
        if (id == m_current) return;
        m_current = id;
        emit currentChanged(id);
    });
    setLabels(labels);
}

void SegmentedSwitch::setLabels(const QStringList& labels) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Surplus segments go from the end, which keeps the ids without gaps.
    while (m_group->buttons().size() > labels.size()) {
        QAbstractButton* last = m_group->button(static_cast<int>(m_group->buttons().size()) - 1);
        m_group->removeButton(last);
        delete last;
    }
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = static_cast<QPushButton*>(m_group->button(i));
        if (!button) {
            button = new QPushButton(this);
            button->setCheckable(true);
            button->setProperty("segment", true);
            button->setCursor(Qt::PointingHandCursor);
            m_group->addButton(button, i);
            row->addWidget(button);
        }
        button->setText(literalMnemonic(labels[i]));
        button->setAccessibleName(labels[i]);
    }
    // With segment 2 selected, cutting three labels to two selects segment 0. An empty list leaves
    // no button to check.
    if (m_current >= labels.size()) m_current = 0;
    if (QAbstractButton* selected = m_group->button(m_current)) selected->setChecked(true);
}

int SegmentedSwitch::count() const { return static_cast<int>(m_group->buttons().size()); }

void SegmentedSwitch::setCurrentIndex(int index) {
    QAbstractButton* button = m_group->button(index);
    if (!button || index == m_current) return;
    // setChecked() does not raise idClicked, so the index and the signal are handled here.
    button->setChecked(true);
    m_current = index;
    emit currentChanged(index);
}

QPushButton* SegmentedSwitch::segment(int index) const { return static_cast<QPushButton*>(m_group->button(index)); }
