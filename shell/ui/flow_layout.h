/*
 * Declares a layout whose height depends on its width, with measuring and placing both routed
 * through arrange.
 */
#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows that wrap at the available width, from the start side.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return m_items.size(); }
    // QList::value() gives null for an index out of range, which is how Qt's layout iteration
    // finds the end.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run: with apply false no item moves, and the zero height of the rectangle does not
    // affect the result.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    // Owned by the layout; the destructor deletes whatever was not taken out.
    QList<QLayoutItem*> m_items;
    int m_gap;
};
