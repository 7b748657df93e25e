#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// A page's top bar in the primary blue with white content: a leading back or menu button, the title, and
// actions at the end. Used by the full-window shell pages (notifications centre, profile).
// A back bar on a page with nothing beneath it (reached from the navigation bar or the drawer) leads with the
// menu that opens the ShellDrawer instead of an arrow that would lead nowhere; where the bar already carries the
// drawer's own button, the arrow is hidden.
class PrimaryAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    enum class Leading { back, menu };

    explicit PrimaryAppBar(Leading leading, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* leadingButton() const { return m_leading; }
    // Whether the leading button opens the drawer in place of going back (the page is alone on the stack).
    bool leadsToDrawer() const { return m_toDrawer; }
    void addAction(QWidget* action);

signals:
    void leadingClicked();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateLeadingIcon();
    void updateLeadingRole();
    void nameLeading();
    void pressLeading();

    Leading m_kind;
    bool m_toDrawer = false;
    QHBoxLayout* m_layout = nullptr;
    QToolButton* m_leading = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_actions = nullptr;
};
