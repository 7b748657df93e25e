#pragma once

#include <QListView>
#include <QPoint>
#include <QString>

class LeadCardDelegate;
class LeadListModel;
class QTimer;

// A column of lead cards over the lead model or a filter of it. A tap on a card emits leadTapped, a tap on its
// deploy button deployRequested. With dragging on (the board), a press held for 150 ms lifts the card instead:
// dragStarted, then dragMoved for every move and dragEnded where the button is released (global positions).
class LeadListView : public QListView {
    Q_OBJECT
  public:
    static constexpr int kLongPressMs = 150;

    LeadListView(LeadCardDelegate* delegate, QWidget* parent = nullptr);

    LeadCardDelegate* cardDelegate() const { return m_delegate; }
    void setDragging(bool enabled) { m_dragEnabled = enabled; }
    bool isDragging() const { return !m_dragId.isEmpty(); }
    // The lead id of a row of this view's model.
    QString leadIdAt(const QModelIndex& index) const;
    void setModel(QAbstractItemModel* model) override;
    // Emits nearEnd once the rows are laid out, when the list is within 200 px of its end or not filled.
    void checkNearEnd();
    // The card of a row as the drag carries it: 320 px wide.
    QPixmap cardPicture(const QModelIndex& index) const;

  signals:
    void leadTapped(const QString& leadId);
    void deployRequested(const QString& leadId);
    void dragStarted(const QString& leadId, const QPixmap& picture, const QPoint& grabOffset, const QPoint& globalPos);
    void dragMoved(const QPoint& globalPos);
    void dragEnded(const QString& leadId, const QPoint& globalPos);
    // The list has been scrolled to within 200 px of its end, or its rows do not fill it.
    void nearEnd();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void beginDrag();

    LeadCardDelegate* m_delegate;
    bool m_dragEnabled = false;
    QTimer* m_pressTimer;
    QTimer* m_spinnerTick;
    QPersistentModelIndex m_pressed;
    QPoint m_pressPos;
    QPoint m_lastGlobal;
    QString m_dragId;
    bool m_checkPending = false;
};
