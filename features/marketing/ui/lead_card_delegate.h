#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QPainter;
struct Lead;

// Paints one lead as the board's card: the stage stripe at the start edge, the lead-type badge, the title with
// its priority chip, the physician and specialty, the stage and score line and, in the list only, "Deploy
// Tenant OS" for an unconverted lead when the role may deploy. In the board the card ends in a drag handle.
// Rows are of two fixed heights (with or without the deploy button), so long texts are cut, never taller.
class LeadCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kCardHeight = 162;
    static constexpr int kDeployHeight = 44;
    static constexpr int kSpinnerHeight = 56;

    LeadCardDelegate(bool board, QObject* parent = nullptr);

    void setMayDeploy(bool mayDeploy) { m_mayDeploy = mayDeploy; }
    bool mayDeploy() const { return m_mayDeploy; }
    bool isBoard() const { return m_board; }
    // The lead being dragged shows at 30 % in its place.
    void setDraggedLead(QString id) { m_dragged = std::move(id); }

    // Whether the card of this lead carries the deploy button.
    bool showsDeploy(const Lead& lead) const;
    // The deploy button within a row's rectangle, laid out for the direction; empty without one.
    QRect deployRect(const QRect& row, const Lead& lead, Qt::LayoutDirection direction) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Paints the card of a lead into rect (a row's rectangle): also the picture a drag carries.
    void paintCard(QPainter* painter, const QRect& row, const Lead& lead, Qt::LayoutDirection direction,
                   bool hovered) const;

    // The lead of a row of the lead model or of a filter over it.
    static const Lead* leadOf(const QModelIndex& index);

    // The texts of a card, as the current language writes them.
    static QString classChipText(const Lead& lead);
    static QString subtitleText(const Lead& lead);
    // The subtitle's font: the app font, with the emoji families for the doctor at its start.
    static QFont subtitleFont();
    static QString stageLineText(const Lead& lead);
    static QString scoreText(const Lead& lead);

  private:
    void paintSpinner(QPainter* painter, const QRect& row) const;

    bool m_board;
    bool m_mayDeploy = false;
    QString m_dragged;
};
