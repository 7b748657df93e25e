/*
 * Holds the rows of a drilldown list and paints each one as a card, with a chat button that
 * reports the row's phone number. The view asks the delegate for one fixed row height, then paints
 * each row in two layers: a backdrop kept as a pixmap and shared by all cards, and the row's own
 * texts on top. The geometry helpers serve both painting and the click test, so what is drawn and
 * what reacts stay in the same place. Rows are replaced as a whole by setRows.
 */
#include "features/marketing/ui/audience_list.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/audience_figures.h"
#include "shell/ui/icons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int kPaddingAudienceList = 14;
constexpr int kChatSize = 34;
// Follows from figuresBand: the band starts 66 below the card's top and is 52 high, so it ends at
// 118 and leaves the usual padding of 14. Change these numbers together.
constexpr int kHeightWithFigures = 132;
constexpr int kHeightPlain = 78;

const QColor kWhatsAppGreen(0x25, 0xD3, 0x66);
// A speech bubble with a handset, the kit's stroke style.
const char* const kChatIcon =
    R"(<path d="M4 20l1.3-4A8 8 0 1 1 8.2 19z"/><path d="M9 9.5c0 3 2.5 5.5 5.5 5.5l1-1.5-2-1-1 .8a4 4 0 0 1-1.8-1.8l.8-1-1-2z"/>)";

// Where the sector's figures sit in a card.
QRect figuresBand(const QRect& card) {
    return QRect(card.left() + kPaddingAudienceList, card.top() + 66, card.width() - 2 * kPaddingAudienceList, 52);
}

const QPixmap& chatPixmap() {
    // Built on the first call, because a QPixmap needs a running QGuiApplication and a
    // namespace-scope constant would be made before there is one.
    static const QPixmap pixmap = strokeIconPixmap(kChatIcon, kWhatsAppGreen, 18, 2.0);
    return pixmap;
}

}  // namespace

AudienceFacilityModel::AudienceFacilityModel(QObject* parent) : QAbstractListModel(parent) {}

void AudienceFacilityModel::setRows(const QList<FacilitySummary>& rows) {
    // A full reset makes the view drop its indexes and read every row again. Pointers handed out
    // by rowAt must not be kept across it.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// The pointer leads into m_rows and is valid until the next setRows. A row out of range, such as
// the -1 of an invalid index, gives null.
const FacilitySummary* AudienceFacilityModel::rowAt(int row) const {
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

int AudienceFacilityModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant AudienceFacilityModel::data(const QModelIndex& index, int role) const {
    const FacilitySummary* row = rowAt(index.row());
    if (!row) return {};
    switch (role) {
        case Qt::DisplayRole: return row->name;
        case PhoneRole: return row->phone;
        default: return {};
    }
}

// Which figures exist depends on the key alone, so an empty summary is enough to learn whether
// there are any. The check reads m_sector, which therefore has to stay declared before
// m_hasFigures.
AudienceFacilityDelegate::AudienceFacilityDelegate(QString sector, QObject* parent)
    : QStyledItemDelegate(parent), m_sector(std::move(sector)),
      m_hasFigures(!audienceFigures(m_sector, FacilitySummary{}).isEmpty()),
      m_nameFont(appFont(15, 700)),
      m_subtitleFont(appFont(12)),
      m_labelFont(appFont(10, 600)),
      m_valueFont(appFont(14, 800)) {}

// Gives 132 + 12 = 144 with figures and 78 + 12 = 90 without. The index is ignored on purpose: the
// view relies on uniform heights.
QSize AudienceFacilityDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), (m_hasFigures ? kHeightWithFigures : kHeightPlain) + kGap};
}

// Half of the gap goes above and half below, so two neighbouring cards stand 12 apart.
QRect AudienceFacilityDelegate::cardRect(const QRect& row) const {
    return row.adjusted(16, kGap / 2, -16, -kGap / 2);
}

// The pixmap drawn for one row is reused for the others with the same size, direction and pixel
// ratio. Nothing that depends on a row's content may be drawn here.
const QPixmap& AudienceFacilityDelegate::cardBackdrop(const QStyleOptionViewItem& option, qreal pixelRatio) const {
    const QRect card = cardRect(option.rect);
    // Room below the card for its shadow.
    const QSize size(card.width(), card.height() + 2);
    return m_backdrop.get(size, option.direction, pixelRatio, [&](QPainter& p) {
        const ColorScheme& colors = appTheme().colors;
        // The helpers return rects in the view's coordinates; this shift moves the card's corner
        // to the pixmap's origin.
        p.translate(-card.topLeft());
        QPainterPath shape;
        // The half-pixel inset puts the one-pixel outline on whole pixels, so it isn't blurred
        // over two.
        shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(shape.translated(0, 1.5), QColor(0, 0, 0, 10));
        p.fillPath(shape, Qt::white);
        p.setPen(QPen(colors.outlineVariant, 1));
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(kWhatsAppGreen, 0.12));
        p.drawEllipse(chatButtonRect(option));
        if (m_hasFigures) {
            p.setBrush(colors.surfaceContainerLow);
            p.drawRoundedRect(figuresBand(card), 10, 10);
        }
    });
}

// For a card 400 wide at x = 0, right() is 399, so the button starts at 399 - 14 - 34 + 4 = 355
// and ends at 388. From right to left it is mirrored within the card and starts at 11.
QRect AudienceFacilityDelegate::chatButtonRect(const QStyleOptionViewItem& option) const {
    const QRect card = cardRect(option.rect);
    const QRect logical(card.right() - kPaddingAudienceList - kChatSize + 4, card.top() + 8, kChatSize, kChatSize);
    return QStyle::visualRect(option.direction, card, logical);
}

void AudienceFacilityDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // The cast needs the model itself: behind a proxy model it would give null and the row would
    // stay blank.
    const auto* model = qobject_cast<const AudienceFacilityModel*>(index.model());
    const FacilitySummary* row = model ? model->rowAt(index.row()) : nullptr;
    if (!row) return;
    const ColorScheme& colors = appTheme().colors;
    const QRect card = cardRect(option.rect);
    const Qt::LayoutDirection direction = option.direction;
    const bool rtl = direction == Qt::RightToLeft;
    // The side is already chosen here; AlignAbsolute keeps Qt from mirroring it a second time in a
    // right-to-left layout.
    const Qt::Alignment leading = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    KeptPixmap::paint(*painter, card.topLeft(), cardBackdrop(option, pixelRatio));

    const QRect chat = chatButtonRect(option);
    const QPixmap& icon = chatPixmap();
    // The logical size, not the pixel size, centres the icon correctly on high-density screens.
    const QSize iconSize = icon.deviceIndependentSize().toSize();
    painter->drawPixmap(QRect(chat.center() - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize), icon);

    // The name's line ends before the chat button.
    const QRect nameLogical(card.left() + kPaddingAudienceList, card.top() + 10, card.width() - 2 * kPaddingAudienceList - kChatSize - 8, 24);
    // In a card 400 wide the name takes 400 - 28 - 34 - 8 = 330 from x = 14, so it stops at 344,
    // before the button at 355.
    const QRect nameRect = QStyle::visualRect(direction, card, nameLogical);
    const QFont& nameFont = m_nameFont;
    painter->setFont(nameFont);
    painter->setPen(colors.onSurface);
    // Thousands of characters are never laid out: the line holds a few dozen at most.
    const QString name = row->name.size() > 400 ? row->name.left(400) : row->name;
    painter->drawText(nameRect, leading | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, nameRect.width()));

    const QRect subtitleLogical(card.left() + kPaddingAudienceList, card.top() + 36, card.width() - 2 * kPaddingAudienceList, 20);
    const QRect subtitleRect = QStyle::visualRect(direction, card, subtitleLogical);
    const QFont& subtitleFont = m_subtitleFont;
    painter->setFont(subtitleFont);
    painter->setPen(colors.onSurfaceVariant);
    QString subtitle = audienceSubtitle(*row);
    if (subtitle.size() > 400) subtitle = subtitle.left(400);
    painter->drawText(subtitleRect, leading | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideRight, subtitleRect.width()));

    const QList<AudienceFigure> figures = audienceFigures(m_sector, *row);
    if (!figures.isEmpty()) {
        const QRect band = figuresBand(card);
        const int n = static_cast<int>(figures.size());
        // Kept fractional so that rounding doesn't add up over the cells. A band of 340 with three
        // figures gives a step of 113.33 and slots at 0, 113 and 226, each inset by 4 and 105
        // wide.
        const double step = band.width() / static_cast<double>(n);
        const QFont& labelFont = m_labelFont;
        const QFont& valueFont = m_valueFont;
        const QFontMetrics labelMetrics(labelFont);
        const QFontMetrics valueMetrics(valueFont);
        for (int i = 0; i < n; ++i) {
            // From right to left the first figure takes the last slot: with four figures, index 0
            // goes to slot 3.
            const int slot = rtl ? n - 1 - i : i;
            const QRect cell(static_cast<int>(band.left() + slot * step) + 4, band.top() + 4, static_cast<int>(step) - 8,
                             band.height() - 8);
            painter->setFont(labelFont);
            painter->setPen(colors.onSurfaceVariant);
            const QRect labelRect(cell.left(), cell.top(), cell.width(), cell.height() / 2);
            painter->drawText(labelRect, Qt::AlignCenter | Qt::TextSingleLine,
                              labelMetrics.elidedText(figures[i].label, Qt::ElideRight, cell.width()));
            painter->setFont(valueFont);
            painter->setPen(colors.primary);
            const QRect valueRect(cell.left(), cell.center().y(), cell.width(), cell.height() / 2);
            painter->drawText(valueRect, Qt::AlignCenter | Qt::TextSingleLine,
                              valueMetrics.elidedText(figures[i].value, Qt::ElideRight, cell.width()));
        }
    }
    painter->restore();
}

bool AudienceFacilityDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) {
    // Acts on the release alone. Other events return false and stay with the view; the type check
    // also has to come before the cast to QMouseEvent.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !chatButtonRect(option).contains(mouse->position().toPoint())) return false;
    // The phone is passed on as the row has it, even when empty.
    emit chatRequested(index.data(AudienceFacilityModel::PhoneRole).toString());
    return true;
}

AudienceFacilityView::AudienceFacilityView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("AudienceFacilityList"));
    // The view then measures one row instead of all of them, which holds because sizeHint doesn't
    // look at the index.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Together with the transparent style sheet this lets the sheet's own background show between
    // the cards.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
}
