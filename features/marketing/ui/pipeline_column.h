#pragma once

#include "features/marketing/ui/pipeline_stage.h"

#include <QWidget>

class LeadListModel;
class LeadListView;
class LeadStageFilter;
class QLabel;

// One stage of the board, 340 px wide: a 4 px top edge in the stage colour, the stage label with the number of
// its leads, and the cards of its leads below. Tinted while a dragged card hovers over it.
class PipelineColumn : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 340;

    PipelineColumn(const PipelineStage& stage, LeadListModel* leads, QWidget* parent = nullptr);

    const PipelineStage& stage() const { return m_stage; }
    LeadListView* view() const { return m_view; }
    LeadStageFilter* filter() const { return m_filter; }
    int leadCount() const;
    QString countText() const;
    QLabel* titleLabel() const { return m_title; }
    void setDropHighlight(bool on);
    bool isDropHighlighted() const { return m_highlight; }
    void retranslate();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void updateCount();

    const PipelineStage& m_stage;
    LeadStageFilter* m_filter;
    LeadListView* m_view;
    QLabel* m_title;
    QLabel* m_count;
    bool m_highlight = false;
};
