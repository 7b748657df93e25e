#pragma once

#include "core/models/campaign.h"
#include "shell/ui/kept_pixmap.h"

#include <QElapsedTimer>
#include <QStyledItemDelegate>

// What one campaign card shows, in the language in force.
struct CampaignCard {
    QString name;
    QString status;       // upper case
    bool active = false;  // the status is "active"
    QString description;  // or the fallback note
    QString totalLabel;
    QString totalValue;
    QString convertedLabel;
    QString convertedValue;
    double barShare = 0;  // 0..1 as drawn; a share above 1 draws full
    QString startText;    // "Starts:" and the date
    QString roiText;      // percent, "% " and "Expected ROI"
};

// Paints the campaign grid's cards: the card of a campaign, its hover lift and its entrance (fade and scale from
// 0.95 over 375 ms, staggered by the card's place in the grid).
class CampaignCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 375;
    static constexpr int kStepMs = 60;

    explicit CampaignCardDelegate(QObject* parent = nullptr);

    static CampaignCard buildCampaignCard(const Campaign& campaign);

    void setCellSize(QSize size) { m_cell = size; }
    void setColumns(int columns) { m_columns = columns; }
    // Starts the entrance of the first `count` cards from now.
    void startEntrance(int count);
    bool isEntering() const;
    // Entrance progress of a card, 0..1 (1 when it plays no entrance).
    double entranceOf(int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The frame of a card (see paint) for the cell's size, at rest or lifted, with its margin for the shadow.
    const QPixmap& cardFrame(QSize cell, Qt::LayoutDirection direction, bool active, bool lifted,
                             qreal pixelRatio) const;

    QSize m_cell{320, 220};
    int m_columns = 1;
    int m_entering = 0;
    QElapsedTimer m_clock;
    // The body, border, shadow, figures box, bar track and calendar icon every card shares, for an inactive and an
    // active card, at rest and lifted: drawn once for the cell's size, direction and pixel ratio and then copied.
    mutable KeptPixmap m_frames[2][2];
};
