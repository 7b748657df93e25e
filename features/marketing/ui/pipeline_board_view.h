#pragma once

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <vector>

class LeadListModel;
class PipelineColumn;

// The board: the six stage columns side by side over the one lead model, scrolling sideways. A card lifted in
// any column follows the pointer as its picture at 80 %; released over a column, the board emits leadDropped
// with that column's stage (its own column included). The board moves nothing itself.
class PipelineBoardView : public QScrollArea {
    Q_OBJECT
  public:
    explicit PipelineBoardView(LeadListModel* leads, QWidget* parent = nullptr);
    // The picture of a card being dragged lies over the window, not on the board: it goes with the board.
    ~PipelineBoardView() override;

    const std::vector<PipelineColumn*>& columns() const { return m_columns; }
    PipelineColumn* column(const QString& stageKey) const;
    // The column under a global position, or nullptr.
    PipelineColumn* columnAt(const QPoint& globalPos) const;
    // The picture that follows the pointer while a card is dragged.
    QWidget* dragPicture() const { return m_ghost.data(); }
    void retranslate();

  signals:
    void leadTapped(const QString& leadId);
    void leadDropped(const QString& leadId, const QString& stageKey);

  protected:
    // The board has no height to scroll: a turn of the wheel that no column's list takes moves it sideways, so the
    // columns past the window's edge come into view with a mouse wheel as with the scroll bar.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void startDrag(const QPixmap& picture, const QPoint& grabOffset, const QPoint& globalPos);
    void moveDrag(const QPoint& globalPos);
    void endDrag(const QString& leadId, const QPoint& globalPos);

    std::vector<PipelineColumn*> m_columns;
    QPointer<QLabel> m_ghost;
    QPoint m_grab;
};
