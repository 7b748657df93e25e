#pragma once

#include "features/supervision/state/supervisor_drilldown_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SkeletonList;

// What the three drilldown sheets share: their own surface (88 % of the window, top corners of 28, a drag
// handle), the header with title, subtitle and close button, and a body that is a skeleton, a message with an
// optional retry, or the sheet's content. A sheet starts its one load after its first frame and rebuilds on
// every state of the shared holder.
class DrilldownSheetFrame : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kHeightShare = 0.88;

    QString title() const { return m_titleText; }
    QString subtitle() const;
    // "skeleton", "message" or "content".
    QString shownBody() const;
    QString messageText() const;
    QPushButton* retryButton() const { return m_retry; }
    QToolButton* closeButton() const { return m_close; }
    const std::shared_ptr<SupervisorDrilldownController>& controller() const { return m_controller; }

    // Pops the sheet (when it sits in one) and then, with the sheet gone, runs after on the page below.
    void closeThen(std::function<void(QWidget* anchor)> after);

    QSize sizeHint() const override;

  protected:
    DrilldownSheetFrame(QString title, QString dimension, QString key, QWidget* anchor, QWidget* parent);

    // Starts the sheet's load; called after the first frame and by the retry.
    virtual void startLoad() = 0;
    // Shows the state, which belongs to this sheet's dimension and key.
    virtual void showOwnState(const SupervisorDrilldownState& state) = 0;

    void setSubtitle(std::function<QString()> subtitle);
    void setHeaderBadge(const QString& icon);
    // The body that shows a result; the frame takes it over.
    void setContent(QWidget* content);
    void showSkeleton();
    void showContent();
    void showMessage(const QString& text, bool withRetry);
    bool isOwnState(const SupervisorDrilldownState& state) const;
    // Rebuilds from the holder's current state.
    void refresh();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void retranslateFrame();

    QString m_titleText;
    QString m_dimension;
    QString m_key;
    QPointer<QWidget> m_anchor;
    std::function<QString()> m_subtitleText;
    std::shared_ptr<SupervisorDrilldownController> m_controller;
    bool m_started = false;

    QLabel* m_badge = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_close = nullptr;
    QStackedWidget* m_body = nullptr;
    SkeletonList* m_skeleton = nullptr;
    QWidget* m_messagePage = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_content = nullptr;

  protected:
    int m_skeletonRows = 5;
};
