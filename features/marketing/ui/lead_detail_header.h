#pragma once

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
struct Lead;

// The top of the lead detail: a diagonal gradient from the header colour to the same at 80 %, the lead-type
// avatar, the title (two lines at most) and "physician • specialty". It collapses as the page scrolls: the part
// still in view keeps the whole gradient, while the avatar and the texts rise at half the page's speed and fade,
// until the header has gone under the bar.
class LeadDetailHeader : public QWidget {
    Q_OBJECT
  public:
    explicit LeadDetailHeader(QWidget* parent = nullptr);

    void setLead(const Lead& lead, QColor color);
    QColor color() const { return m_color; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

    // How far the page has scrolled over the header, in pixels; 0 is the open header.
    void setCollapse(int offset);
    int collapse() const { return m_offset; }
    // The share of the header that has gone, 0 (open) to 1 (under the bar).
    double collapsedFraction() const;
    // The avatar and the texts, as they are placed and faded.
    QWidget* body() const { return m_body; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // As narrow as the avatar: the width it was last given is no floor, or a narrowed window would cut the page.
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void placeBody();

    QColor m_color;
    int m_offset = 0;
    QWidget* m_body;
    QGraphicsOpacityEffect* m_fade;
    QLabel* m_avatar;
    QLabel* m_title;
    QLabel* m_subtitle;
};
