#pragma once

#include <QWidget>

class QLabel;

// The left half of the wide sign-in layout: the product pill, headline, line and three feature rows on a dark
// blue diagonal gradient.
class LoginBrandPanel : public QWidget {
    Q_OBJECT
public:
    explicit LoginBrandPanel(QWidget* parent = nullptr);

    void retranslate();

    QLabel* headline() const { return m_headline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pill;
    QLabel* m_headline;
    QLabel* m_line;
    QLabel* m_features[3];
};
