/*
 * Turns stock items and sample requests into ready-to-paint cards and draws them as list rows. The
 * two card builders settle wording, dates and accent up front, the model holds the result, and the
 * delegate reads whole cards from the model instead of asking for data roles. Because the texts
 * are already in one language, the cards have to be built again when the language changes.
 * Painting takes space off one inner rectangle: the badge first, the trailing box next, and the
 * text gets what is left.
 */
#include "features/marketing/ui/inventory_cards.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/field_icons.h"
#include "shell/ui/style_color.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor inventoryRed(0xD6, 0x3B, 0x3B);
const QColor inventoryGreen(0x16, 0xC6, 0x0C);
const QColor inventoryOrange(0xFF, 0x98, 0x00);

QColor inventoryTint(const QColor& color) {
    QColor tint = color;
    // 30 of 255 is about 12% opacity, so the fill stays pale behind text or an icon drawn in the
    // full colour.
    tint.setAlpha(30);
    return tint;
}

}  // namespace

QString inventoryDateText(const QString& isoDateTime) {
    QDateTime when = QDateTime::fromString(isoDateTime.trimmed(), Qt::ISODateWithMs);
    if (!when.isValid()) when = QDateTime::fromString(isoDateTime.trimmed(), Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(isoDateTime.trimmed(), Qt::ISODate);
        // Empty or unreadable text ends here, and the card's date line then has its label with no
        // date after it.
        if (!day.isValid()) return {};
        return QLocale(QLocale::English).toString(day, QStringLiteral("MMM dd, yyyy"));
    }
    // date() is read in the value's own offset: 23:30 written with a Z suffix keeps its written
    // day even where local time is already past midnight.
    return QLocale(QLocale::English).toString(when.date(), QStringLiteral("MMM dd, yyyy"));
}

InventoryCard stockCard(const InventoryItem& item) {
    const bool out = item.quantityOnHand < 1;
    InventoryCard card;
    card.title = item.collateralDetails.name;
    card.firstLine = tr2("Type:", "النوع:") + QLatin1Char(' ') + item.collateralDetails.itemType.toUpper();
    card.secondLine = tr2("Restocked:", "تاريخ الإضافة:") + QLatin1Char(' ') + ltr(inventoryDateText(item.lastRestocked));
    card.trailing = tr2("Qty:", "الكمية:") + QLatin1Char('\n') + QString::number(item.quantityOnHand);
    // The accent is also a signal: paint() compares it with inventoryRed to choose the colour of
    // the count, so both places must use the same constant.
    card.accent = out ? inventoryRed : inventoryGreen;
    card.badge = true;
    return card;
}

QColor requestStatusColor(const QString& status) {
    if (status == QLatin1String("approved")) return inventoryGreen;
    if (status == QLatin1String("rejected")) return inventoryRed;
    return inventoryOrange;
}

InventoryCard requestCard(const SampleRequest& request) {
    InventoryCard card;
    card.title = request.collateralDetails.name;
    card.firstLine = tr2("Requested:", "المطلوب:") + QLatin1Char(' ') + QString::number(request.requestedQty) +
                     QLatin1Char(' ') + tr2("Units", "وحدات");
    card.secondLine = tr2("Date:", "التاريخ:") + QLatin1Char(' ') + ltr(inventoryDateText(request.createdAt));
    // Only the shown label is upper-cased; the colour lookup gets the raw status, because its
    // comparison is case-sensitive.
    card.trailing = request.status.toUpper();
    card.accent = requestStatusColor(request.status);
    return card;
}

InventoryCardModel::InventoryCardModel(QObject* parent) : QAbstractListModel(parent) {}

void InventoryCardModel::setCards(QList<InventoryCard> cards) {
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

// A flat list has no children, so a valid parent must report zero rows.
int InventoryCardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_cards.size()); }

QVariant InventoryCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_cards.size()) return {};
    // The title serves Qt's own uses of the display role, such as keyboard search; the delegate
    // takes the other fields through cards().
    if (role == Qt::DisplayRole) return m_cards.at(index.row()).title;
    return {};
}

InventoryCardDelegate::InventoryCardDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize InventoryCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}

void InventoryCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // Needs the concrete model: behind a proxy model the cast gives null and the row stays blank.
    const auto* model = qobject_cast<const InventoryCardModel*>(index.model());
    if (!model || index.row() >= model->cards().size()) return;
    const InventoryCard& card = model->cards().at(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect box = option.rect.adjusted(16, 6, -16, -6);
    QPainterPath shape;
    // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp under
    // antialiasing.
    shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(shape, Qt::white);
    painter->setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    QRect inner = box.adjusted(14, 10, -14, -10);
    if (card.badge) {
        // The badge takes the leading side, right in Arabic, and the inner rectangle then shrinks
        // by the badge and a 12 px gap.
        const QRect badge(rtl ? inner.right() - 44 : inner.left(), inner.center().y() - 22, 44, 44);
        QPainterPath circle;
        circle.addEllipse(QRectF(badge));
        painter->fillPath(circle, inventoryTint(card.accent));
        // 44 px less 11 px on each side leaves 22 px, the size the pixmap is asked for, so the
        // icon is not stretched.
        painter->drawPixmap(badge.adjusted(11, 11, -11, -11),
                            fieldIconPixmap(QStringLiteral("medication"), 22, card.accent));
        if (rtl)
            inner.setRight(badge.left() - 12);
        else
            inner.setLeft(badge.right() + 12);
    }

    // Trailing box or label.
    QFont trailingFont = appFont(card.badge ? 13 : 11, 800);
    const QFontMetrics trailingMetrics(trailingFont);
    const QStringList trailingLines = card.trailing.split(QLatin1Char('\n'));
    int trailingWidth = 0;
    // The box is as wide as its longest line: "Qty:" at 28 px over a count at 14 px gives 28 + 20
    // = 48 px.
    for (const QString& line : trailingLines) trailingWidth = std::max(trailingWidth, trailingMetrics.horizontalAdvance(line));
    trailingWidth += 20;
    const int trailingHeight = card.badge ? 48 : 26;
    const QRect trailing(rtl ? inner.left() : inner.right() - trailingWidth, inner.center().y() - trailingHeight / 2,
                         trailingWidth, trailingHeight);
    const QColor trailingColor = card.badge ? (card.accent == inventoryRed ? inventoryRed : kBrandBlue) : card.accent;
    QPainterPath trailingShape;
    // 13 is half of the 26 px label height, which rounds a request's status into a full pill.
    trailingShape.addRoundedRect(QRectF(trailing), card.badge ? 10 : 13, card.badge ? 10 : 13);
    painter->fillPath(trailingShape, inventoryTint(trailingColor));
    painter->setFont(trailingFont);
    painter->setPen(trailingColor);
    painter->drawText(trailing, Qt::AlignCenter, card.trailing);
    if (rtl)
        inner.setLeft(trailing.right() + 12);
    else
        inner.setRight(trailing.left() - 12);

    // The painter follows the view's direction, so a leading alignment lands on the right in Arabic.
    const Qt::Alignment start = Qt::AlignLeft | Qt::AlignVCenter;
    QFont titleFont = appFont(15, 700);
    painter->setFont(titleFont);
    painter->setPen(QColor(0x21, 0x21, 0x21));
    const QRect titleLine(inner.left(), inner.top(), inner.width(), 24);
    painter->drawText(titleLine, start, QFontMetrics(titleFont).elidedText(card.title, Qt::ElideRight, inner.width()));
    QFont lineFont = appFont(12);
    painter->setFont(lineFont);
    painter->setPen(QColor(0x75, 0x75, 0x75));
    const QFontMetrics lineMetrics(lineFont);
    // QRect::bottom() is top + height - 1, so the two lines start 25 and 45 px below the inner
    // top. The second ends 65 px down, 5 px past the 60 px inner area but within the card's 10 px
    // bottom padding.
    painter->drawText(QRect(inner.left(), titleLine.bottom() + 2, inner.width(), 20), start,
                      lineMetrics.elidedText(card.firstLine, Qt::ElideRight, inner.width()));
    painter->drawText(QRect(inner.left(), titleLine.bottom() + 22, inner.width(), 20), start,
                      lineMetrics.elidedText(card.secondLine, Qt::ElideRight, inner.width()));
    painter->restore();
}
