#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// The dark pill that floats over the bottom of the outreach list while users are selected: the count, the bulk
// conversion button and a close button that drops the selection.
class UsersOutreachBulkBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 56;
    static constexpr int kInset = 24;

    explicit UsersOutreachBulkBar(QWidget* parent = nullptr);

    void setCount(qsizetype count);
    // Off while a conversion runs.
    void setConvertEnabled(bool enabled);

    QString countText() const;
    QPushButton* convertButton() const { return m_convert; }
    QToolButton* closeButton() const { return m_close; }

  signals:
    void convertRequested();
    void clearRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void retranslate();

    qsizetype m_count = 0;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_convert;
    QToolButton* m_close;
};
