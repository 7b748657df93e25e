/*
 * Keeps one painted button of an item view ringed and turns keys, mouse presses and screen reader
 * actions into moves of that ring or into the pressed signal. The ring has two halves: its row is
 * the view's own current index, its button is m_button. When the view itself changes the row, the
 * currentChanged handler refits m_button to the new row. Buttons are never stored: buttonsOfRow
 * asks the callback again for each use, so their rectangles follow scrolling and model changes.
 * Whoever changes both halves has to set m_button first, since changing the index runs that
 * handler at once.
 */
#include "shell/ui/card_buttons.h"

#include "shell/ui/item_menu_accessibility.h"
#include "shell/ui/style_color.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Turns the view's scrolling to the current row off while a press makes its row current.
class StillOnPress : public QObject {
  public:
    // Belongs to the view and goes with it. The object name is what keepRowsStillOnPress looks
    // for, so the two strings must stay the same.
    explicit StillOnPress(QAbstractItemView* view) : QObject(view), m_view(view) {
        setObjectName(QStringLiteral("StillOnPress"));
        view->viewport()->installEventFilter(this);
    }

  protected:
    // Returns false throughout, so the press still reaches the view. The second press of a double
    // click comes as its own event type and needs the same treatment.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
        // Scrolling that is already off is left alone: turning it back on later would override a
        // view that is meant to have it off, and a second press before the timer fires needs no
        // second timer.
        if (!m_view->hasAutoScroll()) return false;
        // The zero timer runs only once control is back in the event loop, after this press was
        // delivered. With the view as its context, the timer is dropped if the view is destroyed
        // first.
        m_view->setAutoScroll(false);
        // The view handles the press after this filter; the scrolling comes back once it has.
        QTimer::singleShot(0, m_view, [view = m_view] { view->setAutoScroll(true); });
        return false;
    }

  private:
    QAbstractItemView* m_view;
};

}  // namespace

void keepRowsStillOnPress(QAbstractItemView* view) {
    // A null view or a second call for the same view does nothing, so a list can ask for this
    // itself and also have a CardButtons.
    if (!view || view->findChild<StillOnPress*>(QStringLiteral("StillOnPress"), Qt::FindDirectChildrenOnly)) return;
    new StillOnPress(view);
}

// The view must exist, and should already have its model: the selection model comes with it, and
// the link to currentChanged is made only here. The view owns this object, and the object name
// lets of() find it.
CardButtons::CardButtons(QAbstractItemView* view, ButtonsOf buttonsOf)
    : QObject(view), m_view(view), m_buttonsOf(std::move(buttonsOf)) {
    setObjectName(QStringLiteral("CardButtons"));
    view->setFocusPolicy(Qt::StrongFocus);
    // Keys and focus changes arrive at the view, mouse presses at its viewport, so both are
    // filtered.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Every painted button is a named object of the view for screen readers, pressed as a click presses it.
    exposeItemButtons(view, ItemButtonsAccess{
        .buttons = [this](const QModelIndex& index) {
            std::vector<ItemButton> out;
            for (const Button& b : buttonsOfRow(index.row()))
                out.push_back(ItemButton{.name = b.name, .rect = b.rect, .enabled = b.enabled, .checked = b.checked});
            return out;
        },
        .press = [this](const QModelIndex& index, int button, const QPoint&) {
            const std::vector<Button> buttons = buttonsOfRow(index.row());
            // The index comes from the accessibility side and the row's buttons are fetched anew
            // here, so both range and enabled state are checked before the signal goes out.
            if (button >= 0 && button < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(button)].enabled)
                emit pressed(index.row(), button);
        }});
    // Up, Down, Home and End move the current card; the ring keeps its place on it where it can.
    if (m_view->selectionModel()) {
        connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            const int row = currentRow();
            if (row < 0) return;
            const std::vector<Button> buttons = buttonsOfRow(row);
            if (buttons.empty()) {
                // A row without buttons (the spinner after the last card) is no place to stop.
                for (int r = row - 1; r >= 0; --r) {
                    if (!buttonsOfRow(r).empty()) {
                        // Setting the index runs this handler again for the row found, and that
                        // inner run fits the button and announces it; hence the bare return. With
                        // cards in rows 0 to 3 and a spinner in row 4, moving to 4 ends on 3.
                        m_view->setCurrentIndex(m_view->model()->index(r, 0));
                        return;
                    }
                }
                return;
            }
            // Coming from button 2 to a card with two buttons gives clamp(2, 0, 1) = 1. The result
            // may be a disabled button, which press() refuses.
            m_button = std::clamp(m_button, 0, static_cast<int>(buttons.size()) - 1);
            announce();
        });
    }
    // Installed last, its filter sees a press first: before this one's own move of the ring to the pressed row.
    keepRowsStillOnPress(view);
}

CardButtons* CardButtons::of(const QObject* view) {
    // Delegates pass option.widget, which may be null; they then get null back and draw no ring.
    return view ? view->findChild<CardButtons*>(QStringLiteral("CardButtons"), Qt::FindDirectChildrenOnly) : nullptr;
}

int CardButtons::currentRow() const {
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Gives an empty list for a row outside the model, -1 included, so callers can hand over
// currentRow() unchecked. The item rectangle is in viewport coordinates, the same as mouse
// positions, which makes hit tests direct.
std::vector<CardButtons::Button> CardButtons::buttonsOfRow(int row) const {
    if (!m_view->model() || row < 0 || row >= m_view->model()->rowCount()) return {};
    return m_buttonsOf(row, m_view->visualRect(m_view->model()->index(row, 0)));
}

QString CardButtons::currentName() const {
    const std::vector<Button> buttons = buttonsOfRow(currentRow());
    // The row may have fewer buttons than when m_button was set, so the index is checked against
    // the fresh list.
    if (m_button < 0 || m_button >= static_cast<int>(buttons.size())) return {};
    return buttons[static_cast<size_t>(m_button)].name;
}

void CardButtons::setCurrent(int row, int button) { moveTo(row, button); }

bool CardButtons::isRinged(const QModelIndex& index, int button) const {
    return m_view->hasFocus() && m_view->currentIndex() == index && m_button == button;
}

void CardButtons::paintRing(QPainter* painter, const QModelIndex& index, int button, const QRect& rect,
                            int radius) const {
    if (!isRinged(index, button)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kBrandBlue, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(-3, -3, 3, 3), radius + 2, radius + 2);
    painter->restore();
}

bool CardButtons::press() {
    const int row = currentRow();
    const std::vector<Button> buttons = buttonsOfRow(row);
    if (m_button < 0 || m_button >= static_cast<int>(buttons.size())) return false;
    if (!buttons[static_cast<size_t>(m_button)].enabled) return false;
    emit pressed(row, m_button);
    return true;
}

void CardButtons::moveTo(int row, int button) {
    if (!m_view->model() || row < 0 || row >= m_view->model()->rowCount()) return;
    // Set before the index changes: the currentChanged handler reads it, and with the old value
    // would announce the wrong button.
    m_button = button;
    const QModelIndex index = m_view->model()->index(row, 0);
    if (m_view->currentIndex() != index) m_view->setCurrentIndex(index);
    // Needed even when the row stays the same, since then the index does not change and the view
    // has no cause to bring the card into sight.
    m_view->scrollTo(index);
    m_view->viewport()->update();
    announce();
}

// Walks on from the ringed button, skipping disabled ones and rows without buttons. From the last
// button of a three-button card, forward tries 3, finds the row done, resets to -1 and starts the
// next row at 0. Backward from button 0 tries -1, takes the previous row's count, 3, and starts
// there at 2.
bool CardButtons::step(bool forward) {
    const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
    int row = currentRow();
    int button = row < 0 ? (forward ? -1 : 0) : m_button;
    if (row < 0) row = forward ? 0 : rows - 1;
    for (; row >= 0 && row < rows; row += forward ? 1 : -1) {
        const std::vector<Button> buttons = buttonsOfRow(row);
        const int count = static_cast<int>(buttons.size());
        for (int b = forward ? button + 1 : button - 1; b >= 0 && b < count; b += forward ? 1 : -1) {
            if (buttons[static_cast<size_t>(b)].enabled) {
                moveTo(row, b);
                return true;
            }
        }
        // The next card is walked from its first button, the previous one from its last.
        if (forward) button = -1;
        else if (row > 0) button = static_cast<int>(buttonsOfRow(row - 1).size());
    }
    // The ring has not moved at this point, and the false lets the Tab key leave the list.
    return false;
}

// Stays within the current card: it skips disabled buttons and does not wrap round at either end.
bool CardButtons::stepInRow(bool towardsEnd) {
    const std::vector<Button> buttons = buttonsOfRow(currentRow());
    for (int b = towardsEnd ? m_button + 1 : m_button - 1; b >= 0 && b < static_cast<int>(buttons.size());
         b += towardsEnd ? 1 : -1) {
        if (buttons[static_cast<size_t>(b)].enabled) {
            moveTo(currentRow(), b);
            return true;
        }
    }
    return false;
}

bool CardButtons::enterFrom(bool first) {
    const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
    if (rows == 0) return false;
    // Coming in with Tab lands on the first card in sight, with Shift+Tab on the last one.
    const QRect area = m_view->viewport()->rect();
    // Probes the middle of the width, which suits both layout directions, 1 px inside the edge: in
    // a viewport 400 px high, y is 1 or 398. Where no item lies there, as below a short list, the
    // search starts from the first or last row.
    QModelIndex seen = m_view->indexAt(first ? area.topLeft() + QPoint(area.width() / 2, 1)
                                             : area.bottomLeft() + QPoint(area.width() / 2, -1));
    int row = seen.isValid() ? seen.row() : (first ? 0 : rows - 1);
    // A row in sight without an enabled button passes the search on, in the same direction, to
    // rows that may be out of sight; moveTo then scrolls there.
    for (; row >= 0 && row < rows; row += first ? 1 : -1) {
        const std::vector<Button> buttons = buttonsOfRow(row);
        const int count = static_cast<int>(buttons.size());
        for (int b = first ? 0 : count - 1; b >= 0 && b < count; b += first ? 1 : -1) {
            if (buttons[static_cast<size_t>(b)].enabled) {
                moveTo(row, b);
                return true;
            }
        }
    }
    return false;
}

// Builds a text such as "Edit — Order 12" from the button's name and the card's accessible text,
// or its display text when that is empty. Moves can call this twice, directly and through
// currentChanged; the comparison keeps an unchanged text from being sent again.
void CardButtons::announce() {
    const QString button = currentName();
    const QModelIndex index = m_view->currentIndex();
    QString card = index.data(Qt::AccessibleTextRole).toString();
    if (card.isEmpty()) card = index.data(Qt::DisplayRole).toString();
    const QString description = card.isEmpty() ? button : button + QStringLiteral(" — ") + card;
    if (m_view->accessibleDescription() == description) return;
    m_view->setAccessibleDescription(description);
    QAccessibleEvent event(m_view, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

bool CardButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport()) {
        // A click on a button moves the ring there, so the keyboard goes on from where the mouse was.
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex index = m_view->indexAt(at);
            const std::vector<Button> buttons = buttonsOfRow(index.isValid() ? index.row() : -1);
            for (int b = 0; b < static_cast<int>(buttons.size()); ++b) {
                if (buttons[static_cast<size_t>(b)].rect.contains(at)) {
                    // Only the ring moves here; the press goes on to the view, and the pressed
                    // signal is not emitted for the mouse.
                    m_button = b;
                    if (m_view->currentIndex() != index) m_view->setCurrentIndex(index);
                    announce();
                    m_view->viewport()->update();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_view) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus gained in another way, such as by a click, leaves the ring on its last button.
            // The repaint below is needed in each case because isRinged depends on focus.
            if (reason == Qt::TabFocusReason) enterFrom(true);
            if (reason == Qt::BacktabFocusReason) enterFrom(false);
            m_view->viewport()->update();
            break;
        }
        case QEvent::FocusOut:
            m_view->viewport()->update();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Combinations with Ctrl or Alt are left to the view and to shortcuts.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
            switch (key->key()) {
                case Qt::Key_Tab:
                case Qt::Key_Backtab: {
                    // Shift+Tab usually arrives as Backtab, but Tab with Shift held counts as
                    // backward too.
                    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                    // Past the last (or before the first) button, Tab goes on to the next control.
                    return step(forward);
                }
                case Qt::Key_Left:
                case Qt::Key_Right: {
                    if (currentRow() < 0) {
                        enterFrom(true);
                        return true;
                    }
                    // In a right-to-left list the Right key gives true == false, so it moves
                    // towards the row's first button.
                    const bool towardsEnd = (key->key() == Qt::Key_Right) == (m_view->layoutDirection() == Qt::LeftToRight);
                    stepInRow(towardsEnd);
                    // Consumed even at the end of the row, so the view's own Left and Right
                    // handling does not move the current item.
                    return true;
                }
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Space:
                    // Without a current row the key goes on to the view; with one it is consumed
                    // even when press() refuses a disabled button.
                    if (currentRow() < 0) break;
                    press();
                    return true;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
