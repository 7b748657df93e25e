#include "shell/ui/snack_bar.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/window_overlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
constexpr int kInsetX = 16;
constexpr int kInsetY = 8;
constexpr int kMaxWidth = 640;
constexpr int kShadow = 6;
}  // namespace

QColor SnackBar::colorOf(Kind kind) {
    switch (kind) {
        case Kind::success: return AppColors::successGreen;
        case Kind::error: return AppColors::errorRed;
        case Kind::brand: return QColor(0x00, 0x88, 0xFE);
        case Kind::info: break;
    }
    return AppColors::snackBarNeutral;
}

SnackBar* SnackBar::current(QWidget* anchor) {
    QWidget* host = WindowOverlay::hostOf(anchor);
    if (!host) return nullptr;
    for (auto* bar : host->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->property("dismissed").toBool()) return bar;
    }
    return nullptr;
}

SnackBar* SnackBar::show(QWidget* anchor, const QString& text, Kind kind) {
    QWidget* host = WindowOverlay::hostOf(anchor);
    if (!host) return nullptr;
    if (SnackBar* old = current(host)) old->dismiss();
    auto* bar = new SnackBar(host, text, kind);
    bar->QWidget::show();
    bar->raise();
    return bar;
}

SnackBar::SnackBar(QWidget* host, const QString& text, Kind kind)
    : QWidget(host), m_kind(kind), m_label(new QLabel(text, this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SnackBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16 + kShadow, 14 + kShadow, 16 + kShadow, 14 + kShadow);
    m_label->setWordWrap(true);
    setTextStyle(m_label, TextStyle::bodyMedium);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_label);

    m_timer->setObjectName(QStringLiteral("snackBarTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kLifetimeMs);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
    m_timer->start();
    host->installEventFilter(this);
    place();
}

QString SnackBar::text() const { return m_label->text(); }

int SnackBar::lifetimeMs() const { return m_timer->interval(); }

void SnackBar::dismiss() {
    if (property("dismissed").toBool()) return;
    setProperty("dismissed", true);
    m_timer->stop();
    hide();
    deleteLater();
}

void SnackBar::place() {
    QWidget* host = parentWidget();
    const int width = std::min(kMaxWidth + 2 * kShadow, host->width() - 2 * (kInsetX - kShadow));
    const int height = layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - kInsetY + kShadow - height, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    for (int i = kShadow; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 6));
        p.drawRoundedRect(body.adjusted(-i, -i + 2, i, i + 2), 12 + i, 12 + i);
    }
    p.setBrush(background());
    p.drawRoundedRect(body, 12, 12);
}
