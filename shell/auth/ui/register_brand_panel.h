#pragma once

#include <QWidget>

class QLabel;

// The left part of the wide registration layout: the hub mark, the title and the line on a blue gradient.
class RegisterBrandPanel : public QWidget {
    Q_OBJECT
public:
    explicit RegisterBrandPanel(QWidget* parent = nullptr);

    void retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_line;
};
