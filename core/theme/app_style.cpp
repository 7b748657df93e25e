/*
 * Draws the application's widgets on top of Fusion: it replaces a few hints and sizes, the check
 * box and radio button indicators, and the drawing of wrapped or multi-line text, and hands
 * everything else to QProxyStyle. Text takes a path of its own: the request is turned into a key,
 * a kept layout is looked up or built, and then it is placed and coloured afresh on each draw. The
 * kept layouts are shared by all instances without a lock, so drawing belongs on the GUI thread.
 */
#include "core/theme/app_style.h"

#include "core/theme/plain_text_rule.h"
#include "core/theme/text_styles.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// A text laid out for drawing: what it was laid out for, and its lines placed at the type scale's line height.
struct AppStyleTextKey {
    QString text;
    QFont font;
    int dpiX;
    int dpiY;
    int width;
    // Alignment in the low bits, direction from bit 16, wrap mode from bit 20: right-to-left (1)
    // with word wrap (1) adds 0x110000 to the alignment.
    int option;
    bool operator==(const AppStyleTextKey&) const = default;
};

// Covers the same fields as the equality, since equal keys must hash alike. Whatever changes how
// lines break or where they sit has to be in the key, or a draw would reuse a layout made for
// other settings.
size_t qHash(const AppStyleTextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.dpiX, key.dpiY, key.width, key.option);
}

struct AppStyleLaidText {
    std::unique_ptr<QTextLayout> layout;
    int lines = 0;
};

// Labels repaint far more often than their texts change, and laying a text out shapes it: each text is laid out
// once per font, device resolution and width. A few hundred kept cover the pages on screen and the last ones left.
QCache<AppStyleTextKey, AppStyleLaidText>& appStyleLaidTexts() {
    // Each insert costs the default 1, so the limit is 512 texts, after which the least recently
    // used are deleted.
    static QCache<AppStyleTextKey, AppStyleLaidText> kept(512);
    return kept;
}

}  // namespace

AppStyle::AppStyle(ColorScheme colors)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_colors(std::move(colors)) {}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_ToolTip_WakeUpDelay: return 500;
        case SH_ToolTip_FallAsleepDelay: return 2000;
        // Zero keeps scroll bars from fading out as overlays.
        case SH_ScrollBar_Transient: return 0;
        case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent: return 8;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 18;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return 8;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void AppStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Qt polishes a widget before it is first shown, so the rule is applied without the widget's
    // creator asking for it.
    applyPlainTextRule(widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const bool enabled = option->state & State_Enabled;
    const bool hovered = option->state & State_MouseOver;
    if (element == PE_IndicatorCheckBox) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the border, whose 1.5 wide pen reaches 0.75 outside the path:
        // an 18 pixel indicator gets a 16 pixel box.
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        const bool on = option->state & State_On;
        const bool partial = option->state & State_NoChange;
        // Painted before the box so that it lies beneath; it reaches 3 pixels past the option's
        // rect, making 24 pixels for an 18 pixel indicator.
        if (hovered && enabled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(m_colors.primary, 0.08));
            painter->drawRoundedRect(QRectF(option->rect).adjusted(-3, -3, 3, 3), 8, 8);
        }
        QColor fill = (on || partial) ? m_colors.primary : QColor(Qt::transparent);
        QColor border = (on || partial) ? m_colors.primary : m_colors.outline;
        if (!enabled) {
            fill = (on || partial) ? withOpacity(m_colors.onSurface, 0.38) : QColor(Qt::transparent);
            border = withOpacity(m_colors.onSurface, 0.38);
        }
        painter->setPen(QPen(border, 1.5));
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 6, 6);
        if (on || partial) {
            painter->setPen(QPen(m_colors.onPrimary, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (partial) {
                painter->drawLine(QPointF(box.left() + 4, box.center().y()), QPointF(box.right() - 4, box.center().y()));
            } else {
                QPainterPath tick;
                // Fractions of the box keep the tick's shape at other sizes; in a 16 pixel box it
                // runs from (3.84, 8.32) down to (6.88, 11.2) and up to (12.32, 5.12).
                tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
                tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
                tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.32);
                // The brush still holds the box's fill, and drawPath would fill the open tick as a
                // triangle.
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(tick);
            }
        }
        painter->restore();
        return;
    }
    if (element == PE_IndicatorRadioButton) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool on = option->state & State_On;
        if (hovered && enabled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(m_colors.primary, 0.08));
            painter->drawEllipse(QRectF(option->rect).adjusted(-3, -3, 3, 3));
        }
        QColor color = on ? m_colors.primary : m_colors.onSurfaceVariant;
        if (!enabled) color = withOpacity(m_colors.onSurface, 0.38);
        painter->setPen(QPen(color, 2.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(ring);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            // These are radii: an 18 pixel indicator has a 15 pixel ring and a dot 7.5 across.
            painter->drawEllipse(ring.center(), ring.width() * 0.25, ring.height() * 0.25);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const {
    const bool wraps = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    const bool breaks = text.contains(QLatin1Char('\n'));
    // Mnemonics and single lines keep the toolkit's own drawing: only the distance between lines differs.
    if (text.isEmpty() || (!wraps && !breaks) || (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) || !painter ||
        !painter->isActive()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    const QFont font = painter->font();
    const QFontMetricsF metrics(font, painter->device());
    Qt::LayoutDirection direction = painter->layoutDirection();
    // A forced direction overrides the painter's; right-to-left wins when both flags are set.
    if (flags & Qt::TextForceLeftToRight) direction = Qt::LeftToRight;
    if (flags & Qt::TextForceRightToLeft) direction = Qt::RightToLeft;
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(direction, Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);

    QString laid = text;
    // QTextLayout breaks at the line separator, not at a newline. The swap comes before the key is
    // made, so the key holds the text as laid out.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QTextOption::WrapMode wrap = !wraps ? QTextOption::ManualWrap
                                               : (flags & Qt::TextWrapAnywhere ? QTextOption::WrapAnywhere
                                                                               : QTextOption::WordWrap);
    QPaintDevice* device = painter->device();
    const AppStyleTextKey key{laid, font, device->logicalDpiX(), device->logicalDpiY(), rect.width(),
                              int(horizontal) | (int(direction) << 16) | (int(wrap) << 20)};
    const double lineHeight = lineHeightFor(font);
    AppStyleLaidText* laidOut = appStyleLaidTexts().object(key);
    if (!laidOut) {
        auto made = std::make_unique<AppStyleLaidText>();
        made->layout = std::make_unique<QTextLayout>(laid, font, device);
        QTextLayout& layout = *made->layout;
        // The alignment is already resolved for the direction; AlignAbsolute keeps the layout from
        // mirroring it a second time.
        QTextOption option(horizontal | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        option.setWrapMode(wrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);

        // The line box is the style's line height; the glyphs' own height is shared out above and below the
        // baseline in the font's proportion, so the baseline sits where the type scale puts it.
        const double full = metrics.ascent() + metrics.descent();
        // With ascent 12, descent 4 and line height 24, the baseline lies 12 * 24 / 16 = 18 below
        // the top of the line.
        const double baseline = full > 0 ? metrics.ascent() * lineHeight / full : metrics.ascent();
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(rect.width());
            // The ascent is known only once the width is set. Subtracting it puts each baseline on
            // the grid even where a fallback font makes a line taller: with the numbers above, the
            // second baseline is at 24 + 18 = 42.
            line.setPosition(QPointF(0, made->lines * lineHeight + baseline - line.ascent()));
            ++made->lines;
        }
        layout.endLayout();
        // The pointer is taken before the cache becomes the owner. An entry of cost 1 fits the
        // limit, so it survives its own insert, but a later insert may delete it: don't hold it
        // beyond this call.
        laidOut = made.get();
        appStyleLaidTexts().insert(key, made.release());
    }
    const int lines = laidOut->lines;
    QTextLayout& layout = *laidOut->layout;

    const double height = lines * lineHeight;
    double top = rect.top();
    if (flags & Qt::AlignBottom) {
        // QRect::bottom() is the last row inside, hence the 1: for top 10, height 40 and text 24
        // high, 49 + 1 - 24 = 26.
        top = rect.bottom() + 1 - height;
    } else if (flags & Qt::AlignVCenter) {
        // Text taller than the rect gives a top above it, so the overflow is split between both
        // ends.
        top = rect.top() + (rect.height() - height) / 2;
    }
    painter->save();
    // Colour comes from the pen at draw time and is therefore not part of the key; NoRole keeps
    // the pen the caller set.
    if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), painter->pen().widthF()));
    if (height > rect.height() && !(flags & Qt::TextDontClip)) painter->setClipRect(rect, Qt::IntersectClip);
    // Rounding keeps centred text off half pixels, such as 18.5 for top 10, height 41 and text 24
    // high.
    layout.draw(painter, QPointF(rect.left(), std::round(top)));
    painter->restore();
}
