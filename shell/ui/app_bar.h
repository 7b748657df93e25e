#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// A page's top bar: an optional leading button (back, which pops the router, or menu), the title (title large,
// bold, at the start) and actions at the end.
//   auto* bar = new AppBar; bar->setTitle(tr2("Campaigns", "الحملات")); bar->setBackVisible(true);
//   bar->addAction(addRefreshButton(this, [this] { reload(); }));
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit AppBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // The back arrow; a click pops the page's router unless backClicked is connected to something else.
    void setBackVisible(bool visible);
    // A menu button at the start (opens the page's drawer); hides the back arrow.
    QToolButton* setMenuButton();
    void addAction(QWidget* action);
    QLabel* titleLabel() const { return m_title; }

signals:
    void backClicked();
    void menuClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateBackIcon();
    void nameLeading();

    QHBoxLayout* m_layout;
    QToolButton* m_leading;
    QLabel* m_title;
    QHBoxLayout* m_actions;
    bool m_menu = false;
};
