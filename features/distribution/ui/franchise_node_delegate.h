#pragma once

#include <QSet>
#include <QStyledItemDelegate>

#include <functional>

// Paints each row of the downline as a FranchiseNodeCard and turns clicks on its toggle and menu into signals;
// the rest of the card takes no click.
class FranchiseNodeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Whether the node at an index is open, the view's own root, or waiting on its manage request.
    struct Probe {
        std::function<bool(const QModelIndex&)> isExpanded;
        std::function<bool(const QModelIndex&)> isRoot;
        std::function<bool(const QModelIndex&)> isBusy;
    };

    FranchiseNodeDelegate(Probe probe, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void toggleClicked(const QModelIndex& index);
    void menuClicked(const QModelIndex& index, const QPoint& globalPos);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    Probe m_probe;
};
