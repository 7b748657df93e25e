/*
 * Lays out, measures and paints activity cards and the loading row of a Qt list. Geometry has one
 * source: layoutFor turns a record and a row rectangle into the card's boxes, sizeHint reaches it
 * through cardHeight, and paintCard calls it again with the real rectangle, so the room reserved
 * and the drawing agree only while both use the same texts, fonts and width. Heights are cached
 * per row number and dropped on the signals that watchModel connects, so a model that changes
 * needs that call. Text measurements, fonts and tinted icons sit in function-local statics that
 * the delegates share.
 */
#include "features/supervision/ui/activity_card_delegate.h"

#include "core/l10n/bilingual.h"
#include "core/models/field_visit_record.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/supervision/ui/team_activity_list_model.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/style_color.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QTime>

#include <algorithm>
#include <utility>

namespace {

constexpr int activityCardPadding = 16;
constexpr int activityCardAvatar = 40;
// Used by layoutFor to measure wrapped text and by paintCard to draw it. Different values in the
// two places would wrap the text at another width than the one its height came from.
constexpr int activityCardBoxPadding = 12;
constexpr int activityCardButtonHeight = 40;
const QColor activityCardInk(0x1A, 0x1C, 0x1E);
const QColor activityCardGrey(0x6B, 0x72, 0x80);
const QColor activityCardCoachBlue(0x00, 0x88, 0xFE);
const QColor activityCardEditBlue(0x02, 0x84, 0xC7);
const QColor activityCardNotesFill(0xF4, 0xF8, 0xFF);
const QColor activityCardNotesBorder(0xDD, 0xE3, 0xEA);

// Made once: a long feed measures thousands of cards with them.
const QFont& activityCardTitleFont() {
    // A function-local static is built on the first call, not during static initialisation when Qt
    // has no application object yet. It also keeps one address, which activityCardMeasure relies
    // on.
    static const QFont font = appFont(15, 800);
    return font;
}
const QFont& activityCardSmallFont() {
    static const QFont font = appFont(12, 500);
    return font;
}
const QFont& activityCardNotesFont() {
    static const QFont font = appFont(13, 400);
    return font;
}
const QFont& activityCardFeedbackFont() {
    static const QFont font = appFont(13, 700);
    return font;
}
const QFont& activityCardButtonFont() {
    static const QFont font = appFont(13, 700);
    return font;
}
const QFont& activityCardBadgeFont() {
    static const QFont font = appFont(11, 800);
    return font;
}

// The buttons' icons, drawn once per name and colour rather than for every card painted.
const QPixmap& activityCardIcon(const QString& name, const QColor& color, bool mirrored = false) {
    static QHash<QString, QPixmap> icons;
    // The flag is part of the key because a mirrored and a plain pixmap of one icon are different
    // images: plain white "psychology" is kept as "psychology/#ffffffff", and a mirrored one would
    // end in "/m".
    const QString key =
        name + QLatin1Char('/') + color.name(QColor::HexArgb) + (mirrored ? QStringLiteral("/m") : QString());
    auto it = icons.find(key);
    if (it == icons.end()) {
        QPixmap pixmap = supervisionIconPixmap(name, 18, color);
        if (mirrored) pixmap = pixmap.transformed(QTransform::fromScale(-1, 1));
        it = icons.insert(key, pixmap);
    }
    // The reference points into the hash, where a later insertion may move the pixmap, so draw
    // with it before asking for another icon.
    return *it;
}

// Measuring a text shapes it, which costs far more than the rest of a card's layout, and a list of thousands of
// cards is measured whole before the first one shows. The cards repeat the same labels, headings and often the
// same notes, so each text is shaped once per font: its advance, and for a text that wraps its height at a width.
class ActivityCardTextMeasure {
  public:
    explicit ActivityCardTextMeasure(const QFont& font) : m_metrics(font) {}

    int advance(const QString& text) {
        if (const auto it = m_advances.constFind(text); it != m_advances.constEnd()) return *it;
        // Emptied before the insertion, so the table never exceeds kLimit entries; texts still in
        // use are simply measured again when next asked for.
        if (m_advances.size() >= kLimit) m_advances.clear();
        const int width = m_metrics.horizontalAdvance(text);
        m_advances.insert(text, width);
        return width;
    }

    int wrappedHeight(const QString& text, int width) {
        // One line needs no layout of its own.
        if (!text.contains(QLatin1Char('\n')) && advance(text) <= width) return m_metrics.height();
        // Width belongs to the key because the same note wraps to different heights at different
        // widths, for instance after the window is resized.
        const std::pair<QString, int> key(text, width);
        if (const auto it = m_heights.constFind(key); it != m_heights.constEnd()) return *it;
        if (m_heights.size() >= kLimit) m_heights.clear();
        // The height of 100000 leaves the wrapping unconstrained downwards. The width is raised to
        // at least 1 because a very narrow card can pass a negative one: an inner width of 1 less
        // two paddings of 12 gives -23.
        const int height =
            m_metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).height();
        m_heights.insert(key, height);
        return height;
    }

  private:
    // A feed of all-different notes would otherwise keep every one of them; past this many, start over.
    static constexpr qsizetype kLimit = 4096;

    QFontMetrics m_metrics;
    QHash<QString, int> m_advances;
    QHash<std::pair<QString, int>, int> m_heights;
};

// Picks the table by the font's address, not its value, so pass the very reference an accessor
// returned. A copy of a font, or the title or badge font, would be measured as the small font.
ActivityCardTextMeasure& activityCardMeasure(const QFont& font) {
    static ActivityCardTextMeasure notes(activityCardNotesFont());
    static ActivityCardTextMeasure feedback(activityCardFeedbackFont());
    static ActivityCardTextMeasure small(activityCardSmallFont());
    static ActivityCardTextMeasure button(activityCardButtonFont());
    return &font == &activityCardNotesFont()      ? notes
           : &font == &activityCardFeedbackFont() ? feedback
           : &font == &activityCardButtonFont()   ? button
                                                  : small;
}

int activityCardWrappedHeight(const QFont& font, const QString& text, int width) {
    return activityCardMeasure(font).wrappedHeight(text, width);
}

// A rectangle given for a left-to-right card, mirrored inside the card for right-to-left.
QRect activityCardPlace(const QRect& r, const QRect& card, Qt::LayoutDirection direction) {
    if (direction == Qt::LeftToRight) return r;
    // QRect::right() is the last pixel inside, so the sum swaps the two margins exactly. In a card
    // from 16 to 383, an avatar from 37 to 76 moves to 16 + 383 - 76 = 323 and ends at 362, again
    // 21 pixels from its edge.
    return QRect(card.left() + card.right() - r.right(), r.top(), r.width(), r.height());
}

// A text written in its own direction (an English note reads left to right under Arabic labels, and the other
// way round).
void activityCardDrawText(QPainter* painter, const QRect& box, const QString& text, bool wrap, bool rtlCard,
                          Qt::Alignment vertical = Qt::AlignTop) {
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // A wrapped paragraph starts where its own language starts; a one-line label at the card's start edge.
    const bool right = wrap ? text.isRightToLeft() : rtlCard;
    // Without AlignAbsolute Qt would swap left and right for a right-to-left text, undoing the
    // side chosen just above.
    option.setAlignment(vertical | Qt::AlignAbsolute | (right ? Qt::AlignRight : Qt::AlignLeft));
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter->drawText(QRectF(box), text, option);
}

int activityCardButtonWidth(const QString& text) {
    // The text plus an 18 pixel icon, a gap of 8 and 14 of padding at each side. layoutFor may cap
    // this width, in which case the label is elided when painted.
    return activityCardMeasure(activityCardButtonFont()).advance(text) + 18 + 8 + 28;
}

}  // namespace

ActivityCardDelegate::ActivityCardDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Heights are kept by row number, so an entry goes stale when its row's content, its number or its
// being last changes. The delegate is the context object of the connections, so they end with it.
void ActivityCardDelegate::watchModel(QAbstractItemModel* model) {
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_heights.clear(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row) m_heights.remove(row);
    });
    // The last card keeps room below it for the floating quick actions; a row appended after it takes that over.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) { m_heights.remove(first - 1); });
    // Rows after the removed ones get new numbers, so their entries go too. The row before them
    // may have become the last and then needs the end room: removing row 20 drops the heights from
    // 19 on.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) {
        for (auto it = m_heights.begin(); it != m_heights.end();)
            it = it.key() >= first - 1 ? m_heights.erase(it) : ++it;
    });
}

const FieldVisitRecord* ActivityCardDelegate::activityOf(const QModelIndex& index) {
    // The model hands the record over as an untyped pointer, so the cast holds only while
    // ActivityRole carries the address of a FieldVisitRecord. A row without one yields null, which
    // sizeHint and paint both test.
    return static_cast<const FieldVisitRecord*>(index.data(TeamActivityListModel::ActivityRole).value<const void*>());
}

QColor ActivityCardDelegate::accentColor(const FieldVisitRecord& activity) {
    // Feedback is tested first, so a coached visit is green whatever its status; orange covers
    // each remaining status.
    if (!activity.managerFeedback.isEmpty()) return material::green;
    if (activity.status == QLatin1String("completed")) return material::blueAccent;
    return material::orange;
}

QString ActivityCardDelegate::titleText(const FieldVisitRecord& activity) {
    // The facility wins over the lead's name, and an empty string counts as missing, as an absent
    // value does.
    if (activity.leadFacility && !activity.leadFacility->isEmpty()) return *activity.leadFacility;
    if (activity.leadName && !activity.leadName->isEmpty()) return *activity.leadName;
    return QStringLiteral("Medical Facility");
}

QString ActivityCardDelegate::timeText(const FieldVisitRecord& activity) {
    if (activity.scheduledDate.trimmed().isEmpty()) return {};
    // The form with milliseconds is tried first, then the plain ISO form. A text neither can read
    // gives an empty result, and repLineText then leaves out the separator as well.
    QDateTime when = QDateTime::fromString(activity.scheduledDate.trimmed(), Qt::ISODateWithMs);
    if (!when.isValid()) when = QDateTime::fromString(activity.scheduledDate.trimmed(), Qt::ISODate);
    if (!when.isValid()) return {};
    // The wall-clock time as written, whatever zone it names.
    const QDateTime wall(when.date(), when.time());
    // The fixed locale keeps month names and AM/PM in English under an Arabic interface. A time
    // written as 14:05 with offset +03:00 prints as 02:05 PM, since the offset was dropped rather
    // than applied.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(wall, QStringLiteral("MMM dd, hh:mm AP"));
}

QString ActivityCardDelegate::repLineText(const FieldVisitRecord& activity) {
    const QString rep = activity.rep ? activity.rep->fullName : QStringLiteral("Field Agent");
    QString line = tr2("Rep:", "المندوب:") + QLatin1Char(' ') + rep;
    const QString time = timeText(activity);
    if (!time.isEmpty()) line += QStringLiteral(" • ") + ltr(time);
    return line;
}

QString ActivityCardDelegate::notesText(const FieldVisitRecord& activity) {
    // The placeholder goes through the same measuring and drawing as real notes, so an empty note
    // still gets a box that fits its text.
    return activity.notes.isEmpty() ? tr2("No field notes provided.", "لم يكتب المندوب أي تفاصيل إضافية.")
                                    : activity.notes;
}

QString ActivityCardDelegate::coachButtonText(const FieldVisitRecord& activity) {
    return activity.managerFeedback.isEmpty() ? tr2("Coach & Guide Rep", "توجيه ومساعدة المندوب")
                                              : tr2("Edit Coaching", "تعديل التوجيه");
}

QString ActivityCardDelegate::leadButtonText() { return tr2("View Target", "فتح ملف العميل"); }

QString ActivityCardDelegate::coachingHeadingText() {
    return tr2("💬 Your Manager Guidance to Rep:", "💬 توجيهك الإداري الموجه للمندوب:");
}

bool ActivityCardDelegate::leadButtonEnabled(const FieldVisitRecord& activity) {
    // An id of blanks counts as none. Painting uses this only to choose the label's colour; the
    // button keeps its place and size either way.
    return !activity.lead.trimmed().isEmpty();
}

// Works from top to bottom in left-to-right coordinates, with y as the next free line, and mirrors
// the boxes at the end. Only the row's position and width matter to the result: the card's bottom
// is replaced once the content's height is known.
ActivityCardDelegate::Layout ActivityCardDelegate::layoutFor(const FieldVisitRecord& activity, const QRect& row,
                                                             Qt::LayoutDirection direction) const {
    Layout l;
    l.card = QRect(row.left() + kSideInset, row.top(), std::max(0, row.width() - 2 * kSideInset),
                   std::max(0, row.height() - kCardGap));
    const QRect& c = l.card;
    // The extra 5 pixels clear the accent bar, which is 4.5 wide.
    const int left = c.left() + activityCardPadding + 5;
    const int right = c.right() - activityCardPadding;
    const int inner = std::max(1, right - left + 1);
    int y = c.top() + activityCardPadding;

    const int gpsWidth = activity.isGpsVerified ? 58 : 0;
    l.avatar = QRect(left, y, activityCardAvatar, activityCardAvatar);
    const int textLeft = left + activityCardAvatar + 12;
    // The title and subtitle give way to the badge and a gap of 8 only when there is one; an
    // unverified visit lets them run to the padding.
    const int textRight = right - (gpsWidth ? gpsWidth + 8 : 0);
    // The two lines, 22 and 18 high, together match the avatar's 40.
    l.title = QRect(textLeft, y, std::max(1, textRight - textLeft + 1), 22);
    l.subtitle = QRect(textLeft, y + 22, std::max(1, textRight - textLeft + 1), 18);
    if (gpsWidth) l.gpsBadge = QRect(right - gpsWidth + 1, y + 8, gpsWidth, 24);
    y += activityCardAvatar + 12;

    const int notesHeight =
        activityCardWrappedHeight(activityCardNotesFont(), notesText(activity), inner - 2 * activityCardBoxPadding);
    l.notesBox = QRect(left, y, inner, notesHeight + 2 * activityCardBoxPadding);
    y = l.notesBox.bottom() + 1;

    if (!activity.managerFeedback.isEmpty()) {
        y += 10;
        // The 3 taken off is the coloured edge of the coaching box. paintCard insets its text by
        // the same amount, and the two must change together.
        const int textWidth = inner - 2 * activityCardBoxPadding - 3;
        const int heading = activityCardWrappedHeight(activityCardSmallFont(), coachingHeadingText(), textWidth);
        const int body = activityCardWrappedHeight(activityCardFeedbackFont(), activity.managerFeedback, textWidth);
        l.coachingBox = QRect(left, y, inner, heading + 4 + body + 2 * activityCardBoxPadding);
        y = l.coachingBox.bottom() + 1;
    }

    y += 14;
    // The caps keep the buttons apart on narrow cards. With an inner width of 331 the coach button
    // gets at most 165 + 40 = 205 and the other at most 165 - 40 = 125, together 330.
    const int coachWidth = std::min(inner / 2 + 40, activityCardButtonWidth(coachButtonText(activity)));
    const int leadWidth = std::min(inner / 2 - 40, activityCardButtonWidth(leadButtonText()));
    l.coachButton = QRect(left, y, std::max(1, coachWidth), activityCardButtonHeight);
    l.leadButton = QRect(right - std::max(1, leadWidth) + 1, y, std::max(1, leadWidth), activityCardButtonHeight);
    // The bottom follows the content, not the row, so the end room added to the last row stays
    // blank below its card. The -1 is there because QRect counts the bottom line as inside.
    l.card.setBottom(y + activityCardButtonHeight + activityCardPadding - 1);

    // Boxes that were not needed stay null, and paintCard reads a null badge or coaching box as
    // nothing to draw.
    for (QRect* r :
         {&l.avatar, &l.title, &l.subtitle, &l.gpsBadge, &l.notesBox, &l.coachingBox, &l.coachButton, &l.leadButton}) {
        if (!r->isNull()) *r = activityCardPlace(*r, c, direction);
    }
    return l;
}

int ActivityCardDelegate::cardHeight(const FieldVisitRecord& activity, int rowWidth) const {
    // The row height is a dummy, as layoutFor replaces the bottom. A card without coaching whose
    // notes are 16 high takes 16 + 52 + 40 + 14 + 40 + 16 = 178, and the gap makes the row 192.
    const Layout l = layoutFor(activity, QRect(0, 0, rowWidth, 100000), Qt::LeftToRight);
    return l.card.height() + kCardGap;
}

QSize ActivityCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The list asks for sizes without a rectangle; a card is as wide as the list's viewport, so its notes wrap
    // there and the card ends where its buttons do.
    int width = option.rect.width();
    if (width <= 0) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        width = view && view->viewport()->width() > 0 ? view->viewport()->width() : 400;
    }
    // Answered before the cache is touched, so a loading row leaves no entry under its number that
    // a card arriving there could pick up.
    if (index.data(TeamActivityListModel::SpinnerRole).toBool()) return {width, kSpinnerRowHeight};
    // Wrapping depends on the width, so a new one empties the whole cache. The initial -1 matches
    // no real width and makes the first card measured set it.
    if (width != m_heightsWidth) {
        m_heights.clear();
        m_heightsWidth = width;
    }
    const auto cached = m_heights.constFind(index.row());
    if (cached != m_heights.constEnd()) return {width, *cached};
    const FieldVisitRecord* activity = activityOf(index);
    int height = activity ? cardHeight(*activity, width) : kSpinnerRowHeight;
    // The end room is part of the cached height, which is why watchModel also drops the row before
    // an insertion or removal.
    if (activity && index.row() == index.model()->rowCount() - 1) height += kEndRoom;
    m_heights.insert(index.row(), height);
    return {width, height};
}

void ActivityCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (index.data(TeamActivityListModel::SpinnerRole).toBool()) {
        paintSpinner(painter, option.rect);
        return;
    }
    if (const FieldVisitRecord* activity = activityOf(index)) paintCard(painter, option, index, *activity);
}

void ActivityCardDelegate::paintSpinner(QPainter* painter, const QRect& row) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Centred in the row: 24 above, 24 of ring and 24 below make up kSpinnerRowHeight.
    const QRectF ring(row.center().x() - 12, row.top() + 24, 24, 24);
    QPen pen(kBrandBlue, 3);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // The angle comes from the clock, one turn a second, so no animation state is kept and
    // movement shows only as the row is repainted. At 250 ms the value is 90.
    const int start = (QTime::currentTime().msecsSinceStartOfDay() % 1000) * 360 / 1000;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the minus sign makes the
    // ring turn clockwise. The inset of 1.5 is half the pen, which keeps the stroke within the 24
    // pixel box.
    painter->drawArc(ring.adjusted(1.5, 1.5, -1.5, -1.5), -start * 16, 270 * 16);
    painter->restore();
}

void ActivityCardDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const FieldVisitRecord& activity) const {
    const Qt::LayoutDirection direction = option.direction;
    // The same calculation that gave the row its height, now with the real position and direction.
    // Mirroring moves boxes but does not resize them, so a height measured left to right also
    // holds for right to left.
    const Layout l = layoutFor(activity, option.rect, direction);
    const bool rtl = direction == Qt::RightToLeft;
    const QColor accent = accentColor(activity);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // A faint shadow, the white card, the accent bar along its start edge.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 14));
    painter->drawRoundedRect(QRectF(l.card).translated(0, 2), 16, 16);
    QPainterPath cardPath;
    cardPath.addRoundedRect(QRectF(l.card), 16, 16);
    painter->fillPath(cardPath, Qt::white);
    // The inner save and restore confine the clip to the bar, which would otherwise show square
    // corners outside the rounded card. They also bring back the empty pen that the avatar's
    // circle needs.
    painter->save();
    painter->setClipPath(cardPath);
    const QRectF bar = rtl ? QRectF(l.card.right() + 1 - 4.5, l.card.top(), 4.5, l.card.height())
                           : QRectF(l.card.left(), l.card.top(), 4.5, l.card.height());
    painter->fillRect(bar, accent);
    painter->restore();

    // Head: avatar, title, rep line, GPS badge.
    QColor avatarFill = accent;
    avatarFill.setAlphaF(0.12);
    painter->setBrush(avatarFill);
    painter->drawEllipse(l.avatar);
    paintLeadIcon(*painter, QRectF(l.avatar).adjusted(10, 10, -10, -10), QStringLiteral("location_on"), accent);

    painter->setPen(activityCardInk);
    painter->setFont(activityCardTitleFont());
    // The font must be set before this call, because the elision measures with the painter's
    // current font.
    activityCardDrawText(painter, l.title,
                         painter->fontMetrics().elidedText(titleText(activity), Qt::ElideRight, l.title.width()), false,
                         rtl, Qt::AlignVCenter);
    painter->setPen(activityCardGrey);
    painter->setFont(activityCardSmallFont());
    activityCardDrawText(painter, l.subtitle,
                         painter->fontMetrics().elidedText(repLineText(activity), Qt::ElideRight, l.subtitle.width()),
                         false, rtl, Qt::AlignVCenter);

    if (!l.gpsBadge.isNull()) {
        QColor fill = material::green;
        fill.setAlphaF(0.12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(l.gpsBadge, 8, 8);
        const QRect icon(rtl ? l.gpsBadge.right() - 22 : l.gpsBadge.left() + 6, l.gpsBadge.top() + 4, 16, 16);
        paintLeadIcon(*painter, icon, QStringLiteral("verified"), material::green);
        painter->setPen(material::green);
        painter->setFont(activityCardBadgeFont());
        // The 24 pixels kept free are the icon's inset of 6, its 16 of width and a gap of 2.
        const QRect label = rtl ? l.gpsBadge.adjusted(4, 0, -24, 0) : l.gpsBadge.adjusted(24, 0, -4, 0);
        painter->drawText(label, Qt::AlignCenter, QStringLiteral("GPS"));
    }

    // The rep's notes.
    painter->setPen(QPen(activityCardNotesBorder, 1));
    painter->setBrush(activityCardNotesFill);
    // The half-pixel inset puts the middle of the one-pixel border on pixel centres, so it draws
    // sharp and stays inside the box.
    painter->drawRoundedRect(QRectF(l.notesBox).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->setPen(activity.notes.isEmpty() ? activityCardGrey : activityCardInk);
    painter->setFont(activityCardNotesFont());
    activityCardDrawText(painter,
                         l.notesBox.adjusted(activityCardBoxPadding, activityCardBoxPadding, -activityCardBoxPadding,
                                             -activityCardBoxPadding),
                         notesText(activity), true, rtl);

    // The supervisor's coaching, once given.
    if (!l.coachingBox.isNull()) {
        QColor fill = material::green;
        fill.setAlphaF(0.08);
        painter->setPen(Qt::NoPen);
        painter->fillRect(l.coachingBox, fill);
        const QRect edge = rtl ? QRect(l.coachingBox.right() - 2, l.coachingBox.top(), 3, l.coachingBox.height())
                               : QRect(l.coachingBox.left(), l.coachingBox.top(), 3, l.coachingBox.height());
        painter->fillRect(edge, material::green);
        // Leaves the width layoutFor measured with: an inner width of 331 less 24 of padding and
        // the 3 pixel edge is 304 in both places.
        const QRect text = l.coachingBox.adjusted(activityCardBoxPadding + (rtl ? 0 : 3), activityCardBoxPadding,
                                                  -activityCardBoxPadding - (rtl ? 3 : 0), -activityCardBoxPadding);
        painter->setFont(activityCardSmallFont());
        const int heading = activityCardWrappedHeight(activityCardSmallFont(), coachingHeadingText(), text.width());
        painter->setPen(QColor(0x2E, 0x7D, 0x32));
        activityCardDrawText(painter, QRect(text.left(), text.top(), text.width(), heading), coachingHeadingText(),
                             true, rtl);
        painter->setPen(activityCardInk);
        painter->setFont(activityCardFeedbackFont());
        // The 4 below the heading is also counted in layoutFor's box height; a larger gap here
        // would push the last line out of the box.
        activityCardDrawText(painter, text.adjusted(0, heading + 4, 0, 0), activity.managerFeedback, true, rtl);
    }

    // The two buttons; the keyboard's one is ringed on the current row.
    const bool coached = !activity.managerFeedback.isEmpty();
    painter->setPen(Qt::NoPen);
    painter->setBrush(coached ? activityCardEditBlue : activityCardCoachBlue);
    painter->drawRoundedRect(l.coachButton, 10, 10);
    const QRect coachIcon(rtl ? l.coachButton.right() - 14 - 18 : l.coachButton.left() + 14,
                          l.coachButton.center().y() - 9, 18, 18);
    painter->drawPixmap(coachIcon,
                        activityCardIcon(coached ? QStringLiteral("edit_note") : QStringLiteral("psychology"), Qt::white));
    painter->setPen(Qt::white);
    painter->setFont(activityCardButtonFont());
    // The 40 covers the icon's inset of 14, its 18 and a gap of 8. At its natural width the button
    // leaves the label 6 pixels more than the text needs, so elision starts only once the width is
    // capped.
    const QRect coachLabel = rtl ? l.coachButton.adjusted(8, 0, -40, 0) : l.coachButton.adjusted(40, 0, -8, 0);
    painter->drawText(coachLabel, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                      painter->fontMetrics().elidedText(coachButtonText(activity), Qt::ElideRight, coachLabel.width()));

    const bool leadEnabled = leadButtonEnabled(activity);
    const QColor leadInk = leadEnabled ? kBrandBlue : QColor(0xB0, 0xB5, 0xBC);
    painter->setPen(leadInk);
    const QRect leadLabel = rtl ? l.leadButton.adjusted(30, 0, -6, 0) : l.leadButton.adjusted(6, 0, -30, 0);
    // Aligned towards the arrow, so spare width falls on the far side and the label stays next to
    // its icon.
    painter->drawText(leadLabel, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight),
                      painter->fontMetrics().elidedText(leadButtonText(), Qt::ElideRight, leadLabel.width()));
    // The plain icon serves right-to-left cards and the flipped one left-to-right cards, so the
    // arrow follows the reading direction.
    const QPixmap& arrow = activityCardIcon(QStringLiteral("arrow_back"), leadInk, !rtl);
    const QRect arrowBox(rtl ? l.leadButton.left() + 6 : l.leadButton.right() - 24, l.leadButton.center().y() - 9, 18,
                         18);
    painter->drawPixmap(arrowBox, arrow);

    if (const CardButtons* keys = CardButtons::of(option.widget)) {
        // Index 0 is the coach button and 1 the lead button; the radius of 10 matches the coach
        // button's corners. A widget without CardButtons gets no ring.
        keys->paintRing(painter, index, 0, l.coachButton, 10);
        keys->paintRing(painter, index, 1, l.leadButton, 10);
    }
    painter->restore();
}
