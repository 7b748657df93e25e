#pragma once

#include <QWidget>

class NotificationBell;
class PageViewport;
class PrimaryAppBar;
class QuickActionsButton;
class QVBoxLayout;
class ShellDrawer;

// The frame a signed-in page sets around its own content: the primary app bar whose menu button opens the
// ShellDrawer, the notifications bell at the bar's end when asked for (off by default: a page shows it only
// where the bell belongs), the content filling the rest, and the floating QuickActionsButton in the bottom
// corner at the end edge of the window's visible part (it follows the layout direction and the scrolling).
//
//   auto* scaffold = new PageScaffold(this);
//   scaffold->setContent(new CampaignList);
//   bindRetranslate(scaffold, [scaffold] { scaffold->setTitle(tr2("Campaigns", "الحملات")); });
//
// A page that needs only part of it turns the rest off through Options.
class PageScaffold : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool bell = false;
        bool quickActions = true;
    };
    // The button's distance from the window's bottom and end edges.
    static constexpr int kFloatingMargin = 16;

    explicit PageScaffold(QWidget* parent = nullptr);
    PageScaffold(Options options, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Puts content below the bar, scrolling there where it needs more height than the window leaves it; the
    // scaffold takes it and deletes a content set before.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    PrimaryAppBar* appBar() const { return m_bar; }
    NotificationBell* bell() const { return m_bell; }
    QuickActionsButton* quickActions() const { return m_quickActions; }
    // What the menu button does.
    ShellDrawer* openDrawer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeFloatingButton();

    QVBoxLayout* m_layout = nullptr;
    PrimaryAppBar* m_bar = nullptr;
    NotificationBell* m_bell = nullptr;
    QuickActionsButton* m_quickActions = nullptr;
    QWidget* m_content = nullptr;
    PageViewport* m_viewport = nullptr;
};
