/*
 * Paints one agent of the downline as a card: avatar, name, territory and phone, cut pill, menu
 * dots and three figures. The model hands over a pointer to the agent's node, and the layout is
 * worked out from the row's rectangle and mirrored by hand for right-to-left languages. The static
 * geometry functions give the places without painting, so a click can be matched to what was
 * drawn. Frame and avatar disc come from kept pixmaps, while texts and icons are drawn anew on
 * each paint.
 */
#include "features/distribution/ui/downline_agent_delegate.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/downline_agent_model.h"
#include "features/distribution/ui/matrix_rules.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws text cut with an ellipsis inside box, at the start edge of the language.
void downlineText(QPainter* p, const QRect& box, const QString& text, const QFont& font, const QColor& color,
                  Qt::Alignment align) {
    // Font and pen stay changed after the call, so code that draws next has to set its own. The
    // text is shortened with the metrics of the same font it is drawn in.
    p->setFont(font);
    p->setPen(color);
    p->drawText(box, int(align | Qt::AlignVCenter), QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

}  // namespace

QSize DownlineAgentDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The view gives each card its whole width; a wider hint would push the cards past its edge.
    return {280, kCardHeight + kGap};
}

// Keeps the row's top and height but stretches it over the viewport from x = 0. Without an item
// view the rectangle comes back unchanged.
QRect DownlineAgentDelegate::fullWidth(const QRect& rect, const QWidget* view) {
    const auto* list = qobject_cast<const QAbstractItemView*>(view);
    if (!list) return rect;
    return {0, rect.top(), list->viewport()->width(), rect.height()};
}

// Expects the whole row, gap included, and removes the gap itself. In a row from x = 0 with a
// width of 400, right() is 399, so the button starts at 399 - 8 - 36 = 355; from right to left it
// starts at 8.
QRect DownlineAgentDelegate::menuButtonRect(const QRect& rect, Qt::LayoutDirection direction) {
    const QRect card = rect.adjusted(0, 0, 0, -kGap);
    const int x = direction == Qt::RightToLeft ? card.left() + 8 : card.right() - 8 - 36;
    return {x, card.top() + 12, 36, 36};
}

void DownlineAgentDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The pointer travels as a number and isn't owned here, so the node must stay alive while the
    // view paints. A null one leaves the row blank.
    const auto* node = reinterpret_cast<const FranchiseAgentNode*>(index.data(DownlineAgentModel::NodeRole).value<quintptr>());
    if (!node) return;
    const bool root = index.data(DownlineAgentModel::IsRootRole).toBool();
    const ColorScheme& c = appTheme().colors;
    const bool rtl = option.direction == Qt::RightToLeft;
    // The side is already chosen by direction; AlignAbsolute stops Qt from mirroring it a second
    // time.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QColor red = dashboard_look::kRedAccent;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect row = fullWidth(option.rect, option.widget);
    const QRect card = row.adjusted(0, 0, 0, -kGap);
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The root outranks the inactive state: an inactive root keeps the primary colour, and any
    // other inactive agent turns red.
    const QColor frame = root ? c.primary : (!node->isActive ? red : c.outlineVariant);
    const int pad = 16;
    const QRect avatar(rtl ? card.right() - pad - 44 : card.left() + pad, card.top() + 14, 44, 44);
    const QColor avatarTint = root ? c.primary : (!node->isActive ? red : c.secondary);

    // The card's frame and the avatar's disc depend only on the kind of agent and the hover: drawn once for the
    // card's size and direction, then copied.
    const int kind = (root ? 0 : !node->isActive ? 1 : 2) * 2 + (hovered ? 1 : 0);
    const qreal pixelRatio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    // The kind runs from 0 to 5: a hovered active agent below the root is 2 * 2 + 1 = 5. Anything
    // else that changes the frame's look has to become part of the kind or of the arguments, or a
    // card would show another one's picture.
    KeptPixmap::paint(*p, card.topLeft(), m_frames[kind].get(card.size(), option.direction, pixelRatio, [&](QPainter& kept) {
        // The drawing uses the view's coordinates, but the pixmap starts at 0,0. Taking off the
        // card's corner makes the result the same for each row.
        kept.translate(-card.topLeft());
        kept.setPen(QPen(frame, root ? 1.5 : 1.0));
        kept.setBrush(hovered ? c.surfaceContainerLow : c.surfaceContainerLowest);
        // The inset of 0.75 is half of the root's 1.5 pen, so the outline isn't cut off at the
        // pixmap's edge.
        kept.drawRoundedRect(QRectF(card).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
        QColor disc = avatarTint;
        disc.setAlphaF(0.14);
        kept.setPen(Qt::NoPen);
        kept.setBrush(disc);
        kept.drawEllipse(avatar);
    }));
    paintDistributionIcon(*p, QRectF(avatar).adjusted(10, 10, -10, -10), root ? QStringLiteral("star") : QStringLiteral("person"),
                          avatarTint);

    // Name, badge, territory and phone.
    const QRect menu = menuButtonRect(row, option.direction);
    const QFont nameFont = appFont(15, 800);
    const QFont smallFont = appFont(12, 500);
    const QFont pillFont = appFont(11, 800);
    const QString pillText = oneDecimalText(node->cutPercentage) + QStringLiteral("% ") + tr2("Cut", "عمولة");
    const int pillWidth = QFontMetrics(pillFont).horizontalAdvance(pillText) + 20;
    // The text lies between avatar and pill. In a card of 400 from left to right the avatar ends
    // at 59 and the text starts at 71; with a pill of 80 it ends at 355 - 8 - 80 - 8 = 259, which
    // leaves 188.
    const int textStart = rtl ? menu.right() + 8 + pillWidth + 8 : avatar.right() + 12;
    const int textEnd = rtl ? avatar.left() - 12 : menu.left() - 8 - pillWidth - 8;
    // The floor of 40 keeps the width positive on a very narrow card.
    QRect nameBox(textStart, card.top() + 14, std::max(40, textEnd - textStart), 22);
    if (root) {
        const QString badge = QStringLiteral("HQ ROOT");
        const int badgeWidth = QFontMetrics(pillFont).horizontalAdvance(badge) + 14;
        // The badge is set aside first and the name gets the rest: of 188, a badge of 70 and the
        // space of 6 leave 112.
        const int room = std::max(20, nameBox.width() - badgeWidth - 6);
        const QFontMetrics metrics(nameFont);
        // Measures the name as it will be shown, shortened to the same room, so that the badge
        // follows 6 px after the visible text and not after the full name.
        const int nameWidth = metrics.horizontalAdvance(metrics.elidedText(node->name, Qt::ElideRight, room));
        // The name gets all its room: a box cut to the name's advance clips the ink of its last letter.
        const QRect nameRoom(rtl ? nameBox.right() - room + 1 : nameBox.left(), nameBox.top(), room, 22);
        downlineText(p, nameRoom, node->name, nameFont, c.onSurface, start);
        const QRect badgeBox(rtl ? nameBox.right() - nameWidth - 6 - badgeWidth : nameBox.left() + nameWidth + 6,
                             nameBox.top() + 2, badgeWidth, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(c.primary);
        p->drawRoundedRect(badgeBox, 9, 9);
        p->setFont(pillFont);
        p->setPen(c.onPrimary);
        p->drawText(badgeBox, Qt::AlignCenter, badge);
    } else {
        downlineText(p, nameBox, node->name, nameFont, c.onSurface, start);
    }
    // Moved down by 24 with the width unchanged, so the second line stops short of the pill like
    // the first.
    downlineText(p, nameBox.translated(0, 24), node->territory + QStringLiteral(" • ") + node->phone, smallFont,
                 c.onSurfaceVariant, start);

    // Cut pill and menu dots.
    const QRect pill(rtl ? menu.right() + 8 : menu.left() - 8 - pillWidth, card.top() + 18, pillWidth, 24);
    QColor pillFill = c.primary;
    pillFill.setAlphaF(0.12);
    p->setPen(Qt::NoPen);
    p->setBrush(pillFill);
    p->drawRoundedRect(pill, 12, 12);
    p->setFont(pillFont);
    p->setPen(c.primary);
    p->drawText(pill, Qt::AlignCenter, pillText);
    paintDistributionIcon(*p, QRectF(menu).adjusted(6, 6, -6, -6), QStringLiteral("more_vert"), c.onSurfaceVariant);

    // Figures.
    const QRect figures(card.left() + pad, card.top() + 76, card.width() - 2 * pad, 58);
    const std::pair<QString, double> values[] = {
        {tr2("Direct Sales", "المبيعات المباشرة"), node->directSales},
        {tr2("Team Volume", "مبيعات الفريق"), node->teamSales},
        {tr2("Override Profit", "الأرباح التراكمية"), node->overrideEarnings},
    };
    // Whole-number division: a card of 400 leaves 368 for the figures, so each column is 122 wide
    // and 2 px stay free at the right.
    const int column = figures.width() / 3;
    for (int i = 0; i < 3; ++i) {
        // From right to left the first figure goes to slot 2, so the reading order stays direct
        // sales, team volume, profit.
        const int slot = rtl ? 2 - i : i;
        const QRect cell(figures.left() + slot * column, figures.top(), column, figures.height());
        downlineText(p, QRect(cell.left() + 4, cell.top() + 6, cell.width() - 8, 18), values[i].first, appFont(11, 600),
                     c.onSurfaceVariant, Qt::AlignHCenter);
        downlineText(p, QRect(cell.left() + 4, cell.top() + 28, cell.width() - 8, 22), ltr(matrix_rules::moneyText(values[i].second)),
                     appFont(13, 800), i == 2 ? c.primary : c.onSurface, Qt::AlignHCenter);
        // The line stands on the side facing the previous figure, so the first column has none.
        // The pen is set again here because downlineText left the text colour in it.
        if (i > 0) {
            p->setPen(QPen(c.outlineVariant, 1));
            const int x = rtl ? cell.right() : cell.left();
            p->drawLine(x, cell.top() + 8, x, cell.bottom() - 8);
        }
    }
    p->restore();
}
