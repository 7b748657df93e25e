/*
 * Lets the user search a list of specialties and pick one in a bottom sheet. Typing in the search
 * field resets the model to the entries that match, and the delegate paints them. A click packs
 * the entry's key and label into a map and closes the sheet with it; openSpecialtyPicker, waiting
 * on the sheet's result, turns that map back into an entry through specialtyFromVariant. The click
 * handler and that function must therefore agree on the map's keys.
 */
#include "shell/ui/clinical_field_picker_sheet.h"

#include "shell/ui/accessible_name.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/icons.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 56;

// Paints each row itself, mirrored by hand for right-to-left, with a round badge at the start edge
// and the label beside it.
class SpecialtyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ColorScheme& c = appTheme().colors;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        const bool rtl = option.direction == Qt::RightToLeft;
        if (option.state & QStyle::State_MouseOver) p->fillRect(r, withOpacity(c.primary, 0.05));
        const int badge = 40;
        const int inset = 24;
        // QRect::right() is the last pixel inside, hence the + 1. In a row 480 px wide starting at
        // 0, right-to-left gives 479 - 24 - 40 + 1 = 416, so the badge covers 416 to 455 and
        // leaves the same 24 px as on the left.
        const QRect circle(rtl ? r.right() - inset - badge + 1 : r.left() + inset, r.top() + (r.height() - badge) / 2,
                           badge, badge);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xE0, 0xF2, 0xFE));
        p->drawEllipse(circle);
        // Taking 9 px off each side of the 40 px circle leaves 22, the size the icon is asked for,
        // so it is not scaled.
        p->drawPixmap(circle.adjusted(9, 9, -9, -9), kitPixmap(KitIcon::medical, QColor(0x44, 0x8A, 0xFF), 22));
        // The badge's side gives up 24 + 40 + 16 = 80 px, the other side just the inset;
        // right-to-left swaps the two.
        QRect text = r.adjusted(inset + badge + 16, 4, -inset, -4);
        if (rtl) text = r.adjusted(inset, 4, -(inset + badge + 16), -4);
        p->setPen(c.onSurface);
        p->setFont(appFont(14, 700));
        // Absolute: the painter's right-to-left direction would otherwise send the label to the far side.
        p->drawText(text, Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                    p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        // Rows are separated by a hairline; the last row has none.
        if (index.row() + 1 < index.model()->rowCount()) {
            p->setPen(QPen(c.outlineVariant, 1));
            p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        p->restore();
    }
};

}  // namespace

SpecialtyMap filterSpecialties(const SpecialtyMap& all, const QString& search) {
    // An empty search keeps the whole list. Otherwise the text is used as typed, spaces included,
    // so a trailing space has to occur in the label too.
    if (search.isEmpty()) return all;
    const QString needle = search.toLower();
    SpecialtyMap out;
    for (const SpecialtyEntry& entry : all) {
        if (entry.label.toLower().contains(needle)) out.push_back(entry);
    }
    return out;
}

// m_shown is copied from m_all, which works because m_all is declared first and so initialised
// first; the two must keep that order in the class.
SpecialtyListModel::SpecialtyListModel(SpecialtyMap all, QObject* parent)
    : QAbstractListModel(parent), m_all(std::move(all)), m_shown(m_all) {}

// Filters from the full list each time, so deleting letters brings entries back. The swap has to
// stay between the reset calls, as the view's old row numbers no longer hold.
void SpecialtyListModel::setSearch(const QString& search) {
    beginResetModel();
    m_shown = filterSpecialties(m_all, search);
    endResetModel();
}

// A flat list: entries have no children, so a valid parent has no rows.
int SpecialtyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant SpecialtyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SpecialtyEntry& entry = m_shown[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) return entry.label;
    if (role == KeyRole) return entry.key;
    return {};
}

SpecialtyPickerSheet::SpecialtyPickerSheet(SpecialtyMap specialties, bool arabic, QString englishHint, QWidget* parent)
    : QWidget(parent), m_search(new QLineEdit(this)), m_list(new QListView(this)),
      m_model(new SpecialtyListModel(std::move(specialties), this)) {
    setObjectName(QStringLiteral("SpecialtyPickerSheet"));
    const ColorScheme& c = appTheme().colors;
    auto* layout = new QVBoxLayout(this);
    // 16 px above the handle (5 px high), 20 px below it.
    layout->setContentsMargins(0, 16 + 5 + 20, 0, 0);
    layout->setSpacing(16);

    m_search->setObjectName(QStringLiteral("specialtySearch"));
    m_search->setPlaceholderText(arabic ? QStringLiteral("البحث في التخصصات...") : englishHint);
    m_search->setAccessibleName(m_search->placeholderText());
    nameAction(m_search,
               m_search->addAction(kitIcon(KitIcon::search, c.onSurfaceVariant, 20), QLineEdit::LeadingPosition),
               QStringLiteral("Search"), QStringLiteral("بحث"));
    nameClearButton(m_search);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 12px; }"
                                           "QLineEdit:focus { border: none; padding: 13px 15px; }")
                                .arg(c.surfaceContainerHighest.name()));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 0);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new SpecialtyDelegate(m_list));
    // Every row has the same height, so the view need not measure each one.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("QListView::item { padding: 0px; border-radius: 0px; }"));
    layout->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textChanged, m_model, &SpecialtyListModel::setSearch);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Reads from the clicked index, so the row counts within the filtered list. Outside a
        // BottomSheet the click has no effect.
        const SpecialtyEntry entry{index.data(SpecialtyListModel::KeyRole).toString(), index.data().toString()};
        if (BottomSheet* sheet = BottomSheet::of(this)) {
            sheet->close(QVariantMap{{QStringLiteral("key"), entry.key}, {QStringLiteral("label"), entry.label}});
        }
    });
    // Focus given to the sheet goes to the search field, ready for typing.
    setFocusProxy(m_search);
}

QSize SpecialtyPickerSheet::sizeHint() const {
    const QWidget* host = window();
    // A sheet without a parent is its own window, and taking its own height would be circular, so
    // it falls back to 600. In a window 800 px high the result is 680.
    const int height = host && host != this ? static_cast<int>(host->height() * 0.85) : 600;
    return {480, height};
}

void SpecialtyPickerSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = appTheme().colors;
    QPainterPath panel;
    // The shape reaches 24 px below the widget, as far as the corner radius, so the lower corners
    // are cut off and only the top ones look round.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(c.surface);
    p.drawPath(panel);
    p.setBrush(c.outlineVariant);
    // The handle sits 16 px down and is 5 px high, which the layout's top margin counts on.
    p.drawRoundedRect(QRectF(width() / 2.0 - 25, 16, 50, 5), 2.5, 2.5);
}

std::optional<SpecialtyEntry> specialtyFromVariant(const QVariant& value) {
    // A result that is not a map, such as the empty value of a sheet closed without a choice,
    // means nothing was picked.
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    return SpecialtyEntry{map.value(QStringLiteral("key")).toString(), map.value(QStringLiteral("label")).toString()};
}

QCoro::Task<std::optional<SpecialtyEntry>> openSpecialtyPicker(QWidget* anchor, SpecialtyMap specialties, bool arabic,
                                                                QString englishHint) {
    auto* content = new SpecialtyPickerSheet(std::move(specialties), arabic, std::move(englishHint));
    BottomSheet::Options options;
    options.fullHeight = true;
    options.transparent = true;
    auto* sheet = BottomSheet::open(anchor, content, options);
    // Once the wait is over only the returned value is used, neither the sheet nor the anchor.
    const QVariant picked = co_await sheet->result();
    co_return specialtyFromVariant(picked);
}
