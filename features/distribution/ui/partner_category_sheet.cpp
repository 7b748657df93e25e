/*
 * Builds the bottom sheet on which a distributor picks a partner category. The constructor stacks
 * a handle, a title and one hand-painted tile per entry of categories(), and each tile's click
 * runs choose() with that entry's key. The tiles sit in a wrapping container that works out rows
 * from its width, and sizeHint() relies on that height-for-width chain to fit the sheet to its
 * content. choose() closes the sheet and hands the route from onboardingRoute() to the router
 * found through the anchor widget.
 */
#include "features/distribution/ui/partner_category_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/router/app_router.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/page.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Row counts, heights and positions in CategoryWrap all come from these three values, so a tile
// has to keep exactly this fixed size.
constexpr int kTileWidth = 105;
constexpr int kTileHeight = 92;
constexpr int kTileGap = 12;

// One tile: the icon over the label, in the category's tint. A button, so it can be reached and pressed without
// the mouse too.
class CategoryTile : public QAbstractButton {
public:
    explicit CategoryTile(const PartnerCategorySheet::Category& category) : m_category(category) {
        setObjectName(QStringLiteral("PartnerCategory_") + category.key);
        setFixedSize(kTileWidth, kTileHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        nameControl(this, category.english, category.arabic);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_category.tint;
        // A focused tile gets the same stronger fill as a hovered one, so keyboard users can see
        // where they are.
        fill.setAlphaF(underMouse() || hasFocus() ? 0.18 : 0.1);
        p.setPen(QPen(QColor(m_category.tint.red(), m_category.tint.green(), m_category.tint.blue(), 90), 1));
        p.setBrush(fill);
        // The half-pixel inset keeps the 1 px outline, which is centred on the path, inside the
        // widget instead of cut off at its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        paintDistributionIcon(p, QRectF(width() / 2.0 - 14, 14, 28, 28), m_category.icon, m_category.tint);
        p.setPen(m_category.tint);
        const QFont font = appFont(12, 700);
        p.setFont(font);
        // The language is read at each paint, so a repaint is enough to switch the label.
        const QString label = isArabic() ? m_category.arabic : m_category.english;
        p.drawText(QRect(4, 50, width() - 8, 30), Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(font).elidedText(label, Qt::ElideRight, width() - 8));
    }
    // underMouse() is only read while painting, so entering and leaving must ask for a repaint or
    // the hover fill would lag behind.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    PartnerCategorySheet::Category m_category;
};

// The tiles in rows that wrap, each row centred, the first tile at the start edge of the language.
class CategoryWrap : public QWidget {
public:
    // Takes the tile as a child, so Qt deletes it with this widget and m_tiles only points to it.
    // Nothing is positioned here: tiles are placed by the next resizeEvent(), so add them before
    // the widget gets its size.
    void addTile(QWidget* tile) {
        tile->setParent(this);
        m_tiles.push_back(tile);
    }
    bool hasHeightForWidth() const override { return true; }
    // Seven tiles at width 456 make 4 per row, so 2 rows and 2 * 92 + 12 = 196 px. Without tiles
    // the height is 0, as max() keeps the gap count from going negative.
    int heightForWidth(int width) const override {
        const int rows = rowCount(width);
        return rows * kTileHeight + std::max(0, rows - 1) * kTileGap;
    }
    QSize sizeHint() const override {
        const int width = 4 * kTileWidth + 3 * kTileGap;
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {kTileWidth, heightForWidth(kTileWidth)}; }

protected:
    // Must not use its event: changeEvent() calls it with nullptr to place the tiles again.
    void resizeEvent(QResizeEvent*) override {
        const int perRow = tilesPerRow(width());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < static_cast<int>(m_tiles.size()); ++i) {
            const int row = i / perRow;
            // The last row may be short, and centring needs its real count. With 7 tiles at width
            // 456 the second row holds 3, is 339 px wide and starts at offset 58.
            const int inRow = std::min(perRow, static_cast<int>(m_tiles.size()) - row * perRow);
            const int rowWidth = inRow * kTileWidth + (inRow - 1) * kTileGap;
            const int column = i % perRow;
            const int offset = (width() - rowWidth) / 2 + column * (kTileWidth + kTileGap);
            // Right to left mirrors the offset, so at width 456 the first tile of a full row goes
            // to x = 351 instead of 0.
            const int x = rtl ? width() - offset - kTileWidth : offset;
            m_tiles[static_cast<size_t>(i)]->move(x, row * (kTileHeight + kTileGap));
        }
    }
    void changeEvent(QEvent* event) override {
        // A change of direction does not alter the size, so no resize event would come to mirror
        // the tiles.
        if (event->type() == QEvent::LayoutDirectionChange) resizeEvent(nullptr);
        QWidget::changeEvent(event);
    }

private:
    // n tiles need only n - 1 gaps, so one gap is added to the width before dividing: 456 gives
    // 468 / 117 = 4, while 455 gives 3. The minimum of 1 also keeps callers from dividing by zero.
    static int tilesPerRow(int width) { return std::max(1, (width + kTileGap) / (kTileWidth + kTileGap)); }
    int rowCount(int width) const {
        const int perRow = tilesPerRow(width);
        return (static_cast<int>(m_tiles.size()) + perRow - 1) / perRow;
    }

    std::vector<QWidget*> m_tiles;
};

}  // namespace

// Built on first use and kept until the program ends, so the reference stays valid. A key here
// must also be in partnerTypes(), or the form it opens selects no card.
const std::vector<PartnerCategorySheet::Category>& PartnerCategorySheet::categories() {
    static const std::vector<Category> list = {
        {"pharmacy", "Pharmacy", "صيدلية", "local_pharmacy", QColor(0x00, 0x96, 0x88)},
        {"laboratory", "Laboratory", "مختبر طبي", "science", QColor(0x9C, 0x27, 0xB0)},
        {"radiology", "Radiology Center", "مركز أشعة", "sensors", QColor(0xFF, 0x57, 0x22)},
        {"supplier", "Medical Supplier", "مورد أدوية", "local_shipping", QColor(0x21, 0x96, 0xF3)},
        {"hospital", "Hospital B2B", "مستشفى B2B", "local_hospital", QColor(0xFF, 0x52, 0x52)},
        {"insurance", "Insurance", "شركة تأمين", "shield", QColor(0xFF, 0x8F, 0x00)},
        {"aggregator", "Booking App", "منصة حجز", "smartphone", QColor(0x3F, 0x51, 0xB5)},
    };
    return list;
}

QString PartnerCategorySheet::onboardingRoute(const QString& key) {
    return QStringLiteral("/distributor/onboard/partner?type=") + QString::fromUtf8(QUrl::toPercentEncoding(key));
}

PartnerCategorySheet* PartnerCategorySheet::open(QWidget* anchor) {
    auto* sheet = new PartnerCategorySheet(anchor);
    // Transparent, because paintEvent() draws the sheet's own rounded background.
    BottomSheet::open(anchor, sheet, {.transparent = true});
    return sheet;
}

PartnerCategorySheet::PartnerCategorySheet(QWidget* anchor) : m_anchor(anchor) {
    setObjectName(QStringLiteral("PartnerCategorySheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 28);
    layout->setSpacing(16);
    auto* handle = new QWidget;
    handle->setFixedSize(40, 5);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(appTheme().colors.outlineVariant.name()));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = new QLabel;
    title->setObjectName(QStringLiteral("PartnerCategoryTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(appFont(17, 700));
    layout->addWidget(title);
    auto* tiles = new CategoryWrap;
    tiles->setObjectName(QStringLiteral("PartnerCategoryTiles"));
    for (const Category& category : categories()) {
        auto* tile = new CategoryTile(category);
        connect(tile, &QAbstractButton::clicked, this, [this, key = category.key] { choose(key); });
        tiles->addTile(tile);
    }
    layout->addWidget(tiles);
    bindRetranslate(this, [title] { title->setText(tr2("Select B2B Partner Category", "اختر نوع الشريك B2B للتسجيل")); });
}

// The router is looked up before the sheet closes and held in a QPointer, which turns null if
// closing destroys it; then nothing is pushed.
void PartnerCategorySheet::choose(const QString& key) {
    QPointer<AppRouter> router = AppRouter::of(m_anchor);
    if (auto* sheet = BottomSheet::of(this)) sheet->close();
    if (router) router->push(onboardingRoute(key));
}

QSize PartnerCategorySheet::sizeHint() const {
    // As tall as its content at the width it is shown in, so neither the title nor the tiles get blank room.
    const QWidget* host = BottomSheet::hostOf(this);
    // In a host 400 px wide the side margins leave 352 px for tiles, so 3 per row and 3 rows.
    // Without a host the layout's own preferred width is used.
    const int width = host ? host->width() : QWidget::sizeHint().width();
    return {width, heightForWidth(width)};
}

void PartnerCategorySheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape reaches 24 px below the widget, so the lower rounded corners fall outside and only
    // the top ones show.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
    p.fillPath(shape, appTheme().colors.surface);
}
