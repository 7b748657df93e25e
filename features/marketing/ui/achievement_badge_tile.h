#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One achievement of the performance view: its icon over its label, lit in its colour once unlocked, grey before.
class AchievementBadgeTile : public QWidget {
    Q_OBJECT
public:
    AchievementBadgeTile(QString iconName, QString label, bool unlocked, QColor color, QWidget* parent = nullptr);

    void setUnlocked(bool unlocked);
    bool isUnlocked() const { return m_unlocked; }
    void setLabel(const QString& label);
    QString label() const;

    QSize sizeHint() const override { return {160, 140}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshLook();

    QString m_iconName;
    bool m_unlocked;
    QColor m_color;
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
};
