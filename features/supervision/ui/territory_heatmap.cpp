/*
 * Paints one card per region in a single tall widget: a pin in the heat colour, name, counts, win
 * rate bar and number of hot leads. A row's place is its index times kRowStride, and painting, hit
 * testing, focus and the accessibility tree all rely on that. Mouse, keys, Tab and screen readers
 * choose a card through setCurrent, which repaints the ring, scrolls the card into sight and
 * announces it. pressRow does the same and then emits rowPressed. setTerritories replaces the rows
 * and clears the current card and the cards' accessible interfaces with them.
 */
#include "features/supervision/ui/territory_heatmap.h"

#include "core/l10n/bilingual.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "shell/ui/icons.h"
#include "shell/ui/kept_pixmap.h"
#include "shell/ui/page.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <map>

namespace {

const QColor heatmapRed{0xD6, 0x3B, 0x3B};
const QColor heatmapOrange{0xFF, 0x98, 0x00};
const QColor heatmapBlue{0x00, 0x88, 0xFE};
const QColor heatmapGreen{0x4C, 0xAF, 0x50};
// Pixels: the padding inside a card, the diameter of the pin's disc and the width of the hot
// column. paintRow takes the width of the middle texts from what these leave.
constexpr int heatmapInset = 20;
constexpr int heatmapPinCircle = 52;
constexpr int heatmapHotColumn = 64;

// A rectangle given from the start edge of row, placed for the layout direction.
QRect heatmapPlaced(const QRect& row, int fromStart, int top, int width, int height, Qt::LayoutDirection direction) {
    // QRect::right() is the last pixel inside, hence the + 1. In a row from x = 20 and 320 wide, a
    // box 52 wide at the start lands at 20 from left to right, and at 339 + 1 - 0 - 52 = 288 from
    // right to left.
    const int x = direction == Qt::RightToLeft ? row.right() + 1 - fromStart - width : row.left() + fromStart;
    return QRect(x, top, width, height);
}

// One region card as screen readers see it: a named item of the list that can take the reading ring. A card opens
// nothing, so it offers no press action (and the pointer does not turn into a hand over it).
class HeatmapCardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    HeatmapCardAccessible(TerritoryHeatmap* heatmap, int row) : m_heatmap(heatmap), m_row(row) {}

    // The card knows only its index, so it stays valid just while the heatmap lives and still has
    // a row of that number.
    bool isValid() const override { return m_heatmap && m_heatmap->rowAt(m_row); }
    // A card is painted and has no QObject, so Qt cannot find its interface by object;
    // HeatmapAccessible registers it and keeps its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_heatmap ? m_heatmap->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_heatmap); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const TerritoryMetrics* row = m_heatmap ? m_heatmap->rowAt(m_row) : nullptr;
        if (!row || t != QAccessible::Name) return {};
        return TerritoryHeatmap::rowSummary(*row, isArabic());
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // The card's rect is in the heatmap's coordinates, while accessibility clients expect
        // screen coordinates.
        if (!m_heatmap) return {};
        const QRect card = m_heatmap->cardRect(m_row);
        return QRect(m_heatmap->mapToGlobal(card.topLeft()), card.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        // Only the current card of a focused heatmap reports focus, the same condition under which
        // paintEvent draws the ring.
        state.focused = m_heatmap && m_heatmap->hasFocus() && m_heatmap->currentRow() == m_row;
        state.invisible = !m_heatmap || !m_heatmap->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Clients reach the action methods only through this cast; for other interface types null
        // says that the card does not offer them.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& action) override {
        if (!isValid()) return;
        if (action == setFocusAction()) {
            // Focus comes first: setCurrent announces the card only while the heatmap has focus.
            // If no card was current, focusInEvent picks the first one in sight, and pressRow then
            // moves on to this one.
            m_heatmap->setFocus(Qt::OtherFocusReason);
            m_heatmap->pressRow(m_row);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<TerritoryHeatmap> m_heatmap;
    int m_row;
};

// The heatmap as a list of its cards. The cards' interfaces are made on demand and dropped with the rows.
class HeatmapAccessible : public QAccessibleWidget {
  public:
    explicit HeatmapAccessible(TerritoryHeatmap* heatmap) : QAccessibleWidget(heatmap, QAccessible::List) {}
    // The registered cards are not owned by this object's members, so they have to be deleted by
    // id before the map of ids goes.
    ~HeatmapAccessible() override { dropCards(); }

    TerritoryHeatmap* heatmap() const { return static_cast<TerritoryHeatmap*>(widget()); }
    int childCount() const override { return heatmap()->rowCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        auto it = m_cards.find(index);
        if (it == m_cards.end()) {
            // A card's interface is made at the first request and registered, which gives it an id
            // and hands it to Qt's registry. Later calls look it up by that id, so a client gets
            // the same object for the same row until dropCards.
            auto* card = new HeatmapCardAccessible(heatmap(), index);
            it = m_cards.emplace(index, QAccessible::registerAccessibleInterface(card)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares the registered pointers, so a card that was never asked for through child() has
        // no entry and an unknown interface gives -1.
        for (const auto& [index, id] : m_cards)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = heatmap()->mapFromGlobal(QPoint(x, y));
        if (!heatmap()->rect().contains(at)) return nullptr;
        // The division gives the stride the point falls in; the cardRect test then turns away a
        // point in that stride which the card itself does not cover.
        const int index = at.y() / TerritoryHeatmap::kRowStride;
        return heatmap()->cardRect(index).contains(at) ? child(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return heatmap()->hasFocus() && heatmap()->currentRow() >= 0 ? child(heatmap()->currentRow()) : nullptr;
    }
    void dropCards() {
        // Deleting by id also takes the interface out of Qt's registry; the map is cleared after
        // it so that child() makes new ones.
        for (const auto& [index, id] : m_cards) QAccessible::deleteAccessibleInterface(id);
        m_cards.clear();
    }

  private:
    // Mutable because child() is const in Qt's interface but fills the map as it goes.
    mutable std::map<int, QAccessible::Id> m_cards;
};

QAccessibleInterface* heatmapAccessibleFactory(const QString&, QObject* object) {
    // Qt offers the factory other objects too; null leaves those to the remaining factories.
    if (auto* heatmap = qobject_cast<TerritoryHeatmap*>(object)) return new HeatmapAccessible(heatmap);
    return nullptr;
}

}  // namespace

TerritoryHeatmap::TerritoryHeatmap(QWidget* parent) : QWidget(parent) {
    // The static initializer runs with the first heatmap built; later ones find the factory in
    // place.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(heatmapAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("TerritoryHeatmap"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    bindRetranslate(this, [this] {
        setAccessibleName(tr2("Conversion heatmap", "خريطة معدل التحويل ونسب الاختراق"));
    });
}

// Bounds check for the whole class: the other methods take null from here as "no such card". The
// pointer leads into the shared list, so don't keep it past the next setTerritories.
const TerritoryMetrics* TerritoryHeatmap::rowAt(int index) const {
    if (!m_territories || index < 0 || index >= rowCount()) return nullptr;
    return &(*m_territories)[static_cast<size_t>(index)];
}

// An index out of range gives an empty rect, which contains no point; the hit tests count on this
// and pass on their indexes unchecked.
QRect TerritoryHeatmap::cardRect(int index) const {
    if (!rowAt(index)) return {};
    return QRect(0, index * kRowStride, width(), kCardHeight);
}

// One spoken line in the language asked for. In English, a region with 40 leads, 10 conversions, a
// winRate() of 25 and 3 hot leads reads as its name, then "Targets: 40 | Converted: 10, 25.0% Win
// Rate, HOT 3".
QString TerritoryHeatmap::rowSummary(const TerritoryMetrics& row, bool arabic) {
    const QString name = arabic ? row.regionNameAr : row.regionNameEn;
    const QString counts = arabic ? QStringLiteral("الأهداف المحددة: ") + QString::number(row.totalLeads) +
                                        QStringLiteral(" | المحولة: ") + QString::number(row.conversions)
                                  : QStringLiteral("Targets: ") + QString::number(row.totalLeads) +
                                        QStringLiteral(" | Converted: ") + QString::number(row.conversions);
    const QString rate = QString::number(row.winRate(), 'f', 1) + QStringLiteral("% ") +
                         (arabic ? QStringLiteral("معدل التحويل") : QStringLiteral("Win Rate"));
    const QString hot = (arabic ? QStringLiteral("ساخن") : QStringLiteral("HOT")) + QLatin1Char(' ') +
                        QString::number(row.hotLeads);
    return name + QStringLiteral(", ") + counts + QStringLiteral(", ") + rate + QStringLiteral(", ") + hot;
}

void TerritoryHeatmap::pressRow(int index) {
    if (!rowAt(index)) return;
    // The card is made current before the signal, so a receiver already finds it in currentRow().
    setCurrent(index);
    emit rowPressed(index);
}

void TerritoryHeatmap::setCurrent(int index) {
    if (!rowAt(index)) return;
    const int old = m_current;
    // Changed before the repaints and the focus event, because the ring and the accessible focused
    // state are both read from m_current.
    m_current = index;
    // Both the card that loses the ring and the one that gains it are repainted, each with the gap
    // below it; the other cards stay as they are.
    if (old >= 0) update(cardRect(old).adjusted(0, 0, 0, kCardGap));
    update(cardRect(index).adjusted(0, 0, 0, kCardGap));
    bringIntoSight(index);
    // Announced only while the heatmap has focus, so a choice made from elsewhere does not pull a
    // screen reader over. The event is built from the card's interface, as there is no object to
    // name.
    if (QAccessible::isActive() && hasFocus()) {
        if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this)) {
            QAccessibleEvent event(self->child(index), QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TerritoryHeatmap::bringIntoSight(int index) {
    // The heatmap is one tall widget inside the page's scroll area; the area scrolls to the card.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The nearest scroll area above decides; without one the loop runs out and nothing
        // scrolls.
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (!area->widget()) return;
            const QRect card = cardRect(index);
            const QPoint centre = mapTo(area->widget(), card.center());
            // ensureVisible takes a point and margins around it. Half the card's height from its
            // centre reaches both edges, and 8 more pixels leave some air: a card 100 high would
            // ask for 58 above and below.
            area->ensureVisible(centre.x(), centre.y(), 0, card.height() / 2 + 8);
            return;
        }
    }
}

void TerritoryHeatmap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const int index = at.y() / kRowStride;
    // Presses in the gap between cards, or with another button, go to QWidget and leave the
    // current card alone.
    if (!cardRect(index).contains(at)) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    pressRow(index);
    event->accept();
}

void TerritoryHeatmap::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            // The first arrow key picks card 0 when none is current. After that the ends hold:
            // with five rows, Down on row 4 stays on 4 and Up on row 0 stays on 0. With no rows,
            // setCurrent finds no card 0 and returns.
            setCurrent(m_current < 0 ? 0 : std::clamp(m_current + step, 0, rowCount() - 1));
            event->accept();
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Without a current card the key is passed on to QWidget, so a parent may still use
            // it.
            if (m_current >= 0) {
                pressRow(m_current);
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void TerritoryHeatmap::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (rowCount() == 0) return;
    // Coming in with Tab lands on the first card in sight, with Shift+Tab on the last one.
    const QRect seen = visibleRegion().boundingRect();
    // The visible region leaves out what the scroll area clips. When it is empty, the whole list
    // counts as seen, so Tab starts at the first row and Shift+Tab at the last; the clamp keeps
    // both inside the rows.
    const int firstSeen = std::clamp(seen.isEmpty() ? 0 : seen.top() / kRowStride, 0, rowCount() - 1);
    const int lastSeen = std::clamp(seen.isEmpty() ? rowCount() - 1 : seen.bottom() / kRowStride, 0, rowCount() - 1);
    if (event->reason() == Qt::TabFocusReason) {
        setCurrent(firstSeen);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        setCurrent(lastSeen);
    } else if (m_current < 0 && event->reason() != Qt::MouseFocusReason) {
        setCurrent(firstSeen);
    } else if (m_current >= 0) {
        // Focus came back with a card already chosen: only its ring has to appear again.
        update(cardRect(m_current).adjusted(0, 0, 0, kCardGap));
    }
}

void TerritoryHeatmap::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_current >= 0) update(cardRect(m_current).adjusted(0, 0, 0, kCardGap));
}

bool TerritoryHeatmap::focusNextPrevChild(bool next) {
    // Tab walks the cards; past the last one (or before the first) it goes on to the next control.
    if (next && m_current >= 0 && m_current + 1 < rowCount()) {
        setCurrent(m_current + 1);
        return true;
    }
    if (!next && m_current > 0) {
        setCurrent(m_current - 1);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TerritoryHeatmap::setTerritories(std::shared_ptr<const std::vector<TerritoryMetrics>> territories) {
    m_territories = std::move(territories);
    // The old index would point at an unrelated region in the new list, or past its end.
    m_current = -1;
    // The cards' interfaces belong to the rows that are gone.
    if (auto* self = dynamic_cast<HeatmapAccessible*>(QAccessible::queryAccessibleInterface(this))) self->dropCards();
    // Sent after the old interfaces are dropped, so a client that asks for the children in answer
    // gets the new rows.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    // The vertical size policy is fixed and the scroll area around it needs the full height, so
    // the widget takes the height of its rows at once. An empty list shrinks it to 0.
    setFixedHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

// The height depends on the number of rows alone, since texts that do not fit are elided and never
// wrapped.
int TerritoryHeatmap::heightForWidth(int) const { return rowCount() * kRowStride; }

QSize TerritoryHeatmap::sizeHint() const { return {360, heightForWidth(360)}; }

QSize TerritoryHeatmap::minimumSizeHint() const { return {200, heightForWidth(200)}; }

// Both limits belong to the cooler colour: 0.6 is still orange and 0.3 still blue.
QColor TerritoryHeatmap::heatColor(double heat) {
    if (heat > 0.6) return heatmapRed;
    if (heat > 0.3) return heatmapOrange;
    return heatmapBlue;
}

QString TerritoryHeatmap::winRateText(double winRate) {
    return ltr(QString::number(winRate, 'f', 1) + QLatin1Char('%')) + QLatin1Char(' ') +
           tr2("Win Rate", "معدل التحويل");
}

void TerritoryHeatmap::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts and positions are worked out while painting, so a repaint is all that a new language
    // or direction needs.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) update();
}

void TerritoryHeatmap::paintEvent(QPaintEvent* event) {
    // Counts the rows drawn by the latest paint event; it is reset before the early return, so an
    // empty list leaves 0.
    m_paintedRows = 0;
    if (!m_territories || m_territories->empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    // Only the rows that the exposed area touches are drawn, so scrolling a long list costs no
    // more than the cards coming into sight.
    const int first = std::max(0, exposed.top() / kRowStride);
    const int last = std::min(rowCount() - 1, exposed.bottom() / kRowStride);
    const bool arabic = isArabic();
    for (int i = first; i <= last; ++i) {
        const QRect card(0, i * kRowStride, width(), kCardHeight);
        paintRow(p, card, (*m_territories)[static_cast<size_t>(i)], arabic, layoutDirection());
        if (i == m_current && hasFocus()) {
            p.save();
            p.setPen(QPen(heatmapBlue, 2));
            p.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on its line, so an inset of 1 keeps the ring inside
            // the card and within the area setCurrent repaints.
            p.drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 16, 16);
            p.restore();
        }
        ++m_paintedRows;
    }
}

void TerritoryHeatmap::paintRow(QPainter& p, const QRect& card, const TerritoryMetrics& row, bool arabic,
                                Qt::LayoutDirection direction) {
    const double heat = row.heat();
    const double winRate = row.winRate();
    const QColor color = heatColor(heat);

    p.save();
    p.setLayoutDirection(direction);
    const QRect inner = card.adjusted(heatmapInset, heatmapInset, -heatmapInset, -heatmapInset);
    const QRect pin = heatmapPlaced(inner, 0, inner.center().y() - heatmapPinCircle / 2, heatmapPinCircle,
                                    heatmapPinCircle, direction);
    // The card's outline and the pin's disc are the same on every card of one heat colour: drawn once for the
    // card's size and direction, then copied.
    static KeptPixmap frames[3];
    // One kept picture for each colour that heatColor can return. The array is static, so all
    // heatmaps share it.
    KeptPixmap& frame = frames[color == heatmapRed ? 0 : color == heatmapOrange ? 1 : 2];
    const qreal pixelRatio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    KeptPixmap::paint(p, card.topLeft(), frame.get(card.size(), direction, pixelRatio, [&](QPainter& kept) {
        // The lambda draws in the card's own coordinates, so the shift moves the card's corner to
        // the picture's origin. Whatever differs between cards of one colour has to stay out of
        // it, as the picture is copied onto the others.
        kept.translate(-card.topLeft());
        QPainterPath shape;
        // Half of the 1.5 wide pen, so the outline is not cut off at the picture's edge.
        shape.addRoundedRect(QRectF(card).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
        kept.setPen(QPen(withOpacity(color, 0.35), 1.5));
        kept.setBrush(Qt::white);
        kept.drawPath(shape);
        kept.setPen(Qt::NoPen);
        kept.setBrush(withOpacity(color, 0.10));
        kept.drawEllipse(pin);
    }));
    paintLeadIcon(p, QRectF(pin.center().x() - 14, pin.center().y() - 14, 28, 28), QStringLiteral("location_on"), color);

    // The hot column sits at the end edge, always.
    const QRect hot = heatmapPlaced(inner, inner.width() - heatmapHotColumn, inner.top(), heatmapHotColumn,
                                    inner.height(), direction);
    p.setPen(heatmapOrange);
    p.setFont(appFont(11, 700));
    p.drawText(hot.adjusted(0, 18, 0, 0), Qt::AlignHCenter | Qt::AlignTop, tr2("HOT", "ساخن"));
    p.setFont(appFont(20, 800));
    p.drawText(hot.adjusted(0, 34, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::number(row.hotLeads));

    const int middleStart = heatmapPinCircle + 16;
    // What is left between the pin and the hot column. A card 360 wide has 320 inside its padding,
    // so this is 320 - 68 - 64 - 12 = 176; a very narrow card gives 0 and not a negative width.
    const int middleWidth = std::max(0, inner.width() - middleStart - heatmapHotColumn - 12);
    // Absolute: the painter would otherwise mirror an alignment that is already placed for the direction.
    const Qt::Alignment startAlign =
        (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    const QString name = arabic ? row.regionNameAr : row.regionNameEn;

    QFont nameFont = appFont(15, 700);
    p.setFont(nameFont);
    p.setPen(QColor(0x1A, 0x1C, 0x1E));
    // The middle is three lines from the inner top: the name from 0 to 22, the counts from 26 to
    // 44 and the bar with its rate from 52 to 70. A larger font needs these offsets moved
    // together.
    const QRect nameBox = heatmapPlaced(inner, middleStart, inner.top(), middleWidth, 22, direction);
    p.drawText(nameBox, startAlign, QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, nameBox.width()));

    const QString counts = arabic ? QStringLiteral("الأهداف المحددة: ") + ltr(QString::number(row.totalLeads)) +
                                        QStringLiteral(" | المحولة: ") + ltr(QString::number(row.conversions))
                                  : QStringLiteral("Targets: ") + QString::number(row.totalLeads) +
                                        QStringLiteral(" | Converted: ") + QString::number(row.conversions);
    QFont smallFont = appFont(12);
    p.setFont(smallFont);
    p.setPen(QColor(0x5F, 0x63, 0x68));
    const QRect countsBox = heatmapPlaced(inner, middleStart, inner.top() + 26, middleWidth, 18, direction);
    p.drawText(countsBox, startAlign, QFontMetrics(smallFont).elidedText(counts, Qt::ElideRight, countsBox.width()));

    // The bar and the win rate share one line; the text keeps its natural width and the bar takes the rest.
    const QString rate = winRateText(winRate);
    QFont rateFont = appFont(12, 700);
    // The text gets at most half the middle: of 176 pixels no more than 88, which leaves the bar
    // 176 - 88 - 12 = 76 or more. A longer text is elided below.
    const int rateWidth = std::min(middleWidth / 2, QFontMetrics(rateFont).horizontalAdvance(rate) + 4);
    const int barWidth = std::max(0, middleWidth - rateWidth - 12);
    const int lineTop = inner.top() + 52;
    // A bar 6 high, 6 below the line's top, sits in the middle of the 18 pixel line of the rate
    // text.
    const QRect track = heatmapPlaced(inner, middleStart, lineTop + 6, barWidth, 6, direction);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    p.drawRoundedRect(track, 8, 8);
    // The win rate is a percentage. On a bar of 76 pixels, 50 fills 38 and anything over 100 fills
    // the whole bar.
    const double fill = std::clamp(winRate / 100.0, 0.0, 1.0);
    const int filled = static_cast<int>(barWidth * fill);
    // The cast cuts fractions off, so 1 percent of 76 pixels becomes 0 and no green is drawn at
    // all.
    if (filled > 0) {
        p.setBrush(heatmapGreen);
        p.drawRoundedRect(heatmapPlaced(inner, middleStart, lineTop + 6, filled, 6, direction), 8, 8);
    }
    p.setFont(rateFont);
    p.setPen(heatmapGreen.darker(120));
    const QRect rateBox = heatmapPlaced(inner, middleStart + barWidth + 12, lineTop, rateWidth, 18, direction);
    p.drawText(rateBox, startAlign, QFontMetrics(rateFont).elidedText(rate, Qt::ElideRight, rateBox.width()));
    // Gives back the pen, brush, font and direction, so the ring and the next card start from the
    // painter's own state.
    p.restore();
}
