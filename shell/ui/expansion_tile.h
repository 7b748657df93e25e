#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// A titled section that folds its content away: a header row (title, optional subtitle, chevron) that toggles
// the body. The chevron is primary while open.
class ExpansionTile : public QWidget {
    Q_OBJECT
public:
    explicit ExpansionTile(QWidget* body, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

signals:
    void expandedChanged(bool expanded);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_header;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_chevron;
    QWidget* m_body;
    bool m_expanded = false;
};
