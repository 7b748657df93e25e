/*
 * Shows short messages at the bottom of a host window, one at a time, the rest waiting their turn.
 * Each message is a child widget of the host, and the queue is simply those children whose
 * m_waiting is set, sorted by sequence. enqueue() creates a bar and starts it if the place is free
 * or is to be taken over; dismiss() removes a shown bar and starts the next. The property
 * "dismissed" marks a bar that is finished but not yet deleted.
 */
#include "shell/ui/snack_bar.h"

#include "core/network/api_failure.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/window_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kInsetX = 16;
constexpr int kInsetY = 8;
constexpr int kMaxWidth = 640;
// Room kept on each side of the body for its shadow; the margins, place() and paintEvent() all
// have to count it.
constexpr int kShadow = 6;
// The order messages were asked for, across every window.
quint64 s_nextSequence = 0;
}  // namespace

QColor SnackBar::colorOf(Kind kind) {
    switch (kind) {
        case Kind::success: return AppColors::successGreen;
        case Kind::error: return AppColors::errorRed;
        case Kind::primary: return appTheme().colors.primary;
        case Kind::info: break;
    }
    return AppColors::snackBarNeutral;
}

SnackBar* SnackBar::current(QWidget* anchor) {
    QWidget* host = WindowOverlay::hostOf(anchor);
    if (!host) return nullptr;
    for (auto* bar : host->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // deleteLater() leaves a finished bar among the host's children for a while, so the flag
        // has to rule it out.
        if (!bar->property("dismissed").toBool() && !bar->m_waiting) return bar;
    }
    return nullptr;
}

QList<SnackBar*> SnackBar::waiting(QWidget* anchor) { return waitingOn(WindowOverlay::hostOf(anchor)); }

QList<SnackBar*> SnackBar::waitingOn(QWidget* host) {
    QList<SnackBar*> bars;
    if (!host) return bars;
    for (auto* bar : host->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->property("dismissed").toBool() && bar->m_waiting) bars.push_back(bar);
    }
    // Raising a bar reorders the host's children: the sequence keeps the order they were asked for.
    std::sort(bars.begin(), bars.end(), [](SnackBar* a, SnackBar* b) { return a->m_sequence < b->m_sequence; });
    return bars;
}

SnackBar* SnackBar::enqueue(QWidget* anchor, const QString& text, Kind kind, bool replacing) {
    QWidget* host = WindowOverlay::hostOf(anchor);
    if (!host) return nullptr;
    auto* bar = new SnackBar(host, text, kind);
    // The new bar is already a child of the host, so it must still count as waiting here, or
    // current() could return it.
    if (SnackBar* shown = current(host)) {
        if (!replacing) return bar;
        // Taken away without handing over its turn: the new one has it.
        shown->setProperty("dismissed", true);
        shown->m_timer->stop();
        shown->hide();
        shown->deleteLater();
    }
    bar->start();
    return bar;
}

void SnackBar::dismissAll() {
    // Deletion is deferred, so the pointers in this list stay valid throughout the loop.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* bar = qobject_cast<SnackBar*>(widget);
        if (!bar || bar->property("dismissed").toBool()) continue;
        // None hands its turn on: the queue ends empty.
        bar->setProperty("dismissed", true);
        bar->m_timer->stop();
        bar->hide();
        bar->deleteLater();
    }
}

SnackBar* SnackBar::show(QWidget* anchor, const QString& text, Kind kind) { return enqueue(anchor, text, kind, false); }

// Goes ahead of those waiting: with A shown and B waiting, replacing with C shows C at once and B
// after it.
SnackBar* SnackBar::replace(QWidget* anchor, const QString& text, Kind kind) {
    return enqueue(anchor, text, kind, true);
}

SnackBar* SnackBar::show(QWidget* anchor, const QString& text, const QColor& background) {
    SnackBar* bar = show(anchor, text, Kind::info);
    if (bar) bar->setBackground(background);
    return bar;
}

void SnackBar::setBackground(const QColor& background) {
    m_background = background;
    update();
}

void SnackBar::setLeadingIcon(const QPixmap& icon) {
    if (!m_icon) {
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("SnackBarIcon"));
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_icon, 0, Qt::AlignVCenter);
        static_cast<QHBoxLayout*>(layout())->insertSpacing(1, 12);
    }
    m_icon->setPixmap(icon);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    // The icon and the bold text can change the height. A waiting bar is measured when it starts.
    if (!m_waiting) place();
}

bool SnackBar::isBold() const { return m_label->font().bold(); }

SnackBar::SnackBar(QWidget* host, const QString& text, Kind kind)
    : QWidget(host), m_kind(kind), m_text(text), m_label(new QLabel(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SnackBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16 + kShadow, 14 + kShadow, 16 + kShadow, 14 + kShadow);
    m_label->setWordWrap(true);
    setStyledText(m_label, text, TextStyle::bodyMedium);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_label);

    m_timer->setObjectName(QStringLiteral("snackBarTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kLifetimeMs);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
    // The timer is set up but not started, so time spent waiting does not count towards the
    // lifetime.
    m_sequence = s_nextSequence++;
    hide();
    host->installEventFilter(this);
}

void SnackBar::start() {
    m_waiting = false;
    // A failure's direction marks are those of the language it is shown in, which may differ from the one it was
    // made in.
    if (m_kind == Kind::error) m_label->setText(shownFailureText(m_text));
    place();
    // Qualified because the static show() overloads hide the widget's own.
    QWidget::show();
    raise();
    m_timer->start();
}

// The text as it was asked for; an error's label may show it differently.
QString SnackBar::text() const { return m_text; }

int SnackBar::lifetimeMs() const { return m_timer->interval(); }

void SnackBar::holdUntilClosed(int lifetimeMs) {
    m_closable = true;
    // On a running timer this starts the count again; a waiting bar uses the new time once shown.
    // The bar still goes by itself when it runs out.
    m_timer->setInterval(lifetimeMs);
    setCursor(Qt::PointingHandCursor);
}

void SnackBar::mousePressEvent(QMouseEvent* event) {
    if (m_closable) {
        dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SnackBar::dismiss() {
    // The timer and a click both lead here, and a second pass would start another message from the
    // queue.
    if (property("dismissed").toBool()) return;
    setProperty("dismissed", true);
    m_timer->stop();
    hide();
    deleteLater();
    // A waiting bar has no turn to hand on; the shown one keeps its place.
    if (m_waiting) return;
    const QList<SnackBar*> next = waitingOn(parentWidget());
    if (!next.isEmpty()) next.front()->start();
}

void SnackBar::place() {
    QWidget* host = parentWidget();
    // The width includes the shadow. A host of 800 gives min(652, 780) = 652, a body of 640; a
    // host of 400 gives 380, a body of 368 with 16 px on either side.
    const int width = std::min(kMaxWidth + 2 * kShadow, host->width() - 2 * (kInsetX - kShadow));
    const int height = layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
    // The shadow reaches into the bottom inset, so that the body itself ends 8 px above the host's
    // edge.
    setGeometry((host->width() - width) / 2, host->height() - kInsetY + kShadow - height, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // The event is only watched, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // Six faint layers, each smaller than the last, add up to a shadow that is darkest next to the
    // body. They sit 2 px low, and the radius grows with i to keep the corners parallel.
    for (int i = kShadow; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 6));
        p.drawRoundedRect(body.adjusted(-i, -i + 2, i, i + 2), 12 + i, 12 + i);
    }
    p.setBrush(background());
    p.drawRoundedRect(body, 12, 12);
}
