/*
 * Paints the action cell and turns a left click on its button into fulfillRequested. Painting and
 * hit testing both take the button's place from buttonRect, so what looks clickable is what
 * reacts. The order's number and state are read from the index by role, which also works through a
 * proxy, and the pending set comes from the owner by setPending. That setter only stores the set,
 * so the owner has to repaint the view after it.
 */
#include "features/distribution/ui/procurement_action_delegate.h"

#include "core/theme/text_styles.h"
#include "features/distribution/ui/procurement_grid_model.h"
#include "features/distribution/ui/supplier_icons.h"
#include "shell/ui/style_color.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kProcurementCompletedGreen(0x2E, 0x7D, 0x32);

}  // namespace

ProcurementActionDelegate::ProcurementActionDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Shrinks with a small cell and stops at 104 by 28. A 150 by 40 cell at the origin gives a button
// at x 8, or at x 38 right to left (150 - 8 - 104), and at y 6, which leaves 6 pixels above and
// below.
QRect ProcurementActionDelegate::buttonRect(const QRect& cell, Qt::LayoutDirection direction) {
    const int height = std::min(28, cell.height() - 6);
    const int width = std::min(104, cell.width() - 12);
    // At the cell's start edge: the right in a right-to-left grid.
    const int left = direction == Qt::RightToLeft ? cell.right() + 1 - 8 - width : cell.left() + 8;
    return QRect(left, cell.center().y() - height / 2 + 1, width, height);
}

void ProcurementActionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyledItemDelegate::paint(painter, background, index);

    // Font, pen, direction and render hint are put back at the end, as the view paints its other
    // cells with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ProcurementGridModel::FulfilledRole).toBool()) {
        painter->setFont(appFont(13, 700));
        painter->setPen(kProcurementCompletedGreen);
        // English in both languages: it reads left to right, at the cell's start edge.
        const bool rtl = option.direction == Qt::RightToLeft;
        painter->setLayoutDirection(Qt::LeftToRight);
        painter->drawText(option.rect.adjusted(rtl ? 4 : 8, 0, rtl ? -8 : -4, 0),
                          (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                          QStringLiteral("✅ Completed"));
    } else {
        const bool off = isPending(index.data(ProcurementGridModel::PoNumberRole).toString());
        const QRect button = buttonRect(option.rect, option.direction);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(button), 6, 6);
        painter->fillPath(pill, off ? QColor(0xBD, 0xBD, 0xBD) : kBrandBlue);
        const QPixmap icon = supplierPixmap(QStringLiteral("local_shipping"), 16, Qt::white);
        // The icon spans 10 to 26 of the button, so the text starting at 30 keeps a gap of 4.
        const QRect iconBox(button.left() + 10, button.center().y() - 8, 16, 16);
        painter->drawPixmap(iconBox, icon);
        painter->setFont(appFont(12, 700));
        painter->setPen(Qt::white);
        painter->setLayoutDirection(Qt::LeftToRight);
        painter->drawText(button.adjusted(30, 0, -6, 0), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
                          QStringLiteral("Fulfill"));
    }
    painter->restore();
}

bool ProcurementActionDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || index.data(ProcurementGridModel::FulfilledRole).toBool()) return false;
    if (!buttonRect(option.rect, option.direction).contains(mouse->position().toPoint())) return false;
    const QString poNumber = index.data(ProcurementGridModel::PoNumberRole).toString();
    // A click on a pending button counts as handled but emits nothing, so a second click cannot
    // ask for the same order again.
    if (isPending(poNumber)) return true;
    emit fulfillRequested(poNumber);
    return true;
}
