#pragma once

#include "features/supervision/data/doctor_portfolio_row.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

// The doctors of a specialty drilldown as a list model; the rows are shared with the state that holds them.
class DoctorPortfolioModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using Rows = std::shared_ptr<const std::vector<DoctorPortfolioRow>>;
    static constexpr int RowRole = Qt::UserRole + 1;

    explicit DoctorPortfolioModel(QObject* parent = nullptr);
    void setRows(Rows rows);
    const DoctorPortfolioRow* rowAt(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    Rows m_rows;
};

// Paints one doctor card and answers presses on its WhatsApp and "Dossier" controls.
class DoctorPortfolioDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kCardHeight = 188;
    static constexpr int kGap = 12;

    explicit DoctorPortfolioDelegate(QObject* parent = nullptr);

    // The name a card shows: the Arabic one in Arabic when there is one.
    static QString shownName(const DoctorPortfolioRow& row, bool arabic);
    // The WhatsApp greeting, in Arabic whatever the interface language.
    static QString whatsAppGreeting(const DoctorPortfolioRow& row);
    // Where the controls sit inside an item's rectangle, for the layout direction.
    static QRect whatsAppRect(const QRect& item, Qt::LayoutDirection direction);
    static QRect dossierRect(const QRect& item, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  signals:
    void whatsAppPressed(int row);
    void dossierPressed(int row);
};
