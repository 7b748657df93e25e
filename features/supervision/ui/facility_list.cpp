/*
 * Feeds facility rows to a list view, paints each as a tile of fixed height and turns a
 * left-button release into one of two signals. The delegate fetches its row through the model's
 * rowAt(), so it draws only for an index that belongs directly to a TenantFacilityModel. Painting
 * and hit testing take the WhatsApp button's place from the same function, which keeps the visible
 * button and the pressed one together. The delegate's two text lines also go into the model's
 * accessible text.
 */
#include "features/supervision/ui/facility_list.h"

#include "core/l10n/bilingual.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/card_buttons.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor facilityGreen{0x16, 0xC6, 0x0C};
const QColor facilityOrange{0xFF, 0x98, 0x00};
const QColor facilityWhatsApp{0x25, 0xD3, 0x66};

// Places a box by its distance from the leading edge. QRect::right() is the last pixel inside,
// hence the + 1. In an item from 0 to 399, a box 44 wide at distance 16 starts at 16 from left to
// right and at 340 from right to left, which leaves 16 pixels on its right.
QRect facilityPlaced(const QRect& item, int fromStart, int top, int width, int height, Qt::LayoutDirection direction) {
    const int x = direction == Qt::RightToLeft ? item.right() + 1 - fromStart - width : item.left() + fromStart;
    return QRect(x, top, width, height);
}

}  // namespace

TenantFacilityModel::TenantFacilityModel(QObject* parent) : QAbstractListModel(parent) {}

// The reset tells views to drop their indexes, and the rows may change only between the two calls.
// A null pointer is accepted and counts as an empty list. Pointers obtained from rowAt() before
// this must not be used afterwards, since the old vector may be freed here.
void TenantFacilityModel::setRows(Rows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const TenantFacilityRow* TenantFacilityModel::rowAt(int index) const {
    // An invalid QModelIndex has row -1, so it also ends here as null and callers need only test
    // the pointer.
    if (!m_rows || index < 0 || index >= static_cast<int>(m_rows->size())) return nullptr;
    return &(*m_rows)[static_cast<size_t>(index)];
}

int TenantFacilityModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent has to report none.
    return parent.isValid() || !m_rows ? 0 : static_cast<int>(m_rows->size());
}

QVariant TenantFacilityModel::data(const QModelIndex& index, int role) const {
    const TenantFacilityRow* row = rowAt(index.row());
    if (row && role == Qt::DisplayRole) return row->facilityName;
    if (row && role == Qt::AccessibleTextRole) {
        // Joins the name with both painted lines, so a screen reader gets the text of the tile in
        // full, without the ellipses of the painting.
        return row->facilityName + QStringLiteral(", ") + TenantFacilityDelegate::contactLine(*row) +
               QStringLiteral(", ") + TenantFacilityDelegate::coverageLine(*row);
    }
    return {};
}

TenantFacilityDelegate::TenantFacilityDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString TenantFacilityDelegate::contactLine(const TenantFacilityRow& row) {
    // Empty fields are not skipped; their label and separators stay in the line.
    return row.leadTypeDisplay + QStringLiteral(" • Contact: ") + row.contactPerson + QStringLiteral(" • ") + row.phone;
}

QString TenantFacilityDelegate::coverageLine(const TenantFacilityRow& row) {
    return row.regionName + QStringLiteral(" • Rep: ") + row.assignedRep + QStringLiteral(" • Visits: ") +
           QString::number(row.visitsLogged);
}

QRect TenantFacilityDelegate::whatsAppRect(const QRect& item, Qt::LayoutDirection direction) {
    // Ends 16 pixels before the trailing edge. In an item 400 wide it starts 344 from the leading
    // edge, which is x = 344 from left to right and x = 16 from right to left.
    return facilityPlaced(item, item.width() - 16 - 40, item.center().y() - 20, 40, 40, direction);
}

QRect TenantFacilityDelegate::tileRect(const QRect& item, Qt::LayoutDirection direction) {
    // The tile opens its lead from anywhere but its WhatsApp button.
    return facilityPlaced(item, 6, item.top() + 4, std::max(0, item.width() - 6 - 16 - 40 - 8), item.height() - 8,
                          direction);
}

QSize TenantFacilityDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The fixed offsets in paint() count on this height: the last line ends at 60 + 18 = 78 and
    // leaves 14 of the 92 pixels below, as many as above the title.
    return {option.rect.width(), kTileHeight};
}

void TenantFacilityDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TenantFacilityModel*>(index.model());
    const TenantFacilityRow* row = model ? model->rowAt(index.row()) : nullptr;
    if (!row) return;
    const Qt::LayoutDirection dir = option.direction;
    const QRect item = option.rect;
    // The view uses one painter for its tiles, so pen, brush, font and direction must be put back
    // at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) p->fillRect(item, QColor(0xF4, 0xF7, 0xFB));
    p->setPen(QColor(0xEC, 0xEE, 0xF1));
    p->drawLine(item.left() + 16, item.bottom(), item.right() - 16, item.bottom());

    const QColor badge = row->isActiveTenant ? facilityGreen : facilityOrange;
    const QRect icon = facilityPlaced(item, 16, item.center().y() - 22, 44, 44, dir);
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(badge, 0.14));
    p->drawEllipse(icon);
    paintShellIcon(*p, QRectF(icon).adjusted(11, 11, -11, -11), QStringLiteral("business"), badge);

    const int textStart = 16 + 44 + 14;
    // Stops 12 pixels short of the button. At a width of 400 the text starts at 74 and gets 258,
    // which ends at 332.
    const int textWidth = std::max(0, item.width() - textStart - 16 - 40 - 12);
    // Absolute: the painter would otherwise mirror an alignment that is already placed for the direction.
    const Qt::Alignment start =
        (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    p->setLayoutDirection(dir);
    QFont title = appFont(15, 700);
    p->setFont(title);
    p->setPen(QColor(0x1A, 0x1C, 0x1E));
    const QRect titleBox = facilityPlaced(item, textStart, item.top() + 14, textWidth, 22, dir);
    p->drawText(titleBox, start, QFontMetrics(title).elidedText(row->facilityName, Qt::ElideRight, titleBox.width()));
    QFont small = appFont(12);
    p->setFont(small);
    p->setPen(QColor(0x5F, 0x63, 0x68));
    const QRect first = facilityPlaced(item, textStart, item.top() + 40, textWidth, 18, dir);
    p->drawText(first, start, QFontMetrics(small).elidedText(ltr(contactLine(*row)), Qt::ElideRight, first.width()));
    const QRect second = facilityPlaced(item, textStart, item.top() + 60, textWidth, 18, dir);
    p->drawText(second, start, QFontMetrics(small).elidedText(ltr(coverageLine(*row)), Qt::ElideRight, second.width()));

    const QRect whatsApp = whatsAppRect(item, dir);
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(facilityWhatsApp, 0.14));
    p->drawEllipse(whatsApp);
    paintShellIcon(*p, QRectF(whatsApp).adjusted(9, 9, -9, -9), QStringLiteral("mark_unread_chat_alt"),
                   facilityWhatsApp.darker(115));
    // Rings are drawn last so that the tile doesn't cover them. Number 0 stands for the tile and 1
    // for the WhatsApp button.
    if (const CardButtons* keys = CardButtons::of(option.widget)) {
        keys->paintRing(p, index, 0, tileRect(item, dir), 12);
        keys->paintRing(p, index, 1, whatsApp, 20);
    }
    p->restore();
}

bool TenantFacilityDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
    // Other events return false and remain with the view; presses and moves are therefore not
    // consumed here.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    // option.rect and the mouse position share the viewport's coordinates, so they compare
    // directly. The button is tested first, and the rest of the row counts as the tile, including
    // the margins outside tileRect().
    if (whatsAppRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
        emit whatsAppPressed(index.row());
    } else {
        emit tilePressed(index.row());
    }
    return true;
}
