#pragma once

#include <QWidget>

class ElidedLabel;
class QLabel;
class QPushButton;

// The blue card at the top of the Command Center: the role chip, "Dispatch Mission" for management, the greeting
// and the subtitle. It shows what it is given; the screen decides who may dispatch.
class CommandCenterHeader : public QWidget {
    Q_OBJECT
public:
    explicit CommandCenterHeader(QWidget* parent = nullptr);

    // The name after "Welcome back, ", the role as stored, and whether the dispatch button shows.
    void setContent(const QString& displayName, const QString& roleText, bool mayDispatch);

    QLabel* roleChip() const { return m_chip; }
    ElidedLabel* greeting() const { return m_greeting; }
    QLabel* subtitle() const { return m_subtitle; }
    QPushButton* dispatchButton() const { return m_dispatch; }

signals:
    void dispatchClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QString m_name;
    QLabel* m_chip = nullptr;
    QPushButton* m_dispatch = nullptr;
    ElidedLabel* m_greeting = nullptr;
    QLabel* m_subtitle = nullptr;
};
