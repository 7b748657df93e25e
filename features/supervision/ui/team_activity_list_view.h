#pragma once

#include "features/supervision/ui/activity_card_delegate.h"

#include <QListView>

class CardButtons;
class QTimer;
class TeamActivityListModel;

// The column of activity cards. A click on a card's coach or "View Target" button emits its signal with the row;
// from the keyboard, Tab walks the cards' buttons, the arrows move between cards (up, down) and between a card's
// two buttons (left, right), and Enter or Space presses the ringed one. nearEnd tells that the list is within 200 px of its end, or that
// its rows do not fill it, so the next page may be asked for.
class TeamActivityListView : public QListView {
    Q_OBJECT
  public:
    static constexpr int kNearEndPx = 200;
    // Room below the last card: the floating button's height and its margins.
    static constexpr int kFootRoomPx = 88;

    TeamActivityListView(TeamActivityListModel* model, QWidget* parent = nullptr);

    ActivityCardDelegate* cardDelegate() const { return m_delegate; }
    CardButtons* cardButtons() const { return m_buttons; }
    TeamActivityListModel* activityModel() const { return m_model; }
    // The button of a row under a point of the viewport.
    ActivityCardDelegate::Button buttonAt(const QPoint& viewportPos, int* row = nullptr) const;
    // Where a row's button sits in the viewport (for tests and the accessibility tree).
    QRect buttonRect(int row, ActivityCardDelegate::Button button) const;
    // Checks the scroll position once the rows are laid out.
    void checkNearEnd();

  signals:
    void coachRequested(int row);
    void leadRequested(int row);
    void nearEnd();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;

  private:
    void press(int row, ActivityCardDelegate::Button button);

    TeamActivityListModel* m_model;
    ActivityCardDelegate* m_delegate;
    CardButtons* m_buttons;
    QTimer* m_spinnerTick;
    bool m_checkPending = false;
};
