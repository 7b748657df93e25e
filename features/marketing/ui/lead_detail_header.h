#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
struct Lead;

// The top of the lead detail: a diagonal gradient from the header colour to the same at 80 %, the lead-type
// avatar, the title (two lines at most) and "physician • specialty".
class LeadDetailHeader : public QWidget {
    Q_OBJECT
  public:
    explicit LeadDetailHeader(QWidget* parent = nullptr);

    void setLead(const Lead& lead, QColor color);
    QColor color() const { return m_color; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_color;
    QLabel* m_avatar;
    QLabel* m_title;
    QLabel* m_subtitle;
};
