/*
 * Shows doctors as painted cards in an item view. The model hands out rows from a shared,
 * read-only vector, and the delegate draws each card straight from the row and turns mouse
 * releases on its two controls into signals carrying the row number. Painting, press handling and
 * the tooltip all take the control positions from whatsAppRect() and dossierRect(), so what is
 * drawn and what reacts stay in step. Positions are measured from the reading start and mirrored
 * for right-to-left layouts.
 */
#include "features/supervision/ui/doctor_portfolio_list.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/card_buttons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

const QColor doctorCardBlue{0x00, 0x88, 0xFE};
const QColor doctorCardRed{0xD6, 0x3B, 0x3B};
const QColor doctorCardGreen{0x16, 0xC6, 0x0C};
const QColor doctorCardWhatsApp{0x25, 0xD3, 0x66};
const QColor doctorCardInk{0x1A, 0x1C, 0x1E};
const QColor doctorCardMuted{0x5F, 0x63, 0x68};

// The card leaves 16 pixels free at each side and the gap below. An item 400 wide and 200 high
// holds a card 368 wide and 188 high.
QRect doctorCardOf(const QRect& item) { return item.adjusted(16, 0, -16, -DoctorPortfolioDelegate::kGap); }

// Turns a distance from the reading start into a real x. With a card at left 16 and width 368, a
// 44 wide box 16 from the start lies at x 32 left to right, and at 384 - 16 - 44 = 324 right to
// left. The + 1 is there because QRect::right() is the last pixel inside, 383 here.
QRect doctorPlaced(const QRect& card, int fromStart, int top, int width, int height, Qt::LayoutDirection direction) {
    const int x = direction == Qt::RightToLeft ? card.right() + 1 - fromStart - width : card.left() + fromStart;
    return QRect(x, top, width, height);
}

}  // namespace

DoctorPortfolioModel::DoctorPortfolioModel(QObject* parent) : QAbstractListModel(parent) {}

// The reset brackets tell attached views to drop their indexes before the rows change. A null
// pointer is allowed and gives an empty list.
void DoctorPortfolioModel::setRows(Rows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Returns null for an index out of range or when no rows are set. The pointer leads into the
// shared vector, so it must not be kept past the next setRows() unless the caller also holds the
// rows.
const DoctorPortfolioRow* DoctorPortfolioModel::rowAt(int index) const {
    if (!m_rows || index < 0 || index >= static_cast<int>(m_rows->size())) return nullptr;
    return &(*m_rows)[static_cast<size_t>(index)];
}

int DoctorPortfolioModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() || !m_rows ? 0 : static_cast<int>(m_rows->size());
}

QVariant DoctorPortfolioModel::data(const QModelIndex& index, int role) const {
    const DoctorPortfolioRow* row = rowAt(index.row());
    if (!row) return {};
    if (role == Qt::DisplayRole) return DoctorPortfolioDelegate::shownName(*row, isArabic());
    // The card is painted by hand, so its place and class reach a screen reader only through this
    // text.
    if (role == Qt::AccessibleTextRole) {
        return DoctorPortfolioDelegate::shownName(*row, isArabic()) + QStringLiteral(", ") + row->facilityName +
               QStringLiteral(" • ") + row->governorate + QStringLiteral(", ") + row->region + QStringLiteral(", ") +
               QStringLiteral("Class ") + row->classification;
    }
    return {};
}

DoctorPortfolioDelegate::DoctorPortfolioDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString DoctorPortfolioDelegate::shownName(const DoctorPortfolioRow& row, bool arabic) {
    return arabic && !row.doctorNameAr.isEmpty() ? row.doctorNameAr : row.doctorName;
}

QString DoctorPortfolioDelegate::whatsAppGreeting(const DoctorPortfolioRow& row) {
    return QStringLiteral("مرحباً د. ") + row.doctorName +
           QStringLiteral("، يسعدنا التواصل معك من إدارة منظومة فانتورا.");
}

// Counts back from the card's end: 16 margin, 120 for the dossier button, 8 between, 36 for the
// circle. On a 368 wide card it starts 188 from the reading start. Both controls end 16 above the
// card's lower edge.
QRect DoctorPortfolioDelegate::whatsAppRect(const QRect& item, Qt::LayoutDirection direction) {
    const QRect card = doctorCardOf(item);
    return doctorPlaced(card, card.width() - 16 - 120 - 8 - 36, card.bottom() - 16 - 36 + 1, 36, 36, direction);
}

QRect DoctorPortfolioDelegate::dossierRect(const QRect& item, Qt::LayoutDirection direction) {
    const QRect card = doctorCardOf(item);
    return doctorPlaced(card, card.width() - 16 - 120, card.bottom() - 16 - 36 + 1, 120, 36, direction);
}

QSize DoctorPortfolioDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Fixed height of 188 + 12 = 200. The offsets in paint() are laid out for it, so a change to
    // kCardHeight has to be matched there.
    return {option.rect.width(), kCardHeight + kGap};
}

void DoctorPortfolioDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The rows are read from the model directly, not through data(), so the view must use a
    // DoctorPortfolioModel itself; behind a proxy model the cast gives null and nothing is
    // painted.
    const auto* model = qobject_cast<const DoctorPortfolioModel*>(index.model());
    const DoctorPortfolioRow* row = model ? model->rowAt(index.row()) : nullptr;
    if (!row) return;
    const bool arabic = isArabic();
    const Qt::LayoutDirection dir = option.direction;
    // Absolute: the painter would otherwise mirror an alignment that is already placed for the direction.
    const Qt::Alignment start =
        (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    const QRect card = doctorCardOf(option.rect);

    p->save();
    p->setLayoutDirection(dir);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(row->isOnboarded ? withOpacity(doctorCardGreen, 0.3) : appTheme().colors.outline, 1.2));
    p->setBrush(Qt::white);
    // Inset by 0.6, half the pen width of 1.2, so the outline stays within the card's rectangle.
    p->drawRoundedRect(QRectF(card).adjusted(0.6, 0.6, -0.6, -0.6), 16, 16);

    // Top line: badge, name and place, class badge at the end.
    const QRect icon = doctorPlaced(card, 16, card.top() + 16, 44, 44, dir);
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(doctorCardBlue, 0.12));
    p->drawEllipse(icon);
    paintShellIcon(*p, QRectF(icon).adjusted(11, 11, -11, -11), QStringLiteral("medical_services"), doctorCardBlue);

    const QString classText = QStringLiteral("Class ") + row->classification;
    QFont classFont = appFont(11, 800);
    // The badge grows with its text, 10 pixels of padding on each side, and the name column gives
    // up that width.
    const int classWidth = QFontMetrics(classFont).horizontalAdvance(classText) + 20;
    const QColor classColor = row->classification == QLatin1String("A") ? doctorCardRed : doctorCardBlue;
    const QRect classBox = doctorPlaced(card, card.width() - 16 - classWidth, card.top() + 18, classWidth, 24, dir);
    p->setBrush(withOpacity(classColor, 0.12));
    p->drawRoundedRect(classBox, 12, 12);
    p->setPen(classColor);
    p->setFont(classFont);
    p->drawText(classBox, Qt::AlignCenter, classText);

    const int textStart = 16 + 44 + 12;
    // What remains between the icon and the class badge, with 12 pixels kept before the badge. On
    // a 368 wide card with a 70 wide badge that is 368 - 72 - 70 - 16 - 12 = 198. Narrow cards
    // stop at 0 instead of going negative.
    const int textWidth = std::max(0, card.width() - textStart - classWidth - 16 - 12);
    QFont nameFont = appFont(15, 800);
    p->setFont(nameFont);
    p->setPen(doctorCardInk);
    const QRect nameBox = doctorPlaced(card, textStart, card.top() + 14, textWidth, 24, dir);
    p->drawText(nameBox, start,
                QFontMetrics(nameFont).elidedText(shownName(*row, arabic), Qt::ElideRight, nameBox.width()));
    QFont small = appFont(12);
    p->setFont(small);
    p->setPen(doctorCardMuted);
    const QString place =
        row->facilityName + QStringLiteral(" • ") + row->governorate + QStringLiteral(", ") + row->region;
    const QRect placeBox = doctorPlaced(card, textStart, card.top() + 40, textWidth, 20, dir);
    p->drawText(placeBox, start, QFontMetrics(small).elidedText(place, Qt::ElideRight, placeBox.width()));

    // Five figures, each number over its label.
    const qint64 values[] = {row->totalPatients, row->totalPrescriptions, row->totalLabs, row->totalRadiology,
                             row->repVisitsCount};
    const QString labels[] = {tr2("Patients", "المرضى"), tr2("Rx Written", "الوصفات"), tr2("Labs", "المختبر"),
                              tr2("Imaging", "الأشعة"), tr2("Visits", "زيارات المندوب")};
    const QRect strip(card.left() + 16, card.top() + 72, card.width() - 32, 52);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0xF4, 0xF7, 0xFB));
    p->drawRoundedRect(strip, 12, 12);
    // Whole-pixel cells: a 336 wide strip gives 67 each, and the one pixel left over stays at the
    // right end.
    const int cell = strip.width() / 5;
    for (int i = 0; i < 5; ++i) {
        // Right to left, the first figure takes the rightmost cell, so the values and labels keep
        // one order in their arrays.
        const int slotIndex = dir == Qt::RightToLeft ? 4 - i : i;
        const QRect box(strip.left() + slotIndex * cell, strip.top() + 4, cell, strip.height() - 8);
        p->setPen(doctorCardInk);
        p->setFont(appFont(15, 800));
        p->drawText(box.adjusted(0, 0, 0, -box.height() / 2), Qt::AlignCenter, ltr(QString::number(values[i])));
        QFont labelFont = appFont(10, 600);
        p->setFont(labelFont);
        p->setPen(doctorCardMuted);
        p->drawText(box.adjusted(2, box.height() / 2, -2, 0), Qt::AlignCenter,
                    QFontMetrics(labelFont).elidedText(labels[i], Qt::ElideRight, box.width() - 4));
    }

    // Bottom line: the rep, WhatsApp and "Dossier".
    const QRect whatsApp = whatsAppRect(option.rect, dir);
    const QRect dossier = dossierRect(option.rect, dir);
    // Ends 8 pixels before the WhatsApp circle: on a 368 wide card the text is 164 wide from 16,
    // up to 180, and the circle starts at 188.
    const int repWidth = std::max(0, card.width() - 16 - 16 - 120 - 8 - 36 - 8);
    const QRect repBox = doctorPlaced(card, 16, whatsApp.top(), repWidth, 36, dir);
    p->setFont(small);
    p->setPen(doctorCardMuted);
    p->drawText(repBox, start,
                QFontMetrics(small).elidedText(tr2("Rep:", "المندوب:") + QLatin1Char(' ') + row->assignedRepName,
                                               Qt::ElideRight, repBox.width()));
    // The text above needed a pen; without clearing it the circle and the button would get an
    // outline.
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(doctorCardWhatsApp, 0.14));
    p->drawEllipse(whatsApp);
    paintShellIcon(*p, QRectF(whatsApp).adjusted(8, 8, -8, -8), QStringLiteral("mark_unread_chat_alt"),
                   doctorCardWhatsApp.darker(115));
    p->setBrush(withOpacity(doctorCardBlue, 0.10));
    p->drawRoundedRect(dossier, 10, 10);
    p->setPen(doctorCardBlue);
    p->setFont(appFont(12, 800));
    const QString arrow = dir == Qt::RightToLeft ? QStringLiteral(" ←") : QStringLiteral(" →");
    p->drawText(dossier, Qt::AlignCenter, tr2("Dossier", "فتح الملف") + arrow);
    // Marks the control that has keyboard focus, when the view has card buttons. Control 0 is
    // WhatsApp and 1 is the dossier; radius 18 is half the circle's 36, and 10 matches the
    // button's corners.
    if (const CardButtons* keys = CardButtons::of(option.widget)) {
        keys->paintRing(p, index, 0, whatsApp, 18);
        keys->paintRing(p, index, 1, dossier, 10);
    }
    p->restore();
}

bool DoctorPortfolioDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
    // Acts on the release of the left button. Any other event, or a release elsewhere on the card,
    // returns false and is left to the view.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    if (whatsAppRect(option.rect, option.direction).contains(at)) {
        emit whatsAppPressed(index.row());
        return true;
    }
    if (dossierRect(option.rect, option.direction).contains(at)) {
        emit dossierPressed(index.row());
        return true;
    }
    return false;
}

bool DoctorPortfolioDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && whatsAppRect(option.rect, option.direction).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), tr2("WhatsApp Doctor", "واتساب الطبيب"), view);
        return true;
    }
    // Away from the WhatsApp circle the standard handling applies, which shows the model's tooltip
    // if it has one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
