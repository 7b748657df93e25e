#pragma once

#include "features/marketing/data/facility_summary.h"
#include "shell/ui/kept_pixmap.h"

#include <QAbstractListModel>
#include <QFont>
#include <QList>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>

// The facilities of one audience drilldown as list rows.
class AudienceFacilityModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PhoneRole = Qt::UserRole + 1 };

    explicit AudienceFacilityModel(QObject* parent = nullptr);

    void setRows(const QList<FacilitySummary>& rows);
    const QList<FacilitySummary>& rows() const { return m_rows; }
    const FacilitySummary* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FacilitySummary> m_rows;
};

// Paints one facility card: the name with the WhatsApp button at its end, "governorate - region • contact" and
// the sector's figures spread across the width. Every card of a sector has the same height.
class AudienceFacilityDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    explicit AudienceFacilityDelegate(QString sector, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where a card's WhatsApp button sits inside the row's rect.
    QRect chatButtonRect(const QStyleOptionViewItem& option) const;
    bool hasFigures() const { return m_hasFigures; }

signals:
    void chatRequested(const QString& phone);

private:
    QRect cardRect(const QRect& row) const;
    const QPixmap& cardBackdrop(const QStyleOptionViewItem& option, qreal pixelRatio) const;

    QString m_sector;
    bool m_hasFigures;
    // Made once: a card paints with the same four fonts.
    QFont m_nameFont;
    QFont m_subtitleFont;
    QFont m_labelFont;
    QFont m_valueFont;
    // The card's frame, shadow, chat disc and figures' band: the same on every card of a list, so drawn once for
    // the card's size, direction and pixel ratio and then copied.
    mutable KeptPixmap m_backdrop;
};

// The scrolling list of the cards (uniform heights, scrolls by pixel, no selection).
class AudienceFacilityView : public QListView {
    Q_OBJECT
public:
    explicit AudienceFacilityView(QWidget* parent = nullptr);
};
