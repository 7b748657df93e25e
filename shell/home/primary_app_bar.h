#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// A page's top bar in the primary blue with white content: a leading back or menu button, the title, and
// actions at the end. Used by the full-window shell pages (notifications centre, profile).
class PrimaryAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    enum class Leading { back, menu };

    explicit PrimaryAppBar(Leading leading, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* leadingButton() const { return m_leading; }
    void addAction(QWidget* action);

signals:
    void leadingClicked();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateLeadingIcon();

    Leading m_kind;
    QHBoxLayout* m_layout = nullptr;
    QToolButton* m_leading = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_actions = nullptr;
};
