#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One figure of the ambassador hub: the value large in its accent colour over its label, on a white tile with a
// thin border of the accent.
class AmbassadorStatTile : public QWidget {
    Q_OBJECT
  public:
    AmbassadorStatTile(QColor accent, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    QString label() const;
    QString value() const;

    // A tile is one and a half times as wide as it is high.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_accent;
    QLabel* m_value;
    QLabel* m_label;
};
