#include "features/marketing/ui/campaign_card_delegate.h"

#include "shell/ui/material_colors.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/campaign_figures.h"
#include "features/marketing/ui/campaign_icons.h"
#include "features/marketing/ui/campaign_list_model.h"
#include "shell/ui/card.h"
#include "shell/ui/icons.h"

#include <QEasingCurve>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double kRadiusCampaignCardDelegate = 20;
constexpr double kPaddingCampaignCardDelegate = 20;

// Up to maxLines lines of text wrapped to width, the last one cut with an ellipsis when more would follow.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        } else {
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    return lines;
}

// rect mirrored within outer for right-to-left pages.
QRectF place(const QRectF& outer, const QRectF& rect, bool rtl) {
    if (!rtl) return rect;
    return QRectF(outer.left() + outer.right() - rect.right(), rect.top(), rect.width(), rect.height());
}

// Text in its own direction (an English name reads left to right in the Arabic page too), placed by absolute
// alignment within a rect already mirrored for the page.
void drawText(QPainter& p, const QRectF& outer, QRectF rect, const QString& text, const QFont& font,
              const QColor& color, bool rtl, Qt::Alignment align = Qt::AlignLeft) {
    p.setFont(font);
    p.setPen(color);
    Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    if (rtl) h = h == Qt::AlignLeft ? Qt::AlignRight : (h == Qt::AlignRight ? Qt::AlignLeft : h);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    p.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Elided to the rect's width, the text's last glyph may still reach a pixel past its advance: cut there, a
    // "0" reads as a "C". The text is not clipped to the rect.
    p.drawText(place(outer, rect, rtl),
               static_cast<int>(h | Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextDontClip), shown);
}

}  // namespace

CampaignCardDelegate::CampaignCardDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CampaignCard CampaignCardDelegate::buildCampaignCard(const Campaign& campaign) {
    const AppLocalizations& texts = AppLocalizations::of();
    CampaignCard card;
    card.name = campaign.name;
    card.status = campaign.status.toUpper();
    card.active = campaign.status == QStringLiteral("active");
    card.description =
        campaign.description.isEmpty() ? QStringLiteral("No strategy description configured.") : campaign.description;
    card.totalLabel = texts.totalCampaignLeads();
    card.totalValue = QString::number(campaign.totalLeads);
    card.convertedLabel = texts.onboardedNodes();
    card.convertedValue = QString::number(campaign.convertedLeads);
    card.barShare = std::min(1.0, campaignfigures::conversionShare(campaign.convertedLeads, campaign.totalLeads));
    card.startText = tr2("Starts:", "تاريخ البدء:") + QLatin1Char(' ') + ltr(campaign.startDate);
    // The blank outside the isolate, so that it parts the figure from the words in either direction.
    card.roiText = ltr(QString::number(campaignfigures::conversionPercent(campaign.convertedLeads, campaign.totalLeads)) +
                       QStringLiteral("%")) +
                   QStringLiteral(" ") + tr2("Expected ROI", "العائد المتوقع");
    return card;
}

namespace {

// Room around a cell for the card's shadow, which reaches past the cell's edges.
constexpr int kFrameMargin = 16;

// Fonts are made once: a card paints often and the font lookups cost as much as the drawing.
const QFont& cardFont(int size, int weight) {
    static QHash<int, QFont> made;
    const int key = size * 1000 + weight;
    auto found = made.constFind(key);
    if (found == made.constEnd()) found = made.insert(key, appFont(size, weight));
    return *found;
}

// The font of the given size, one or two pixels smaller when the text would not fit the width otherwise.
const QFont& fittingFont(const QString& text, int size, int weight, double width) {
    for (int shrink = 0; shrink < 2; ++shrink) {
        const QFont& font = cardFont(size - shrink, weight);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    }
    return cardFont(size - 2, weight);
}

// The card's body within a cell: it rises by 6 pixels when lifted.
QRectF cardBody(const QRectF& rect, double lift) {
    return rect.adjusted(0, 6 - 6 * lift, 0, -6 * lift).adjusted(2, 0, -2, -6);
}

QRectF cardInner(const QRectF& body) {
    return body.adjusted(kPaddingCampaignCardDelegate, kPaddingCampaignCardDelegate, -kPaddingCampaignCardDelegate,
                         -kPaddingCampaignCardDelegate);
}

// From the bottom up: the date row, the bar, the figures box.
struct CardRows {
    QRectF bottomRow;
    QRectF bar;
    QRectF box;
    bool hasBox = false;
};

CardRows cardRows(const QRectF& inner) {
    CardRows rows;
    rows.bottomRow = QRectF(inner.left(), inner.bottom() - 20, inner.width(), 20);
    rows.bar = QRectF(inner.left(), rows.bottomRow.top() - 14 - 8, inner.width(), 8);
    rows.box = QRectF(inner.left(), rows.bar.top() - 12 - 58, inner.width(), 58);
    rows.hasBox = rows.box.top() > inner.top() + 30;
    return rows;
}

QRectF calendarSquare(const QRectF& inner, const CardRows& rows, bool rtl) {
    return place(inner, QRectF(rows.bottomRow.left(), rows.bottomRow.top() + 2, 16, 16), rtl);
}

// What every card of a cell size shares: the body with its border and shadow, the figures box with its divider,
// the bar's track and the calendar icon.
void paintCardFrame(QPainter& p, const QRectF& rect, bool active, bool rtl, double lift) {
    const ColorScheme& colors = appTheme().colors;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = cardBody(rect, lift);
    CardLook look;
    look.fill = colors.surface;
    look.border = lift > 0.01 ? colors.primary : (active ? withOpacity(colors.primary, 0.15) : colors.outlineVariant);
    look.borderWidth = 1.5;
    look.shadow = withOpacity(lift > 0.01 ? colors.primary : colors.shadow, 0.08 + 0.1 * lift);
    look.shadowBlur = 8 + 8 * lift;
    look.radius = kRadiusCampaignCardDelegate;
    // The lifted card's glow is wider than the cell leaves beside the body: it fades out inside the cell.
    look.shadowBounds = rect;
    paintCardBody(p, body, look);

    const QRectF inner = cardInner(body);
    const CardRows rows = cardRows(inner);
    if (rows.hasBox) {
        QPainterPath boxPath;
        boxPath.addRoundedRect(rows.box, 12, 12);
        p.fillPath(boxPath, withOpacity(colors.primary, 0.05));
        p.setPen(QPen(colors.outlineVariant, 1));
        const double mid = rows.box.center().x();
        p.drawLine(QPointF(mid, rows.box.top() + 12), QPointF(mid, rows.box.bottom() - 12));
    }
    QPainterPath track;
    track.addRoundedRect(rows.bar, 4, 4);
    p.fillPath(track, withOpacity(AppColors::successGreen, 0.12));
    paintStrokeIcon(p, calendarSquare(inner, rows, rtl), campaignicons::kCalendar, colors.onSurfaceVariant);
    p.restore();
}

// The trend icon beside every card's figure, drawn once per pixel ratio.
const QPixmap& trendingIcon(qreal pixelRatio) {
    static QPixmap kept;
    if (kept.isNull() || !qFuzzyCompare(kept.devicePixelRatio(), pixelRatio))
        kept = strokeIconPixmap(campaignicons::kTrendingUp, AppColors::successGreen, 16, pixelRatio);
    return kept;
}

// What differs from card to card, over its frame.
void paintCardContent(QPainter& p, const QRectF& rect, const CampaignCard& card, bool rtl, double lift) {
    const ColorScheme& colors = appTheme().colors;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = cardInner(cardBody(rect, lift));
    const CardRows rows = cardRows(inner);
    const QColor grey = colors.onSurfaceVariant;
    const QColor statusColor = card.active ? AppColors::successGreen : QColor(0x75, 0x75, 0x75);

    // Name and status chip.
    const QFont& chipFont = cardFont(10, 700);
    const double chipW = QFontMetricsF(chipFont).horizontalAdvance(card.status) + 16;
    const QRectF chip(inner.right() - chipW, inner.top() + 3, chipW, 20);
    const QRectF chipPlaced = place(inner, chip, rtl);
    QPainterPath chipPath;
    chipPath.addRoundedRect(chipPlaced, 10, 10);
    p.fillPath(chipPath, withOpacity(statusColor, 0.10));
    p.setPen(QPen(withOpacity(statusColor, 0.30), 1));
    p.drawPath(chipPath);
    p.setFont(chipFont);
    p.setPen(statusColor);
    p.drawText(chipPlaced, Qt::AlignCenter, card.status);
    drawText(p, inner, QRectF(inner.left(), inner.top(), inner.width() - chipW - 8, 26), card.name,
             cardFont(18, 800), colors.onSurface, rtl);

    // Description, two lines at most.
    const QFont& descFont = cardFont(13, 400);
    const double lineH = QFontMetricsF(descFont).height();
    const QStringList lines = wrapLines(card.description, descFont, inner.width(), 2);
    for (int i = 0; i < lines.size(); ++i) {
        drawText(p, inner, QRectF(inner.left(), inner.top() + 34 + i * lineH, inner.width(), lineH), lines[i],
                 descFont, grey, rtl);
    }

    if (rows.hasBox) {
        const QRectF& box = rows.box;
        const double mid = box.center().x();
        const double half = box.width() / 2 - 24;
        const QRectF startHalf(box.left() + 12, box.top() + 8, half, 20);
        const QRectF endHalf(mid + 12, box.top() + 8, half, 20);
        drawText(p, box, startHalf, card.totalLabel, fittingFont(card.totalLabel, 11, 600, half), grey, rtl);
        drawText(p, box, startHalf.translated(0, 20), card.totalValue, cardFont(18, 800), material::blue, rtl);
        drawText(p, box, endHalf, card.convertedLabel, fittingFont(card.convertedLabel, 11, 600, half), grey, rtl);
        drawText(p, box, endHalf.translated(0, 20), card.convertedValue, cardFont(18, 800), AppColors::successGreen,
                 rtl);
    }

    if (card.barShare > 0) {
        const QRectF& bar = rows.bar;
        QRectF fill(bar.left(), bar.top(), bar.width() * card.barShare, bar.height());
        QPainterPath filled;
        filled.addRoundedRect(place(bar, fill, rtl), 4, 4);
        p.fillPath(filled, AppColors::successGreen);
    }

    // The date and the figure take what they need; when both do not fit, each gives up in proportion.
    const QRectF& bottomRow = rows.bottomRow;
    const QFont& dateFont = fittingFont(card.startText, 12, 400, bottomRow.width() / 2 - 22);
    const QFont& roiFont = fittingFont(card.roiText, 12, 700, bottomRow.width() / 2 - 22);
    double dateW = QFontMetricsF(dateFont).horizontalAdvance(card.startText) + 2;
    double roiW = QFontMetricsF(roiFont).horizontalAdvance(card.roiText) + 2;
    const double room = bottomRow.width() - 22 - 20 - 12;
    if (dateW + roiW > room) {
        const double scale = room / (dateW + roiW);
        dateW *= scale;
        roiW *= scale;
    }
    drawText(p, inner, QRectF(bottomRow.left() + 22, bottomRow.top(), dateW, 20), card.startText, dateFont, grey, rtl);
    const QRectF roi(bottomRow.right() - roiW, bottomRow.top(), roiW, 20);
    drawText(p, inner, roi, card.roiText, roiFont, AppColors::successGreen, rtl, Qt::AlignRight);
    p.drawPixmap(place(inner, QRectF(roi.left() - 20, bottomRow.top() + 2, 16, 16), rtl).topLeft(),
                 trendingIcon(p.device() ? p.device()->devicePixelRatioF() : 1.0));
    p.restore();
}

}  // namespace

const QPixmap& CampaignCardDelegate::cardFrame(QSize cell, Qt::LayoutDirection direction, bool active, bool lifted,
                                               qreal pixelRatio) const {
    const QSize size = cell + QSize(2 * kFrameMargin, 2 * kFrameMargin);
    return m_frames[active ? 1 : 0][lifted ? 1 : 0].get(size, direction, pixelRatio, [&](QPainter& p) {
        paintCardFrame(p, QRectF(QPointF(kFrameMargin, kFrameMargin), QSizeF(cell)), active,
                       direction == Qt::RightToLeft, lifted ? 1.0 : 0.0);
    });
}

void CampaignCardDelegate::startEntrance(int count) {
    m_entering = count;
    m_clock.start();
}

bool CampaignCardDelegate::isEntering() const {
    if (m_entering <= 0 || !m_clock.isValid()) return false;
    const int last = m_entering - 1;
    const int delay = (last / std::max(1, m_columns) + last % std::max(1, m_columns)) * kStepMs;
    return m_clock.elapsed() < delay + kEntranceMs;
}

double CampaignCardDelegate::entranceOf(int row) const {
    if (row >= m_entering || !m_clock.isValid()) return 1;
    const int columns = std::max(1, m_columns);
    const int delay = (row / columns + row % columns) * kStepMs;
    const double t = std::clamp((m_clock.elapsed() - delay) / double(kEntranceMs), 0.0, 1.0);
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(t);
}

void CampaignCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* model = qobject_cast<const CampaignListModel*>(index.model());
    if (!model || index.row() >= model->rowCount()) return;
    const double entrance = entranceOf(index.row());
    if (entrance <= 0) return;
    painter->save();
    painter->setOpacity(entrance);
    const QRectF rect(option.rect);
    if (entrance < 1) {
        const double scale = 0.95 + 0.05 * entrance;
        painter->translate(rect.center());
        painter->scale(scale, scale);
        painter->translate(-rect.center());
    }
    const bool hovered = option.state & QStyle::State_MouseOver;
    const CampaignCard card = buildCampaignCard(model->campaignAt(index.row()));
    const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    KeptPixmap::paint(*painter, option.rect.topLeft() - QPoint(kFrameMargin, kFrameMargin),
                      cardFrame(option.rect.size(), option.direction, card.active, hovered, pixelRatio));
    paintCardContent(*painter, rect, card, option.direction == Qt::RightToLeft, hovered ? 1.0 : 0.0);
    painter->restore();
}

QSize CampaignCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return m_cell; }
