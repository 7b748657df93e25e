#include "features/distribution/ui/franchise_node_card.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/franchise_tree_rules.h"
#include "shell/ui/kept_pixmap.h"

#include <QHash>

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kRootFill(0x0A, 0x25, 0x4A);
const QColor kFill(0x07, 0x1B, 0x36);
const QColor kGreenFranchiseNodeCard(0x69, 0xF0, 0xAE);
const QColor kAmberFranchiseNodeCard(0xFF, 0xC1, 0x07);
const QColor kGrey(0x94, 0xA3, 0xB8);

QColor alpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// A rect placed from the start edge: mirrored inside `within` for right-to-left.
QRect fromStart(const QRect& within, int x, int y, int w, int h, bool rtl) {
    return rtl ? QRect(within.right() + 1 - x - w, y, w, h) : QRect(within.left() + x, y, w, h);
}

// The kept frame of one look of card: the accent, root or not, hovered, active, with or without children (the
// avatar moves) and the card's width. Cards of other widths or looks than the recent ones draw their own, and the
// set starts over once it holds more than a few dozen.
KeptPixmap& frameOf(const FranchiseNodeCard::Geometry& g, const QColor& accent, const FranchiseAgentNode& node,
                    const FranchiseNodeCard::Look& look) {
    static QHash<QString, KeptPixmap> frames;
    const QString key = QStringLiteral("%1 %2%3%4%5 %6").arg(accent.rgba()).arg(int(look.isRoot)).arg(int(look.hovered))
                            .arg(int(node.isActive)).arg(int(!g.toggle.isNull())).arg(g.body.width());
    if (frames.size() > 64 && !frames.contains(key)) frames.clear();
    return frames[key];
}

}  // namespace

QString FranchiseNodeCard::cutText(double cut) { return oneDecimalText(cut) + QStringLiteral("% ") + tr2("Cut", "عمولة"); }

QString FranchiseNodeCard::amountText(double amount) { return groupedAmountText(amount) + QStringLiteral(" YER"); }

FranchiseNodeCard::Geometry FranchiseNodeCard::geometry(const QRect& row, const FranchiseAgentNode& node, bool rtl) {
    Geometry g;
    g.body = QRect(row.left(), row.top(), row.width(), std::min(kHeight, row.height() - kGap));
    const QRect inner = g.body.adjusted(12, 10, -12, -10);
    int x = 0;
    if (!node.children.empty()) {
        g.toggle = fromStart(inner, 0, inner.top() + 6, 28, 28, rtl);
        x = 32;
    } else {
        x = 8;
    }
    g.avatar = fromStart(inner, x, inner.top(), 40, 40, rtl);
    x += 48;
    const int menuW = 28;
    const int chipW = 96;
    g.menu = fromStart(inner, inner.width() - menuW, inner.top() + 6, menuW, 28, rtl);
    g.chip = fromStart(inner, inner.width() - menuW - 8 - chipW, inner.top() + 8, chipW, 24, rtl);
    g.text = fromStart(inner, x, inner.top(), std::max(0, inner.width() - x - menuW - chipW - 16), 42, rtl);
    g.strip = QRect(inner.left(), inner.top() + 50, inner.width(), inner.height() - 50);
    return g;
}

void FranchiseNodeCard::paint(QPainter& p, const QRect& row, const FranchiseAgentNode& node, const Look& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentForDepth(look.depth);
    const Geometry g = geometry(row, node, look.rtl);

    // The L-shaped connector from the parent's side into the card.
    if (!look.isRoot) {
        p.setPen(QPen(alpha(accent, 0.5), 2));
        const int x = look.rtl ? g.body.right() + kIndent / 2 : g.body.left() - kIndent / 2;
        const int end = look.rtl ? g.body.right() : g.body.left();
        p.drawLine(x, row.top() - kGap, x, g.body.top() + 30);
        p.drawLine(x, g.body.top() + 30, end, g.body.top() + 30);
    }

    // The card's shape, the avatar's disc and the figures' strip are the same on every card of one look: drawn
    // once for the card's size and direction, then copied.
    const qreal pixelRatio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    KeptPixmap::paint(p, g.body.topLeft(), frameOf(g, accent, node, look).get(g.body.size(), look.rtl ? Qt::RightToLeft : Qt::LeftToRight, pixelRatio, [&](QPainter& kept) {
        kept.translate(-g.body.topLeft());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(g.body).adjusted(1, 1, -1, -1), 16, 16);
        kept.setPen(look.isRoot ? QPen(accent, 2) : QPen(alpha(accent, look.hovered ? 0.6 : 0.3), 1));
        kept.setBrush(look.isRoot ? kRootFill : kFill);
        kept.drawPath(shape);
        kept.setPen(Qt::NoPen);
        kept.setBrush(alpha(node.isActive ? accent : QColor(Qt::red), 0.2));
        kept.drawEllipse(g.avatar);
        kept.setBrush(QColor(0, 0, 0, 70));
        kept.drawRoundedRect(g.strip, 10, 10);
    }));

    if (!g.toggle.isNull()) {
        paintDistributionIcon(p, g.toggle, look.expanded ? QStringLiteral("indeterminate_check_box") : QStringLiteral("add_box"),
                              accent);
    }
    const QColor avatarColor = node.isActive ? accent : dashboard_look::kRedAccent;
    paintDistributionIcon(p, g.avatar.adjusted(10, 10, -10, -10),
                          look.isRoot ? QStringLiteral("star") : QStringLiteral("person"), avatarColor);

    // Name (with the root's badge) over territory and phone.
    QFont nameFont = appFont(look.isRoot ? 16 : 14, 700);
    p.setFont(nameFont);
    const QFontMetrics nameMetrics(nameFont);
    const QString badge = tr2("ROOT HQ", "رئيس الشبكة");
    const QFont badgeFont = appFont(10, 700);
    const int badgeW = look.isRoot ? QFontMetrics(badgeFont).horizontalAdvance(badge) + 12 : 0;
    const int nameRoom = std::max(0, g.text.width() - (badgeW ? badgeW + 8 : 0));
    const QString name = nameMetrics.elidedText(node.name, Qt::ElideRight, nameRoom);
    const int nameW = nameMetrics.horizontalAdvance(name);
    // The name gets all its room: a box cut to the name's advance clips the ink of its last letter.
    const QRect nameRect = fromStart(g.text, 0, g.text.top(), nameRoom, 22, look.rtl);
    p.setPen(Qt::white);
    // Absolute sides: the painter would mirror a plain left or right in a right-to-left view once more.
    const int startSide = Qt::AlignVCenter | Qt::AlignAbsolute | (look.rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.drawText(nameRect, startSide | Qt::TextSingleLine, name);
    if (look.isRoot) {
        const QRect badgeRect = fromStart(g.text, nameW + 8, g.text.top() + 3, badgeW, 17, look.rtl);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(accent, 0.2));
        p.drawRoundedRect(badgeRect, 6, 6);
        p.setPen(accent);
        p.setFont(badgeFont);
        p.drawText(badgeRect, Qt::AlignCenter, badge);
    }
    const QFont subFont = appFont(12);
    p.setFont(subFont);
    p.setPen(kGrey);
    const QString sub = QFontMetrics(subFont).elidedText(node.territory + QStringLiteral(" • ") + ltr(node.phone),
                                                         Qt::ElideRight, g.text.width());
    p.drawText(QRect(g.text.left(), g.text.top() + 22, g.text.width(), 20),
               startSide | Qt::TextSingleLine, sub);

    // Cut chip and the menu button.
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(accent, 0.15));
    p.drawRoundedRect(g.chip, 12, 12);
    p.setPen(accent);
    p.setFont(appFont(12, 700));
    p.drawText(g.chip, Qt::AlignCenter, ltr(cutText(node.cutPercentage)));
    paintDistributionIcon(p, g.menu.adjusted(2, 2, -2, -2), QStringLiteral("more_vert"), look.busy ? kGrey.darker(150) : Qt::white);

    // The figures on their strip.
    const struct {
        QString label;
        double amount;
        QColor color;
    } figures[] = {{tr2("Direct Sales", "المبيعات المباشرة"), node.directSales, Qt::white},
                   {tr2("Team Volume", "مبيعات الفريق"), node.teamSales, kGreenFranchiseNodeCard},
                   {tr2("Override Profit", "الأرباح التراكمية"), node.overrideEarnings, kAmberFranchiseNodeCard}};
    const int cellW = g.strip.width() / 3;
    for (int i = 0; i < 3; ++i) {
        const QRect cell = fromStart(g.strip, i * cellW, g.strip.top(), cellW, g.strip.height(), look.rtl);
        if (i > 0) {
            p.setPen(QPen(QColor(255, 255, 255, 30), 1));
            const int x = look.rtl ? cell.right() : cell.left();
            p.drawLine(x, cell.top() + 8, x, cell.bottom() - 8);
        }
        p.setPen(kGrey);
        p.setFont(appFont(11));
        p.drawText(cell.adjusted(4, 4, -4, -cell.height() / 2), Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(appFont(11)).elidedText(figures[i].label, Qt::ElideRight, cell.width() - 8));
        p.setPen(figures[i].color);
        p.setFont(appFont(13, 700));
        p.drawText(cell.adjusted(4, cell.height() / 2 - 4, -4, -2), Qt::AlignCenter | Qt::TextSingleLine,
                   ltr(amountText(figures[i].amount)));
    }
    p.restore();
}
