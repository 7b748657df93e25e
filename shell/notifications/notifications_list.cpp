#include "shell/notifications/notifications_list.h"

#include "shell/ui/style_color.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/notifications/notification_look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

constexpr int kOuterH = 16;
constexpr int kOuterV = 6;
constexpr int kPad = 14;
constexpr int kBadge = 40;
constexpr int kSpinnerRowHeight = 56;
const QColor kNewGreen(0x16, 0xA3, 0x4A);

QFont titleFont(bool unread) { return appFont(14, unread ? 800 : 700); }
QFont messageFont() { return appFont(13, 400); }
QFont smallFont() { return appFont(11, 600); }

int textWidthFor(int rowWidth) { return rowWidth - 2 * kOuterH - 4 - 2 * kPad - kBadge - 12; }

QString titleOf(const AppNotification& n) { return n.title.isEmpty() ? n.categoryDisplay : n.title; }

}  // namespace

void NotificationsListModel::setContent(const std::vector<AppNotification>& notifications, bool loadingMore) {
    beginResetModel();
    m_all = notifications;
    m_loadingMore = loadingMore;
    rebuild();
    endResetModel();
}

void NotificationsListModel::dismiss(qint64 id) {
    beginResetModel();
    m_dismissed.insert(id);
    rebuild();
    endResetModel();
}

void NotificationsListModel::rebuild() {
    m_shown.clear();
    for (const auto& n : m_all)
        if (!m_dismissed.contains(n.id)) m_shown.push_back(n);
}

int NotificationsListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(m_shown.size()) + (m_loadingMore ? 1 : 0);
}

bool NotificationsListModel::isSpinnerRow(int row) const { return m_loadingMore && row == static_cast<int>(m_shown.size()); }

const AppNotification* NotificationsListModel::notificationAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_shown.size())) return nullptr;
    return &m_shown[row];
}

QVariant NotificationsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == SpinnerRole) return isSpinnerRow(index.row());
    const AppNotification* n = notificationAt(index.row());
    if (!n) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return titleOf(*n);
    if (role == Qt::ToolTipRole) return n->message;
    return {};
}

QSize NotificationDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const NotificationsListModel*>(index.model());
    if (!model || model->isSpinnerRow(index.row())) return {option.rect.width(), kSpinnerRowHeight};
    const AppNotification* n = model->notificationAt(index.row());
    if (!n) return {option.rect.width(), kSpinnerRowHeight};
    const int width = option.rect.width() > 0 ? option.rect.width() : 600;
    const int textWidth = std::max(80, textWidthFor(width));
    const QFontMetrics title(titleFont(!n->isRead));
    const QFontMetrics message(messageFont());
    const int messageHeight =
        n->message.isEmpty() ? 0 : message.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, n->message).height();
    const int content = title.height() + 4 + messageHeight + 8 + 20;
    return {width, 2 * kOuterV + 2 * kPad + std::max(kBadge, content)};
}

void NotificationDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const NotificationsListModel*>(index.model());
    if (!model) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (model->isSpinnerRow(index.row())) {
        const QPointF c = QRectF(option.rect).center();
        p->setPen(QPen(kBrandBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
        p->drawArc(QRectF(c.x() - 10, c.y() - 10, 20, 20), 90 * 16, -270 * 16);
        p->restore();
        return;
    }
    const AppNotification* n = model->notificationAt(index.row());
    if (!n) {
        p->restore();
        return;
    }
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool unread = !n->isRead;
    const QColor accent = notificationAccentColor(*n);
    QRectF card = QRectF(option.rect).adjusted(kOuterH, kOuterV, -kOuterH, -kOuterV);

    // A swipe shows the green "read" background behind the moving card.
    if (index.row() == m_swipeRow && m_swipeOffset != 0) {
        QPainterPath back;
        back.addRoundedRect(card, 16, 16);
        p->fillPath(back, QColor(0x4C, 0xAF, 0x50));
        const QRectF check(rtl ? card.right() - 40 : card.left() + 16, card.center().y() - 12, 24, 24);
        paintShellIcon(*p, check, QStringLiteral("check"), Qt::white);
        card.translate(rtl ? -m_swipeOffset : m_swipeOffset, 0);
    }

    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    for (int i = 1; i <= 3; ++i) {
        p->setPen(QPen(QColor(0, 0, 0, 6), i * 2));
        p->drawPath(shape.translated(0, 1));
    }
    p->fillPath(shape, unread ? QColor(0xF0, 0xFD, 0xF4) : QColor(Qt::white));
    p->save();
    p->setClipPath(shape);
    // The accent bar sits on the left edge in both languages.
    p->fillRect(QRectF(card.left(), card.top(), 4, card.height()), accent);
    p->restore();

    const QRectF inner = card.adjusted(4 + kPad, kPad, -kPad, -kPad);
    const QRectF badge(rtl ? inner.right() - kBadge : inner.left(), inner.top(), kBadge, kBadge);
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(accent, 0.15));
    p->drawEllipse(badge);
    paintShellIcon(*p, badge.adjusted(10, 10, -10, -10), notificationCategoryIcon(n->category), accent);

    const QRectF text = rtl ? QRectF(inner.left(), inner.top(), inner.width() - kBadge - 12, inner.height())
                            : QRectF(badge.right() + 12, inner.top(), inner.width() - kBadge - 12, inner.height());
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment end = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);

    const QString time = notificationTimeText(n->createdAt);
    p->setFont(smallFont());
    const int timeWidth = time.isEmpty() ? 0 : QFontMetrics(smallFont()).horizontalAdvance(time) + 8;
    const QFontMetrics titleMetrics(titleFont(unread));
    const QRectF titleBox = rtl ? QRectF(text.left() + timeWidth, text.top(), text.width() - timeWidth, titleMetrics.height())
                                : QRectF(text.left(), text.top(), text.width() - timeWidth, titleMetrics.height());
    if (!time.isEmpty()) {
        p->setPen(QColor(0x9C, 0xA3, 0xAF));
        p->drawText(QRectF(text.left(), text.top(), text.width(), titleMetrics.height()), end | Qt::AlignVCenter, time);
    }
    // Server texts come in either language: each reads in its own direction (an English sentence keeps its
    // full stop at the end in the Arabic layout), placed at the start edge of the layout.
    const auto directionOf = [](const QString& t) { return t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight; };
    p->setFont(titleFont(unread));
    p->setPen(unread ? kBrandBlue : QColor(0x11, 0x18, 0x27));
    p->setLayoutDirection(directionOf(titleOf(*n)));
    p->drawText(titleBox, start | Qt::AlignVCenter, titleMetrics.elidedText(titleOf(*n), Qt::ElideRight, int(titleBox.width())));

    p->setFont(messageFont());
    p->setPen(unread ? QColor(0x37, 0x41, 0x51) : QColor(0x6B, 0x72, 0x80));
    const QRectF messageBox(text.left(), titleBox.bottom() + 4, text.width(), text.height());
    p->setLayoutDirection(directionOf(n->message));
    const QRectF drawn = p->boundingRect(messageBox, start | Qt::TextWordWrap, n->message);
    p->drawText(messageBox, start | Qt::TextWordWrap, n->message);
    p->setLayoutDirection(option.direction);

    // The category chip, then "NEW" for an unread row.
    const QFont chipFont = appFont(10, 700);
    const QFontMetrics chipMetrics(chipFont);
    const qreal chipTop = (n->message.isEmpty() ? titleBox.bottom() : drawn.bottom()) + 8;
    const qreal chipWidth = chipMetrics.horizontalAdvance(n->categoryDisplay) + 16;
    const QRectF chip(rtl ? text.right() - chipWidth : text.left(), chipTop, chipWidth, 20);
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(accent, 0.10));
    p->drawRoundedRect(chip, 6, 6);
    p->setFont(chipFont);
    p->setPen(accent);
    p->drawText(chip, Qt::AlignCenter, n->categoryDisplay);
    if (unread) {
        const qreal dotX = rtl ? chip.left() - 12 - 8 : chip.right() + 12;
        p->setPen(Qt::NoPen);
        p->setBrush(kNewGreen);
        p->drawEllipse(QRectF(dotX, chip.center().y() - 4, 8, 8));
        p->setPen(kNewGreen);
        const QRectF newBox = rtl ? QRectF(dotX - 40, chip.top(), 36, 20) : QRectF(dotX + 12, chip.top(), 40, 20);
        p->drawText(newBox, Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, QStringLiteral("NEW"));
    }
    p->restore();
}

NotificationsListView::NotificationsListView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("NotificationsList"));
    m_delegate = new NotificationDelegate(this);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    setSpacing(0);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
}

int NotificationsListView::towardsEnd(int dx) const { return layoutDirection() == Qt::RightToLeft ? -dx : dx; }

void NotificationsListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressRow = index.isValid() ? index.row() : -1;
    m_pressPos = event->position().toPoint();
    m_swiping = false;
    QListView::mousePressEvent(event);
}

void NotificationsListView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressRow >= 0 && (event->buttons() & Qt::LeftButton)) {
        const int dx = event->position().toPoint().x() - m_pressPos.x();
        // Only from the start edge towards the end edge.
        const int offset = std::max(0, towardsEnd(dx));
        if (offset > 8) m_swiping = true;
        if (m_swiping) {
            m_delegate->setSwipe(m_pressRow, offset);
            viewport()->update();
            return;
        }
    }
    QListView::mouseMoveEvent(event);
}

void NotificationsListView::mouseReleaseEvent(QMouseEvent* event) {
    const int row = m_pressRow;
    m_pressRow = -1;
    if (m_swiping) {
        m_swiping = false;
        const int offset = std::max(0, towardsEnd(event->position().toPoint().x() - m_pressPos.x()));
        m_delegate->setSwipe(-1, 0);
        viewport()->update();
        if (offset > viewport()->width() * 0.4) completeSwipe(row);
        return;
    }
    QListView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.row() == row) {
        auto* list = qobject_cast<NotificationsListModel*>(model());
        if (const AppNotification* n = list ? list->notificationAt(row) : nullptr) emit notificationTapped(*n);
    }
}

void NotificationsListView::keyPressEvent(QKeyEvent* event) {
    auto* list = qobject_cast<NotificationsListModel*>(model());
    const QModelIndex current = currentIndex();
    if (list && current.isValid()) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (const AppNotification* n = list->notificationAt(current.row())) emit notificationTapped(*n);
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            completeSwipe(current.row());
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void NotificationsListView::completeSwipe(int row) {
    auto* list = qobject_cast<NotificationsListModel*>(model());
    const AppNotification* n = list ? list->notificationAt(row) : nullptr;
    if (!n) return;
    const AppNotification swiped = *n;
    list->dismiss(swiped.id);
    emit notificationSwiped(swiped);
}

void NotificationsListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Row heights follow the width (wrapped messages).
    scheduleDelayedItemsLayout();
}
