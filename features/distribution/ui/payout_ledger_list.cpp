/*
 * Shows payout records as hand-painted cards in a list that never scrolls by itself.
 * PayoutLedgerList::setRecords() passes the records to the model and then fixes the list's height
 * from the row count. The delegate paints from the whole record, not from the roles of data(), so
 * a change to what a card shows belongs in paint(). The constant row height ties the delegate's
 * size hint to the list's height.
 */
#include "features/distribution/ui/payout_ledger_list.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"

#include <QPainter>

void PayoutLedgerModel::setRecords(QList<PayoutRecord> records) {
    // The swap has to happen between the two reset calls, so that the view drops its old indexes
    // and reads the new row count.
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

// The delegate does not use these roles; they give the amount with its currency, and the status in
// capitals, to other readers of the model.
QVariant PayoutLedgerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_records.size()) return {};
    const PayoutRecord& r = m_records[index.row()];
    if (role == Qt::DisplayRole) return groupedAmountText(r.amount) + QLatin1Char(' ') + r.currency;
    if (role == Qt::UserRole) return r.status.toUpper();
    return {};
}

QSize PayoutLedgerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}

void PayoutLedgerDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Valid only while the view uses PayoutLedgerModel directly; with a proxy model in between,
    // index.model() would be another type and this cast wrong.
    const auto* model = static_cast<const PayoutLedgerModel*>(index.model());
    const PayoutRecord& r = model->record(index.row());
    const AppTheme& theme = appTheme();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QColor color = dashboard_look::payoutStatusColor(r.status);
    // The view paints its rows with one painter, so pen, brush and font must not leak into the
    // next row.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Taking 4 px off the top and bottom of each row leaves 8 px between neighbouring cards.
    const QRect card = option.rect.adjusted(0, 4, 0, -4);
    p->setPen(QPen(theme.colors.outlineVariant, 1));
    p->setBrush(theme.colors.surface);
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const int iconX = rtl ? card.right() - 12 - 40 : card.left() + 12;
    const QRect circle(iconX, card.center().y() - 20, 40, 40);
    QColor soft = color;
    soft.setAlphaF(0.18);
    p->setPen(Qt::NoPen);
    p->setBrush(soft);
    p->drawEllipse(circle);
    paintDistributionIcon(*p, circle.adjusted(10, 10, -10, -10), QStringLiteral("payments"), color.darker(120));

    const QString badge = r.status.toUpper();
    const QFont badgeFont = appFont(11, 700);
    // The text width plus 10 px of padding on either side. The badge is measured first because the
    // text column gets what remains between it and the icon.
    const int badgeW = QFontMetrics(badgeFont).horizontalAdvance(badge) + 20;
    const int badgeX = rtl ? card.left() + 12 : card.right() - 12 - badgeW;
    const QRect badgeRect(badgeX, card.center().y() - 12, badgeW, 24);
    p->setBrush(soft);
    p->drawRoundedRect(badgeRect, 12, 12);
    p->setPen(color.darker(130));
    p->setFont(badgeFont);
    p->drawText(badgeRect, Qt::AlignCenter, badge);

    const int textLeft = rtl ? badgeRect.right() + 12 : circle.right() + 12;
    const int textRight = rtl ? circle.left() - 12 : badgeRect.left() - 12;
    // A long badge in a narrow row could leave less than nothing, so the width stops at 0.
    const QRect text(textLeft, card.top() + 12, std::max(0, textRight - textLeft), card.height() - 24);
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    p->setPen(theme.colors.onSurface);
    p->setFont(appFont(15, 700));
    // The amount takes the upper half of the text area and the date the lower half.
    p->drawText(text.adjusted(0, 0, 0, -text.height() / 2), align | Qt::TextSingleLine,
                ltr(groupedAmountText(r.amount) + QLatin1Char(' ') + r.currency));
    p->setPen(theme.colors.onSurfaceVariant);
    p->setFont(appFont(12));
    p->drawText(text.adjusted(0, text.height() / 2, 0, 0), align | Qt::TextSingleLine,
                QFontMetrics(appFont(12)).elidedText(r.date, Qt::ElideRight, text.width()));
    p->restore();
}

PayoutLedgerList::PayoutLedgerList(QWidget* parent) : QListView(parent), m_model(new PayoutLedgerModel(this)) {
    setObjectName(QStringLiteral("PayoutLedger"));
    setModel(m_model);
    setItemDelegate(new PayoutLedgerDelegate(this));
    // Lets the view measure one row for all, which holds because sizeHint() gives the same height
    // for each.
    setUniformItemSizes(true);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

// Three records give three row heights plus 2 px; an empty list shrinks to 2 px.
void PayoutLedgerList::setRecords(QList<PayoutRecord> records) {
    m_model->setRecords(std::move(records));
    // As tall as its rows: the page scrolls, not the list.
    setFixedHeight(m_model->rowCount() * PayoutLedgerDelegate::kRowHeight + 2);
}
