#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QPainter;

// The buttons a delegate paints on the cards of a list, made reachable from the keyboard: Tab and Shift+Tab walk
// them card after card (and leave the list past the first or last one), Left and Right move between a card's
// buttons, Up and Down between cards, and Enter or Space presses the ringed one. The ringed button names itself,
// with its card, in the list's accessible description, so a screen reader says what Enter will do; and every
// button is a named object of the list's accessibility tree with a press action.
//   m_buttons = new CardButtons(m_list, [this](int row, const QRect& item) { return buttonsOf(row, item); });
//   connect(m_buttons, &CardButtons::pressed, this, [this](int row, int button) { ... });
//   // in the delegate's paint, after the card:
//   if (const CardButtons* keys = CardButtons::of(option.widget)) keys->paintRing(painter, index, button, rect);
// A press on a card acts where it lands: a press that makes its row current (as CardButtons' ring does) does not
// scroll the row into view under the pointer, where a row half under a floating bar would slide away and the
// release hit another button or another row. The keyboard still brings the current row into view.
void keepRowsStillOnPress(QAbstractItemView* view);

class CardButtons : public QObject {
    Q_OBJECT
  public:
    struct Button {
        QRect rect;    // where the delegate paints it, in the viewport
        QString name;  // in the language in force
        bool enabled = true;
        std::optional<bool> checked = std::nullopt;  // a tick box: whether it is ticked
    };
    // A row's buttons in reading order (the start edge first), for the item rectangle the view gives it; rows that
    // are no card (a spinner row) have none.
    using ButtonsOf = std::function<std::vector<Button>(int row, const QRect& item)>;

    CardButtons(QAbstractItemView* view, ButtonsOf buttonsOf);

    static CardButtons* of(const QObject* view);

    // The ringed button: its row and its index among the row's buttons; -1 when none.
    int currentRow() const;
    int currentButton() const { return currentRow() < 0 ? -1 : m_button; }
    QString currentName() const;
    void setCurrent(int row, int button);

    // Whether a row's button wears the ring now (the list has focus and it is the current one).
    bool isRinged(const QModelIndex& index, int button) const;
    // Draws the ring around a button of a row when it wears it.
    void paintRing(QPainter* painter, const QModelIndex& index, int button, const QRect& rect, int radius) const;

    // Presses the ringed button when it is enabled; false otherwise.
    bool press();

  signals:
    void pressed(int row, int button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<Button> buttonsOfRow(int row) const;
    // Moves to the next (or previous) enabled button, crossing into the following cards; false past the end.
    bool step(bool forward);
    bool stepInRow(bool towardsEnd);
    bool enterFrom(bool first);
    void moveTo(int row, int button);
    void announce();

    QAbstractItemView* m_view;
    ButtonsOf m_buttonsOf;
    int m_button = 0;
};
