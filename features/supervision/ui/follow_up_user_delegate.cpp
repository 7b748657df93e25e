/*
 * Draws the cards of a user list and its spinner row, and reports a left-button release as a user
 * id with the part that was hit. partRect() supplies the place of each pressable part to the
 * painting, to partAt() and to the keyboard rings, so the three agree. Places are worked out from
 * left to right and then mirrored inside the card for a right-to-left view. sizeHint() and
 * paintCard() must reserve the same extra height for a facility. While m_converting is set, Make
 * Lead is greyed and its clicks are refused.
 */
#include "features/supervision/ui/follow_up_user_delegate.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/ui/follow_up_user_model.h"
#include "features/supervision/ui/role_accent_color.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/style_color.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

constexpr int followUpMarginX = 16;
// Applied above and below each card, so two neighbouring cards are 12 pixels apart.
constexpr int followUpMarginY = 6;
constexpr int followUpPadding = 14;
constexpr int followUpHeaderHeight = 44;
constexpr int followUpButtonHeight = 36;
const QColor followUpWhatsAppGreen(0x25, 0xD3, 0x66);
const QColor followUpGrey(0x75, 0x75, 0x75);
const QColor followUpInk(0x1A, 0x1C, 0x1E);

// A row 400 wide starting at 0 gives a card from x = 16 to 383, 368 wide.
QRect followUpCard(const QRect& row) { return row.adjusted(followUpMarginX, followUpMarginY, -followUpMarginX, -followUpMarginY); }

QString followUpElided(const QFont& font, const QString& text, int width) {
    // Callers subtract paddings from the width, which can go below zero in a narrow row; the clamp
    // stops at 0.
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
}

// These captions are functions rather than constants so that the language is looked up at each
// use. Painting and partName() share them, so the drawn caption and the reported name can't drift
// apart.
QString followUpMakeLeadText() { return tr2("Make Lead", "إدراج كهدف"); }
QString followUpLogText() { return tr2("Log", "توثيق"); }
QString followUpWhatsAppText() { return tr2("WhatsApp", "واتساب"); }

}  // namespace

FollowUpUserDelegate::FollowUpUserDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString FollowUpUserDelegate::joinedDateText(const QString& dateJoined) {
    const QString text = dateJoined.trimmed();
    if (text.isEmpty()) return {};
    // The format with milliseconds is tried before the plain one, and a bare date last. Text that
    // fits none of them yields an empty string, which subtitleText() treats as no date.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) moment = QDateTime::fromString(text, Qt::ISODate);
    if (moment.isValid()) {
        // A moment without a zone is read as local time; one with a zone shows on the local calendar.
        return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FollowUpUserDelegate::subtitleText(const FollowUpUser& user) {
    const QString date = joinedDateText(user.dateJoined);
    const QString number = ltr(user.contactNumber());
    // Number and date go through ltr() separately, with the bullet between them outside both.
    // Without a readable date the number stands alone, with no trailing bullet.
    return date.isEmpty() ? number : number + QStringLiteral(" • ") + ltr(date);
}

QString FollowUpUserDelegate::facilityText(const FollowUpUser& user) {
    return user.facilityName + QStringLiteral(" (") + user.facilityType + QLatin1Char(')');
}

QSize FollowUpUserDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view may ask before it has a width; 400 stands in until then.
    const int width = option.rect.width() > 0 ? option.rect.width() : 400;
    // Tested before the user lookup, since the spinner row has a height of its own whatever the
    // lookup returns.
    if (index.data(FollowUpUserModel::SpinnerRole).toBool()) return {width, kSpinnerHeight};
    const auto* model = qobject_cast<const FollowUpUserModel*>(index.model());
    const FollowUpUser* user = model ? model->userAt(index.row()) : nullptr;
    const bool facility = user && !user->facilityName.isEmpty();
    // The facility line adds its height to the whole card. Header parts hang from the card's top
    // and the buttons from its bottom, so the extra space opens between them and partRect() needs
    // no case for it.
    return {width, kCardHeight + (facility ? kFacilityHeight : 0)};
}

QRect FollowUpUserDelegate::partRect(Part part, const QRect& row, const FollowUpUser& user,
                                     Qt::LayoutDirection direction) const {
    const QRect card = followUpCard(row);
    // The leading side gets 4 pixels more than the trailing one, because paintCard() draws its
    // accent strip there. paintCard() repeats these three sums, so a change here has to be made
    // there too.
    const int left = card.left() + followUpPadding + 4;
    const int right = card.right() - followUpPadding;
    const int top = card.top() + followUpPadding;
    QRect rect;
    switch (part) {
        case Part::checkBox:
            // Centres the 24-pixel box in the 44-pixel header, 10 pixels down.
            rect = QRect(left, top + (followUpHeaderHeight - 24) / 2, 24, 24);
            break;
        case Part::name: {
            const QFont badgeFont = appFont(11, 700);
            // Must stay the same as the badge width in paintCard(), or the name would run under
            // the badge or stop too early.
            const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(user.roleDisplay) + 20;
            // 32 pixels for the check box column and 48 for the avatar put the name at left + 80.
            // In a row 400 wide, left is 34 and right 369, so a badge of 70 leaves the name 369 -
            // 70 - 8 - 114 = 177.
            rect = QRect(left + 32 + 48, top, std::max(0, right - badgeWidth - 8 - (left + 80)), followUpHeaderHeight);
            break;
        }
        case Part::whatsApp:
        case Part::log:
        case Part::makeLead: {
            // card.bottom() is the last pixel inside the card, so the + 1 puts the buttons' last
            // pixel exactly one padding above it.
            const int y = card.bottom() - followUpPadding - followUpButtonHeight + 1;
            const int makeWidth = 120;
            const int logWidth = 84;
            // The buttons are laid out from the trailing side, and WhatsApp takes what is left.
            // With left 34 and right 369, Make Lead covers 250 to 369, Log 158 to 241 and WhatsApp
            // 34 to 149, with 8 pixels between neighbours.
            if (part == Part::makeLead) rect = QRect(right - makeWidth + 1, y, makeWidth, followUpButtonHeight);
            else if (part == Part::log) rect = QRect(right - makeWidth - 8 - logWidth + 1, y, logWidth, followUpButtonHeight);
            else rect = QRect(left, y, right - makeWidth - logWidth - 16 - left + 1, followUpButtonHeight);
            break;
        }
        case Part::none:
            // An empty rectangle contains no point, so this part can never be hit.
            return {};
    }
    // Mirrors within the card, not the row. In a card from 16 to 383, the check box at 34 to 57
    // moves to 342 to 365, 18 pixels from the edge in both cases.
    return QStyle::visualRect(direction, card, rect);
}

FollowUpUserDelegate::Part FollowUpUserDelegate::partAt(const QPoint& pos, const QRect& row, const FollowUpUser& user,
                                                        Qt::LayoutDirection direction) const {
    for (Part part : {Part::checkBox, Part::name, Part::whatsApp, Part::log, Part::makeLead}) {
        QRect hit = partRect(part, row, user, direction);
        // Widens the small check box to a 36-pixel target. It then ends 30 pixels after left, well
        // before the name at 80, so the two don't compete. The avatar between them belongs to no
        // part.
        if (part == Part::checkBox) hit.adjust(-6, -6, 6, 6);
        if (hit.contains(pos)) return part;
    }
    return Part::none;
}

bool FollowUpUserDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    // Everything but a release keeps the base class's handling.
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const auto* users = qobject_cast<const FollowUpUserModel*>(model);
    const FollowUpUser* user = users ? users->userAt(index.row()) : nullptr;
    if (!user) return false;
    const Part part = partAt(mouse->position().toPoint(), option.rect, *user, option.direction);
    // A refused click returns false, so it counts as unhandled. During a conversion only Make Lead
    // is blocked; the other parts still respond.
    if (part == Part::none || (part == Part::makeLead && m_converting)) return false;
    // Carries the user's id rather than the row number, which stays right even if the rows shift
    // before the receiver acts.
    emit partClicked(user->id, part);
    return true;
}

void FollowUpUserDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The spinner row is painted without a user, so it has to leave before the lookup.
    if (index.data(FollowUpUserModel::SpinnerRole).toBool()) {
        paintSpinner(painter, option.rect);
        return;
    }
    const auto* model = qobject_cast<const FollowUpUserModel*>(index.model());
    const FollowUpUser* user = model ? model->userAt(index.row()) : nullptr;
    if (!user) return;
    paintCard(painter, option.rect, *user, model->isSelected(user->id), option.direction);
    if (const CardButtons* keys = CardButtons::of(option.widget)) {
        const std::vector<Part>& parts = pressableParts();
        // i is the position in pressableParts() and is handed to paintRing() as the button's
        // number, so the order of that list matters. The rings come after the card so that they
        // lie on top of it.
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            keys->paintRing(painter, index, i, partRect(parts[static_cast<size_t>(i)], option.rect, *user, option.direction),
                            parts[static_cast<size_t>(i)] == Part::checkBox ? 4 : 10);
    }
}

void FollowUpUserDelegate::paintSpinner(QPainter* p, const QRect& row) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF ring(row.center().x() - 11, row.center().y() - 11, 22, 22);
    p->setPen(QPen(kBrandBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The angle comes from the clock, one degree every 3 ms, so a turn takes 1080 ms and no state
    // is stored. The arc moves only when the row is repainted.
    const int start = int((QDateTime::currentMSecsSinceEpoch() / 3) % 360);
    // drawArc() counts in sixteenths of a degree, with positive angles counter-clockwise; the
    // minus sign makes the ring turn clockwise. The span of 270 degrees leaves a quarter open.
    p->drawArc(ring, -start * 16, 270 * 16);
    p->restore();
}

void FollowUpUserDelegate::paintCard(QPainter* p, const QRect& row, const FollowUpUser& user, bool selected,
                                     Qt::LayoutDirection direction) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = followUpCard(row);
    const QColor accent = roleAccentColor(user.role);
    // For rectangles worked out here from left to right. Those from partRect() are already
    // mirrored, and passing them through at() would flip them back.
    auto at = [&](const QRect& r) { return QStyle::visualRect(direction, card, r); };

    QPainterPath shape;
    // Insetting by half a pixel centres the 1-pixel outline on whole pixels, so antialiasing
    // doesn't blur the straight edges.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    QColor surface = Qt::white;
    if (selected) surface = QColor(0xF2, 0xF9, 0xFF);  // blue at 5 % over white
    p->fillPath(shape, surface);
    p->setPen(QPen(QColor(0xE0, 0xE3, 0xE7), 1));
    p->drawPath(shape);
    // A nested save confines the clip to the strip, which needs it to follow the card's rounded
    // corners; the drawing after the restore is unclipped.
    p->save();
    p->setClipPath(shape);
    p->fillRect(QRectF(at(QRect(card.left(), card.top(), 5, card.height()))).adjusted(0, 0, -0.5, 0),
                selected ? kBrandBlue : accent);
    p->restore();

    const int left = card.left() + followUpPadding + 4;
    const int right = card.right() - followUpPadding;
    const int top = card.top() + followUpPadding;

    // Check box.
    const QRect box = partRect(Part::checkBox, row, user, direction);
    p->setPen(QPen(selected ? kBrandBlue : QColor(0x9E, 0x9E, 0x9E), 2));
    p->setBrush(selected ? kBrandBlue : QColor(Qt::transparent));
    p->drawRoundedRect(QRectF(box).adjusted(3, 3, -3, -3), 3, 3);
    if (selected) {
        p->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF b = QRectF(box).adjusted(6, 6, -6, -6);
        // The points are shares of a 12-pixel square: (1.2, 6), then (4.8, 10.2), then (11.4,
        // 1.8). Only the box is mirrored, so the tick keeps its usual shape in a right-to-left
        // view.
        QPolygonF tick{{b.left() + b.width() * 0.1, b.center().y()},
                       {b.left() + b.width() * 0.4, b.bottom() - b.height() * 0.15},
                       {b.right() - b.width() * 0.05, b.top() + b.height() * 0.15}};
        p->drawPolyline(tick);
    }

    // Avatar.
    const QRect avatar = at(QRect(left + 32, top + 2, 40, 40));
    QColor tint = accent;
    tint.setAlphaF(0.14);
    p->setPen(Qt::NoPen);
    p->setBrush(tint);
    p->drawEllipse(avatar);
    paintShellIcon(*p, QRectF(avatar).adjusted(9, 9, -9, -9), QStringLiteral("person"), accent);

    // Role badge.
    const QFont badgeFont = appFont(11, 700);
    // The 20 extra pixels leave 10 on each side of the text. partRect() uses the same sum to end
    // the name before the badge.
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(user.roleDisplay) + 20;
    const QRect badge = at(QRect(right - badgeWidth + 1, top + 10, badgeWidth, 24));
    p->setBrush(tint);
    p->drawRoundedRect(badge, 12, 12);
    p->setFont(badgeFont);
    p->setPen(accent.darker(110));
    p->drawText(badge, Qt::AlignCenter, user.roleDisplay);

    // Name block.
    const QRect name = partRect(Part::name, row, user, direction);
    // The painter follows the view's direction, so the leading edge is AlignLeft in both languages.
    const Qt::Alignment start = Qt::AlignLeft | Qt::AlignVCenter;
    const QFont nameFont = appFont(15, 700);
    p->setFont(nameFont);
    p->setPen(followUpInk);
    // The name's 24 pixels and the subtitle's 20 fill the 44 of the name part, so a click on the
    // subtitle counts as one on the name.
    p->drawText(QRect(name.left(), name.top(), name.width(), 24), start,
                followUpElided(nameFont, user.fullName, name.width()));
    const QFont smallFont = appFont(12, 400);
    p->setFont(smallFont);
    p->setPen(followUpGrey);
    p->drawText(QRect(name.left(), name.top() + 24, name.width(), 20), start,
                followUpElided(smallFont, subtitleText(user), name.width()));

    int y = top + followUpHeaderHeight + 6;
    // Must test the same condition as sizeHint(), which adds kFacilityHeight for it; otherwise the
    // line would run into the divider or leave a gap.
    if (!user.facilityName.isEmpty()) {
        const QRect icon = at(QRect(left + 80, y + 3, 16, 16));
        paintShellIcon(*p, icon, QStringLiteral("business"), followUpGrey);
        const QRect text = at(QRect(left + 102, y, right - left - 102, 22));
        p->setFont(smallFont);
        p->setPen(QColor(0x42, 0x42, 0x42));
        p->drawText(text, start, followUpElided(smallFont, facilityText(user), text.width()));
        y += kFacilityHeight;
    }

    // Divider.
    p->setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1));
    // Measured up from the card's bottom like the buttons, so it keeps its distance to them with
    // or without a facility line.
    const int dividerY = card.bottom() - followUpPadding - followUpButtonHeight - 8;
    p->drawLine(QPointF(left, dividerY + 0.5), QPointF(right, dividerY + 0.5));

    // Buttons.
    const QFont buttonFont = appFont(13, 700);
    p->setFont(buttonFont);
    const QRect whatsApp = partRect(Part::whatsApp, row, user, direction);
    p->setPen(Qt::NoPen);
    p->setBrush(followUpWhatsAppGreen);
    p->drawRoundedRect(whatsApp, 10, 10);
    p->setPen(Qt::white);
    p->drawText(whatsApp, Qt::AlignCenter, followUpElided(buttonFont, followUpWhatsAppText(), whatsApp.width() - 8));

    const QRect log = partRect(Part::log, row, user, direction);
    // Clears the green brush left from the WhatsApp button, which would otherwise fill this
    // outlined one. The blue pen set next also colours the caption.
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(kBrandBlue, 1.2));
    p->drawRoundedRect(QRectF(log).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p->drawText(log, Qt::AlignCenter, followUpElided(buttonFont, followUpLogText(), log.width() - 8));

    const QRect make = partRect(Part::makeLead, row, user, direction);
    p->setPen(Qt::NoPen);
    // The grey look goes with editorEvent(), which refuses the click under the same flag.
    p->setBrush(m_converting ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xE3, 0xF2, 0xFD));
    p->drawRoundedRect(make, 10, 10);
    p->setPen(m_converting ? QColor(0xBD, 0xBD, 0xBD) : kBrandBlue);
    p->drawText(make, Qt::AlignCenter, followUpElided(buttonFont, followUpMakeLeadText(), make.width() - 8));
    p->restore();
}

QString FollowUpUserDelegate::partName(Part part, const FollowUpUser& user) {
    switch (part) {
        case Part::checkBox:
            // The user's name is added so that the check boxes of different cards can be told
            // apart by name.
            return tr2("Select", "تحديد") + QStringLiteral(" ") + user.fullName;
        case Part::name:
            return user.fullName;
        case Part::whatsApp:
            return followUpWhatsAppText();
        case Part::log:
            return followUpLogText();
        case Part::makeLead:
            return followUpMakeLeadText();
        case Part::none:
            break;
    }
    return {};
}

const std::vector<FollowUpUserDelegate::Part>& FollowUpUserDelegate::pressableParts() {
    // Built once and kept for the life of the program, so the returned reference stays valid.
    // partAt() has its own list of the same parts; a new pressable part has to be added to both.
    static const std::vector<Part> parts{Part::checkBox, Part::name, Part::whatsApp, Part::log, Part::makeLead};
    return parts;
}
