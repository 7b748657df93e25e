#pragma once

#include <QColor>
#include <QWidget>

// A lead's score as a ring of 64 by 64: filled in the colour to score / 100 (full from 100 on), the score as a
// whole number in its centre.
class ScoreRing : public QWidget {
    Q_OBJECT
  public:
    explicit ScoreRing(QWidget* parent = nullptr);

    void setValue(qint64 score, QColor color);
    qint64 value() const { return m_score; }
    // The filled share, 0 to 1.
    double fraction() const;
    QSize sizeHint() const override { return {64, 64}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qint64 m_score = 0;
    QColor m_color;
};
