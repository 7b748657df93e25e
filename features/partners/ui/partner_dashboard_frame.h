#pragma once

#include "shell/ui/page.h"

#include <QCoro/QCoroTask>

class PageScaffold;
class ProgressRing;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The frame every partner dashboard shares: the title bar with its refresh button (the menu opens the shell's
// drawer, the quick actions float at the bottom), and a body that follows the dashboard's state: the skeleton
// while the first load runs, the empty text when there are no figures, else the page, which can be pulled to
// refresh (F5, or the wheel pulled on past the top). A failed load is never told: the figures stay, or the empty
// text does.
class PartnerDashboardFrame : public Page {
    Q_OBJECT
  public:
    enum class Body { skeleton, empty, page };

    explicit PartnerDashboardFrame(QWidget* parent = nullptr);
    ~PartnerDashboardFrame() override;

    Body body() const;
    QString titleShown() const;
    QString emptyTextShown() const;
    QToolButton* refreshButton() const { return m_refresh; }
    // The page's column as last built; nullptr before the first figures.
    QWidget* pageContent() const;
    bool isPullSpinnerShown() const;

    // What pulling the page does: a load whose spinner stays until it ends. Only while the page is shown.
    QCoro::Task<void> pullToRefresh();

  protected:
    virtual QString titleText() const = 0;
    virtual QString emptyText() const = 0;
    virtual bool emptyTextBold() const { return false; }
    virtual bool isLoading() const = 0;
    // The figures now held, by identity: the page is built again only when they change (or the language does).
    virtual const void* dataIdentity() const = 0;
    virtual QCoro::Task<void> runLoad() = 0;
    virtual void buildPage(QVBoxLayout* column) = 0;

    void retranslate() override;
    // Follows the state; the dashboards call it on every change.
    void render();

  private:
    void rebuildPage();

    PageScaffold* m_scaffold = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_pageHost = nullptr;
    ProgressRing* m_pullSpinner = nullptr;
    QScrollArea* m_scroll = nullptr;
    const void* m_builtFor = nullptr;
    bool m_pulling = false;
};
