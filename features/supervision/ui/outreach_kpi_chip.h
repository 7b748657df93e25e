#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One figure of the outreach centre's KPI strip: its label, then the value, on a tint of its colour.
class OutreachKpiChip : public QWidget {
    Q_OBJECT
  public:
    OutreachKpiChip(QColor color, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    QString text() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_color;
    QLabel* m_label;
    QLabel* m_value;
};
