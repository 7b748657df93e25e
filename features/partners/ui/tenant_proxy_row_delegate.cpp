/*
 * Draws each list row by hand as a rounded card and reports the row size to the view. Painting
 * reads the whole row struct straight from the model, places the avatar and the tag at opposite
 * ends, and gives the remaining width to the title and subtitle. Positions are mirrored for
 * right-to-left layouts.
 */
#include "features/partners/ui/tenant_proxy_row_delegate.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/partners/ui/tenant_proxy_row_model.h"
#include "features/partners/ui/turnkey_icons.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

void TenantProxyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast requires the view to use TenantProxyRowModel directly; with a proxy model in
    // between it yields null and the row stays unpainted.
    const auto* model = qobject_cast<const TenantProxyRowModel*>(index.model());
    if (!model || index.row() >= model->rows().size()) return;
    const TenantProxyRow& row = model->rows()[index.row()];
    const ColorScheme& colors = appTheme().colors;
    const bool rtl = option.direction == Qt::RightToLeft;

    // The view reuses one painter for its rows, so pen, brush and font changes must be undone by
    // the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(16, 6, -16, -6);
    QPainterPath path;
    path.addRoundedRect(card, 14, 14);
    painter->fillPath(path, colors.surfaceContainerLowest);
    painter->setPen(QPen(colors.outlineVariant, 1));
    painter->drawPath(path);

    const double avatar = 44;
    // For a card spanning x 16 to 384, the avatar starts at 16 + 14 = 30 left-to-right, or at 384
    // - 14 - 44 = 326 right-to-left.
    const double avatarX = rtl ? card.right() - 14 - avatar : card.left() + 14;
    const QRectF disc(avatarX, card.center().y() - avatar / 2, avatar, avatar);
    QColor tint = row.avatarColor;
    tint.setAlphaF(0.15);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(disc);
    const QPixmap icon = turnkeyPixmap(row.icon, 24, row.avatarColor);
    painter->drawPixmap(QPointF(disc.center().x() - 12, disc.center().y() - 12), icon);

    // The tag first: the texts take what is left of the width.
    QFont tagFont = appFont(11, 800);
    const QFontMetricsF tagMetrics(tagFont);
    // The pill is the text plus 16 px, capped at a third of the card: a 368 px card allows about
    // 122 px, and longer tags are elided. An empty tag takes no width.
    const double tagWidth = row.tag.isEmpty() ? 0 : std::min(card.width() / 3, tagMetrics.horizontalAdvance(row.tag) + 16);
    const double tagX = rtl ? card.left() + 14 : card.right() - 14 - tagWidth;
    if (!row.tag.isEmpty()) {
        const QRectF tagRect(tagX, card.center().y() - 12, tagWidth, 24);
        QColor tagFill = row.tagColor;
        tagFill.setAlphaF(0.14);
        painter->setBrush(tagFill);
        painter->drawRoundedRect(tagRect, 8, 8);
        painter->setFont(tagFont);
        painter->setPen(row.tagColor);
        painter->drawText(tagRect, Qt::AlignCenter, tagMetrics.elidedText(row.tag, Qt::ElideRight, tagWidth - 12));
    }

    // The texts lie between avatar and tag, whichever side each is on. On a very narrow card the
    // end can fall before the start, so the widths below are clamped to 0.
    const double textStart = rtl ? tagX + tagWidth + 12 : disc.right() + 14;
    const double textEnd = rtl ? disc.left() - 14 : tagX - 12;
    const QRectF titleRect(textStart, card.top() + 14, std::max(0.0, textEnd - textStart), 24);
    const QRectF subtitleRect(textStart, card.top() + 40, std::max(0.0, textEnd - textStart), 20);
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QFont titleFont = appFont(15, 700);
    painter->setFont(titleFont);
    painter->setPen(colors.onSurface);
    painter->drawText(titleRect, align, QFontMetricsF(titleFont).elidedText(row.title, Qt::ElideRight, titleRect.width()));
    QFont subtitleFont = appFont(13);
    painter->setFont(subtitleFont);
    painter->setPen(colors.onSurfaceVariant);
    painter->drawText(subtitleRect, align,
                      QFontMetricsF(subtitleFont).elidedText(row.subtitle, Qt::ElideRight, subtitleRect.width()));
    painter->restore();
}

QSize TenantProxyRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The rows span the view's width, whatever width the first row was measured at.
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    return QSize(view ? view->viewport()->width() : 1, kRowHeight);
}
