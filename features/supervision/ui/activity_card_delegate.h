#pragma once

#include <QHash>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;
struct FieldVisitRecord;

// Paints one team activity as its card: the accent bar at the start edge, avatar, title, "Rep:" line with the
// time, the GPS badge, the notes box, the coaching box once coached, and the coach and "View Target" buttons.
// Cards are as tall as their wrapped notes and coaching need; the heights are kept per row until the row, the
// model or the width changes.
class ActivityCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kSpinnerRowHeight = 72;
    static constexpr int kSideInset = 16;
    static constexpr int kCardGap = 14;
    // Below the last card, so the floating quick actions never cover its buttons.
    static constexpr int kEndRoom = 72;

    enum class Button { none, coach, lead };

    struct Layout {
        QRect card;
        QRect avatar;
        QRect title;
        QRect subtitle;
        QRect gpsBadge;
        QRect notesBox;
        QRect coachingBox;
        QRect coachButton;
        QRect leadButton;
    };

    explicit ActivityCardDelegate(QObject* parent = nullptr);

    // Follows the model's changes to drop the heights that no longer hold.
    void watchModel(QAbstractItemModel* model);

    Layout layoutFor(const FieldVisitRecord& activity, const QRect& row, Qt::LayoutDirection direction) const;
    int cardHeight(const FieldVisitRecord& activity, int rowWidth) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static const FieldVisitRecord* activityOf(const QModelIndex& index);

    // The texts and colours of a card, as the language in force writes them.
    static QColor accentColor(const FieldVisitRecord& activity);
    static QString titleText(const FieldVisitRecord& activity);
    static QString repLineText(const FieldVisitRecord& activity);
    // "MMM dd, hh:mm a" in English, as the server wrote the time (no conversion); empty when it does not read.
    static QString timeText(const FieldVisitRecord& activity);
    static QString notesText(const FieldVisitRecord& activity);
    static QString coachButtonText(const FieldVisitRecord& activity);
    static QString leadButtonText();
    static QString coachingHeadingText();
    static bool leadButtonEnabled(const FieldVisitRecord& activity);

  private:
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const FieldVisitRecord& activity) const;
    void paintSpinner(QPainter* painter, const QRect& row) const;

    mutable QHash<int, int> m_heights;
    mutable int m_heightsWidth = -1;
};
