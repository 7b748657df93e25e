#pragma once

#include "features/marketing/data/discussion_comment.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class BottomSheet;
class ElidedLabel;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class ProgressRing;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class ToggleSwitch;

// The discussion thread of one field activity: the entries as bubbles (own ones at the right edge), a composer,
// and for managers the switch that marks an entry as an official directive. It shows only the thread loaded
// for its own activity, never another sheet's, and its own failures in red.
class ActivityDiscussionSheet : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kScrollMs = 300;

    ActivityDiscussionSheet(qint64 activityId, QString title, QString repName,
                            std::shared_ptr<MarketingWorkspaceController> workspace = {}, QWidget* parent = nullptr);

    // Opens the sheet, 85 % of the window high, and starts the thread's load after its first frame.
    static BottomSheet* open(QWidget* anchor, qint64 activityId, const QString& title, const QString& repName,
                             std::shared_ptr<MarketingWorkspaceController> workspace = {});

    QCoro::Task<void> load();
    QCoro::Task<void> send();
    // After the next frame, eases the thread to its end (when the thread is on screen).
    void scheduleScrollToLatest();

    enum class View { loading, empty, thread };
    View shownView() const;
    qint64 activityId() const { return m_activityId; }
    bool isSending() const { return m_sending; }
    bool isDirective() const;
    // The entries now shown.
    const QList<DiscussionComment>& shownComments() const { return m_shown; }
    QList<QWidget*> bubbles() const;

    ToggleSwitch* directiveSwitch() const { return m_switch; }
    QWidget* directiveRow() const { return m_switchRow; }
    QLineEdit* composer() const { return m_composer; }
    QPushButton* sendButton() const { return m_send; }
    QLabel* failureLabel() const { return m_failure; }
    QScrollArea* threadArea() const { return m_scroll; }

    // 85 % of the window it opened over.
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void retranslate();
    void render(const MarketingWorkspaceState& state);
    void rebuildBubbles();
    QWidget* bubble(const DiscussionComment& comment);
    // A bubble takes at most 80 % of the window's width, following the window as it is resized.
    int bubbleMaxWidth() const;
    void updateRole();
    void updateSendButton();
    void showFailure(const std::optional<QString>& text);

    qint64 m_activityId;
    QString m_title;
    QString m_repName;
    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    int m_height = 0;
    bool m_sending = false;
    QList<DiscussionComment> m_shown;

    ElidedLabel* m_heading = nullptr;
    QLabel* m_rep = nullptr;
    QToolButton* m_close = nullptr;
    QStackedWidget* m_views = nullptr;
    ProgressRing* m_spinner = nullptr;
    QLabel* m_emptyText = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_thread = nullptr;
    QLabel* m_failure = nullptr;
    QWidget* m_switchRow = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_switchLabel = nullptr;
    QLineEdit* m_composer = nullptr;
    QPushButton* m_send = nullptr;
    ProgressRing* m_sendRing = nullptr;
};
