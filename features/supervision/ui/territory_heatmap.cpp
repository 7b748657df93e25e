#include "features/supervision/ui/territory_heatmap.h"

#include "core/l10n/bilingual.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/icons.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor heatmapRed{0xD6, 0x3B, 0x3B};
const QColor heatmapOrange{0xFF, 0x98, 0x00};
const QColor heatmapBlue{0x00, 0x88, 0xFE};
const QColor heatmapGreen{0x4C, 0xAF, 0x50};
constexpr int heatmapInset = 20;
constexpr int heatmapPinCircle = 52;
constexpr int heatmapHotColumn = 64;

// A rectangle given from the start edge of row, placed for the layout direction.
QRect heatmapPlaced(const QRect& row, int fromStart, int top, int width, int height, Qt::LayoutDirection direction) {
    const int x = direction == Qt::RightToLeft ? row.right() + 1 - fromStart - width : row.left() + fromStart;
    return QRect(x, top, width, height);
}

}  // namespace

TerritoryHeatmap::TerritoryHeatmap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TerritoryHeatmap"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TerritoryHeatmap::setTerritories(std::shared_ptr<const std::vector<TerritoryMetrics>> territories) {
    m_territories = std::move(territories);
    setFixedHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

int TerritoryHeatmap::heightForWidth(int) const { return rowCount() * kRowStride; }

QSize TerritoryHeatmap::sizeHint() const { return {360, heightForWidth(360)}; }

QSize TerritoryHeatmap::minimumSizeHint() const { return {200, heightForWidth(200)}; }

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
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) update();
}

void TerritoryHeatmap::paintEvent(QPaintEvent* event) {
    m_paintedRows = 0;
    if (!m_territories || m_territories->empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    const int first = std::max(0, exposed.top() / kRowStride);
    const int last = std::min(rowCount() - 1, exposed.bottom() / kRowStride);
    const bool arabic = isArabic();
    for (int i = first; i <= last; ++i) {
        const QRect card(0, i * kRowStride, width(), kCardHeight);
        paintRow(p, card, (*m_territories)[static_cast<size_t>(i)], arabic, layoutDirection());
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
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
    p.setPen(QPen(withOpacity(color, 0.35), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(shape);

    const QRect inner = card.adjusted(heatmapInset, heatmapInset, -heatmapInset, -heatmapInset);
    const QRect pin = heatmapPlaced(inner, 0, inner.center().y() - heatmapPinCircle / 2, heatmapPinCircle,
                                    heatmapPinCircle, direction);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(color, 0.10));
    p.drawEllipse(pin);
    p.drawPixmap(pin.center() - QPoint(14, 14), kitPixmap(KitIcon::map, color, 28));

    // The hot column sits at the end edge, always.
    const QRect hot = heatmapPlaced(inner, inner.width() - heatmapHotColumn, inner.top(), heatmapHotColumn,
                                    inner.height(), direction);
    p.setPen(heatmapOrange);
    p.setFont(appFont(11, 700));
    p.drawText(hot.adjusted(0, 18, 0, 0), Qt::AlignHCenter | Qt::AlignTop, tr2("HOT", "ساخن"));
    p.setFont(appFont(20, 800));
    p.drawText(hot.adjusted(0, 34, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::number(row.hotLeads));

    const int middleStart = heatmapPinCircle + 16;
    const int middleWidth = std::max(0, inner.width() - middleStart - heatmapHotColumn - 12);
    // Absolute: the painter would otherwise mirror an alignment that is already placed for the direction.
    const Qt::Alignment startAlign =
        (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    const QString name = arabic ? row.regionNameAr : row.regionNameEn;

    QFont nameFont = appFont(15, 700);
    p.setFont(nameFont);
    p.setPen(QColor(0x1A, 0x1C, 0x1E));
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
    const int rateWidth = std::min(middleWidth / 2, QFontMetrics(rateFont).horizontalAdvance(rate) + 4);
    const int barWidth = std::max(0, middleWidth - rateWidth - 12);
    const int lineTop = inner.top() + 52;
    const QRect track = heatmapPlaced(inner, middleStart, lineTop + 6, barWidth, 6, direction);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    p.drawRoundedRect(track, 8, 8);
    const double fill = std::clamp(winRate / 100.0, 0.0, 1.0);
    const int filled = static_cast<int>(barWidth * fill);
    if (filled > 0) {
        p.setBrush(heatmapGreen);
        p.drawRoundedRect(heatmapPlaced(inner, middleStart, lineTop + 6, filled, 6, direction), 8, 8);
    }
    p.setFont(rateFont);
    p.setPen(heatmapGreen.darker(120));
    const QRect rateBox = heatmapPlaced(inner, middleStart + barWidth + 12, lineTop, rateWidth, 18, direction);
    p.drawText(rateBox, startAlign, QFontMetrics(rateFont).elidedText(rate, Qt::ElideRight, rateBox.width()));
    p.restore();
}
