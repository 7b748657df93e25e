/*
 * Draws lead cards and the loading row directly with QPainter, with no widget per row. paint and
 * sizeHint both test the spinner role first and only then resolve the index to its lead, through
 * whatever proxies lie over the lead model. paint hands the lead to paintCard, which needs no
 * index and so can also draw outside a view. Positions are worked out left to right and then
 * mirrored for a right-to-left layout. showsDeploy decides both the row's height and the button's
 * place, so the two agree.
 */
#include "features/marketing/ui/lead_card_delegate.h"

#include "core/l10n/bilingual.h"
#include "core/models/lead.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/lead_list_model.h"
#include "features/marketing/ui/pipeline_stage.h"
#include "features/marketing/ui/text_lines.h"
#include "shell/ui/card.h"

#include <QDateTime>
#include <QPainter>
#include <QAbstractProxyModel>
#include <QPainterPath>
#include <QStyle>

namespace {

const QColor kConvertedGreen(0x16, 0xC6, 0x0C);
const QColor kScoreOrange(0xFF, 0x57, 0x22);
const QColor kClassARed(0xF4, 0x43, 0x36);
const QColor kClassOtherText(0xEF, 0x6C, 0x00);
const QColor kClassOtherFill(0xFF, 0x98, 0x00);
const QColor kMutedGrey(0x75, 0x75, 0x75);

constexpr int kMarginX = 12;
// Taken off above and below, so the cards of two adjoining rows stand 12 px apart, plus any
// spacing the view adds.
constexpr int kMarginY = 6;
constexpr int kPaddingLeadCardDelegate = 14;
constexpr int kBadge = 44;

// Left to right returns rect as it is; right to left reflects it inside bounds. With bounds at 0
// and 300 wide, a rect at 14 and 44 wide moves to 300 - 14 - 44 = 242. Mirroring twice gives the
// first position again, so a rect must pass through here once.
QRect mirrored(Qt::LayoutDirection direction, const QRect& bounds, const QRect& rect) {
    return QStyle::visualRect(direction, bounds, rect);
}

}  // namespace

// Each turn of the loop maps the index one proxy down, so stacked filters work too. An index of
// some other model, or one a proxy cannot map, becomes invalid, which ends the loop and returns
// null; callers must test for it.
const Lead* LeadCardDelegate::leadOf(const QModelIndex& index) {
    QModelIndex source = index;
    while (source.isValid() && !qobject_cast<const LeadListModel*>(source.model())) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model());
        source = proxy ? proxy->mapToSource(source) : QModelIndex();
    }
    return source.isValid() ? static_cast<const LeadListModel*>(source.model())->leadAt(source.row()) : nullptr;
}

LeadCardDelegate::LeadCardDelegate(bool board, QObject* parent) : QStyledItemDelegate(parent), m_board(board) {}

// setMayDeploy only stores its flag and signals nothing. As the answer here changes the height of
// rows, whoever sets the flag has to have the view lay out its rows again.
bool LeadCardDelegate::showsDeploy(const Lead& lead) const {
    return !m_board && m_mayDeploy && !isConvertedLead(lead);
}

QRect LeadCardDelegate::deployRect(const QRect& row, const Lead& lead, Qt::LayoutDirection direction) const {
    if (!showsDeploy(lead)) return {};
    const QRect card = row.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    // The + 1 is there because QRect::bottom() is the last row inside the rectangle. A row at 0,0
    // of 400 x 206 gives a card from y 6 to 199 and a button from y 150 to 185, which leaves the
    // 14 px padding below it.
    const QRect button(card.left() + kPaddingLeadCardDelegate, card.bottom() - kPaddingLeadCardDelegate - 36 + 1, card.width() - 2 * kPaddingLeadCardDelegate, 36);
    return mirrored(direction, card, button);
}

QString LeadCardDelegate::classChipText(const Lead& lead) {
    return tr2("Priority Class", "فئة الأولوية") + QLatin1Char(' ') + lead.classification;
}

// The escapes at the start join into a single emoji, which is why this text is to be drawn with
// subtitleFont.
QString LeadCardDelegate::subtitleText(const Lead& lead) {
    return QStringLiteral("\U0001F468\u200D\u2695\uFE0F ") + lead.phyName + QStringLiteral(" • ") +
           leadSpecialtyLabel(lead);
}

QFont LeadCardDelegate::subtitleFont() { return withEmojiFallback(appFont(13, 400)); }

QString LeadCardDelegate::stageLineText(const Lead& lead) {
    return tr2("Visit Status", "حالة الزيارة") + QLatin1Char(' ') + lead.pipelineStage.toUpper();
}

QString LeadCardDelegate::scoreText(const Lead& lead) {
    return tr2("Score", "التقييم") + QStringLiteral(": ") + QString::number(lead.leadScore);
}

QSize LeadCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A view may ask before it has given the option a rectangle; 320 stands in for the width then.
    const int width = option.rect.width() > 0 ? option.rect.width() : 320;
    if (index.data(LeadListModel::SpinnerRole).toBool()) return {width, kSpinnerHeight};
    const Lead* lead = leadOf(index);
    // A card is 162 px high, or 206 with the button. A row without a lead keeps the plain height,
    // though paint leaves it blank.
    return {width, kCardHeight + (lead && showsDeploy(*lead) ? kDeployHeight : 0)};
}

void LeadCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(LeadListModel::SpinnerRole).toBool()) {
        paintSpinner(painter, option.rect);
        return;
    }
    const Lead* lead = leadOf(index);
    if (!lead) return;
    painter->save();
    // The empty test matters: with nothing dragged, a lead without an id would otherwise match and
    // be dimmed. The opacity is set here and not in paintCard, so a picture made with paintCard is
    // not dimmed by it.
    if (!m_dragged.isEmpty() && lead->id == m_dragged) painter->setOpacity(0.3);
    paintCard(painter, option.rect, *lead, option.direction, option.state & QStyle::State_MouseOver);
    painter->restore();
}

// Expects the whole row, not the card: the margins are taken off here, just as deployRect does
// from the same row.
void LeadCardDelegate::paintCard(QPainter* p, const QRect& row, const Lead& lead, Qt::LayoutDirection direction,
                                 bool hovered) const {
    const ColorScheme& colors = appTheme().colors;
    const bool converted = isConvertedLead(lead);
    // Conversion wins over the stage, so a converted lead is green in whatever stage it stands.
    const QColor accent = converted ? kConvertedGreen : boardStageColor(lead.pipelineStage);
    const QRect card = row.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    auto at = [&](const QRect& r) { return mirrored(direction, card, r); };

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    CardLook look;
    look.fill = colors.surface;
    look.border = hovered ? colors.primary : colors.outlineVariant;
    look.borderWidth = hovered ? 1.5 : 1.0;
    look.shadow = QColor(0, 0, 0, hovered ? 40 : 18);
    look.radius = 16;
    paintCardBody(*p, card, look);

    // The stripe follows the rounded start edge.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), 16, 16);
    // This inner pair of save and restore limits the clip to the stripe.
    p->save();
    p->setClipPath(shape);
    p->fillRect(at(QRect(card.left(), card.top(), 4, card.height())), accent);
    p->restore();

    // The offsets below fill the fixed height exactly: a 162 px row leaves a 150 px card, and 14
    // padding + 86 to the last line + 36 for its two text lines + 14 padding is 150. Moving one of
    // them means changing kCardHeight too.
    const int top = card.top() + kPaddingLeadCardDelegate;
    const QRect badge = at(QRect(card.left() + kPaddingLeadCardDelegate + 2, top, kBadge, kBadge));
    p->setPen(Qt::NoPen);
    p->setBrush(converted ? QColor(0xE8, 0xFC, 0xE5) : QColor(0xF0, 0xF9, 0xFF));
    p->drawEllipse(badge);
    const QColor iconColor = converted ? kConvertedGreen : colors.primary;
    // An inset of 11 on each side leaves 22 of the badge's 44 px, the size the icon is made in.
    p->drawPixmap(badge.adjusted(11, 11, -11, -11), leadIconPixmap(boardLeadTypeIcon(lead.leadType), 22, iconColor));

    const int textLeft = card.left() + kPaddingLeadCardDelegate + 2 + kBadge + 12;
    // Room for the 20 px drag handle and a gap before it. In a row 400 px wide the texts run from
    // x 84 to 373 in the list and to 345 on the board.
    const int handle = m_board ? 28 : 0;
    const int textRight = card.right() - kPaddingLeadCardDelegate - handle;

    // The chip takes its width from its text; the title keeps the rest of the row.
    const QFont chipFont = appFont(11, 700);
    const QString chip = classChipText(lead);
    // The text is centred, so the 16 px become 8 on either side of it.
    const int chipWidth = QFontMetrics(chipFont).horizontalAdvance(chip) + 16;
    // textRight is the last pixel inside the text area, hence the + 1 that makes the chip end
    // exactly on it.
    const QRect chipRect = at(QRect(textRight - chipWidth + 1, top, chipWidth, 22));
    const bool classA = lead.classification == QLatin1String("A");
    QColor chipFill = classA ? kClassARed : kClassOtherFill;
    chipFill.setAlphaF(0.1f);
    p->setBrush(chipFill);
    p->drawRoundedRect(chipRect, 11, 11);
    p->setFont(chipFont);
    p->setPen(classA ? kClassARed : kClassOtherText);
    p->drawText(chipRect, Qt::AlignCenter, chip);

    const TextLinesStyle titleStyle{appFont(15, 700), colors.onSurface, 2, direction};
    // The title ends 8 px before the chip: in a list row 400 px wide with a 100 px chip it gets
    // 373 - 100 - 8 - 84 = 181 px.
    drawTextLines(*p, at(QRect(textLeft, top, textRight - chipWidth - 8 - textLeft, 42)), leadTitle(lead), titleStyle);

    const TextLinesStyle subStyle{subtitleFont(), colors.onSurfaceVariant, 2, direction};
    drawTextLines(*p, at(QRect(textLeft, top + 46, textRight - textLeft, 36)), subtitleText(lead), subStyle);

    // Stage and score share the last line.
    const int lineTop = top + 86;
    const QColor stageColor = converted ? kConvertedGreen : kMutedGrey;
    p->drawPixmap(at(QRect(textLeft, lineTop + 1, 16, 16)), leadIconPixmap(QStringLiteral("bar_chart"), 16, stageColor));
    const QString score = scoreText(lead);
    const QFont lineFont = appFont(12, 600);
    // The 22 px hold the 16 px flame, a 4 px gap and 2 px to spare.
    const int scoreWidth = QFontMetrics(lineFont).horizontalAdvance(score) + 22;
    // The stage wraps onto a second line rather than being cut in a narrow board column.
    const TextLinesStyle stageStyle{lineFont, stageColor, 2, direction};
    drawTextLines(*p, at(QRect(textLeft + 20, lineTop, textRight - textLeft - 20 - scoreWidth - 8, 36)),
                  stageLineText(lead), stageStyle);
    const QRect scoreRect = at(QRect(textRight - scoreWidth + 1, lineTop, scoreWidth, 18));
    // scoreRect is already mirrored, so the flame is mirrored within it and not within the card;
    // that puts it at the start edge of the score.
    const QRect flame = mirrored(direction, scoreRect, QRect(scoreRect.left(), scoreRect.top() + 1, 16, 16));
    p->drawPixmap(flame, leadIconPixmap(QStringLiteral("local_fire_department"), 16, kScoreOrange));
    p->setFont(lineFont);
    p->setPen(kScoreOrange);
    p->drawText(scoreRect.adjusted(direction == Qt::LeftToRight ? 20 : 0, 0, direction == Qt::LeftToRight ? 0 : -20, 0),
                Qt::AlignVCenter | (direction == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight), score);

    if (m_board) {
        const QRect grip = at(QRect(card.right() - kPaddingLeadCardDelegate - 20, card.center().y() - 10, 20, 20));
        p->drawPixmap(grip, leadIconPixmap(QStringLiteral("drag_indicator"), 20, QColor(0xBD, 0xBD, 0xBD)));
    }

    // deployRect is empty on the board, for a converted lead and for a role that may not deploy,
    // so no second test is needed here.
    if (const QRect deploy = deployRect(row, lead, direction); !deploy.isEmpty()) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xE8, 0xFC, 0xE5));
        p->drawRoundedRect(deploy, 10, 10);
        const QFont font = appFont(13, 700);
        const QString text = tr2("Deploy Tenant OS", "نشر بيئة النظام المستقلة");
        // Icon and label are centred as one group: the label starts 22 px in, after the 16 px bolt
        // and a 6 px gap.
        const int width = QFontMetrics(font).horizontalAdvance(text) + 24;
        const QRect content(deploy.center().x() - width / 2, deploy.top(), width, deploy.height());
        const QRect bolt = mirrored(direction, content, QRect(content.left(), content.center().y() - 8, 16, 16));
        p->drawPixmap(bolt, leadIconPixmap(QStringLiteral("bolt"), 16, kConvertedGreen));
        p->setFont(font);
        p->setPen(kConvertedGreen);
        p->drawText(content.adjusted(direction == Qt::LeftToRight ? 22 : 0, 0, direction == Qt::LeftToRight ? 0 : -22, 0),
                    Qt::AlignVCenter | (direction == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight), text);
    }
    p->restore();
}

void LeadCardDelegate::paintSpinner(QPainter* p, const QRect& row) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const int size = 28;
    const QRectF ring(row.center().x() - size / 2.0, row.center().y() - size / 2.0, size, size);
    QPen pen(appTheme().colors.primary, 3);
    pen.setCapStyle(Qt::RoundCap);
    p->setPen(pen);
    // The view repaints the row while it is shown; the arc turns with the clock.
    const int angle = static_cast<int>((QTime::currentTime().msecsSinceStartOfDay() % 1000) * 360 / 1000);
    // drawArc counts in sixteenths of a degree and anticlockwise, so the negative start turns the
    // arc clockwise. One turn takes a second: at 250 ms the angle is 90 and the start -1440, while
    // the length stays at three quarters of the ring.
    p->drawArc(ring, -angle * 16, 270 * 16);
    p->restore();
}
