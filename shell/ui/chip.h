#pragma once

#include <QPushButton>

// A pill-shaped chip (filter, choice or tag): checkable when it is a filter, plain when it is a tag.
//   auto* chip = new Chip(tr2("Hot", "ساخن"), /*checkable=*/true);
class Chip : public QPushButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text = {}, bool checkable = false, QWidget* parent = nullptr);
};

// A small count or dot in the error colour (unread notifications, pending items). A count above 99 reads "99+";
// setDot(true) shows the 8 px dot without a number.
class Badge : public QWidget {
    Q_OBJECT
public:
    explicit Badge(QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    void setDot(bool dot);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
    bool m_dot = false;
};

// A 1 px hairline in the outline-variant colour, horizontal unless told otherwise.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
};
