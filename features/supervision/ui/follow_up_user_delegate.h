#pragma once

#include <QRect>
#include <QStyledItemDelegate>

#include <vector>

struct FollowUpUser;

// Paints one user of the outreach centre as its card: the check box, the role avatar, the name block (name,
// contact number and joining date), the role badge, the facility line when there is one, and the three action
// buttons. Clicks on those parts come out as signals; the rest of the card does nothing.
class FollowUpUserDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kCardHeight = 146;
    static constexpr int kFacilityHeight = 24;
    static constexpr int kSpinnerHeight = 56;

    enum class Part { none, checkBox, name, whatsApp, log, makeLead };

    explicit FollowUpUserDelegate(QObject* parent = nullptr);

    // While a conversion runs the "Make Lead" buttons are off.
    void setConversionRunning(bool running) { m_converting = running; }
    bool conversionRunning() const { return m_converting; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where a part of the card lies within a row's rectangle, for the direction.
    QRect partRect(Part part, const QRect& row, const FollowUpUser& user, Qt::LayoutDirection direction) const;
    Part partAt(const QPoint& pos, const QRect& row, const FollowUpUser& user, Qt::LayoutDirection direction) const;

    // The parts a press acts on, in reading order, and what each is called for screen readers.
    static const std::vector<Part>& pressableParts();
    static QString partName(Part part, const FollowUpUser& user);

    // The card's texts as the current language writes them.
    static QString subtitleText(const FollowUpUser& user);
    static QString facilityText(const FollowUpUser& user);
    // date_joined as "yyyy-MM-dd" (an ISO date or date and time, in local time); "" when unreadable.
    static QString joinedDateText(const QString& dateJoined);

  signals:
    void partClicked(qint64 userId, FollowUpUserDelegate::Part part);

  private:
    void paintCard(QPainter* p, const QRect& row, const FollowUpUser& user, bool selected,
                   Qt::LayoutDirection direction) const;
    void paintSpinner(QPainter* p, const QRect& row) const;

    bool m_converting = false;
};
