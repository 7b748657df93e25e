#include "shell/auth/ui/splash_view.h"

#include "shell/ui/style_color.h"
#include "core/startup/start_up_preloads.h"
#include "core/theme/asset_paths.h"
#include "core/theme/text_styles.h"
#include "shell/auth/ui/auth_icons.h"
#include "shell/ui/soft_shadow.h"

#include <QEasingCurve>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>
#include <future>

namespace {

const QColor kStatusBlue(0x00, 0x47, 0xAB);
const QColor kTrack(0xE2, 0xE8, 0xF0);
const QColor kErrorBorder(0xEF, 0x53, 0x50);
const QColor kErrorTitle(0xD6, 0x3B, 0x3B);

constexpr int kSideInset = 36;
constexpr int kBottomInset = 50;

QEasingCurve cubic(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// Decoded in the painter's own format, so that drawing it needs no conversion.
QImage decodePicture() {
    for (const char* candidate : {"logos/splash.png", "images/splash.png"}) {
        QImage picture = readAssetImage(QString::fromLatin1(candidate));
        if (picture.isNull()) continue;
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        return picture;
    }
    return {};
}

// The full-window picture takes longer to decode than the rest of the first screen takes to build, and the first
// frame does not show it: the entrance fades it in from fully transparent. In the application it is decoded on a
// worker thread that starts once the first frame is out, so that the decoding does not take a core from the way to
// that frame; the view draws the picture from its next frame on. Without the application's start (a view built on
// its own) it is decoded where it is first asked for.
std::shared_future<QImage>& decodingPicture() {
    static std::shared_future<QImage> picture;
    return picture;
}

bool& pictureAfterFirstFrame() {
    static bool deferred = false;
    return deferred;
}

[[maybe_unused]] const bool pictureRegistered = addStartUpPreload([]() -> StartUpPreloadWait {
    pictureAfterFirstFrame() = true;
    return {};
});

// Starts the worker once; the end of the event loop waits for it as for the start-up's own.
void startPictureDecoding() { startKeptWorker(decodingPicture(), decodePicture); }

bool pictureStillDecoding() {
    const auto& decoding = decodingPicture();
    return decoding.valid() && decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// True while the picture is still to come from the worker: not started before the first frame, or decoding.
bool pictureToCome() {
    return pictureStillDecoding() || (pictureAfterFirstFrame() && !decodingPicture().valid());
}

// The picture when it is at hand; empty while it is still to come (the view then draws its first frames without
// it and takes the picture up once it is ready).
QImage loadPicture() {
    if (decodingPicture().valid()) return pictureStillDecoding() ? QImage() : decodingPicture().get();
    if (pictureAfterFirstFrame()) return {};
    return decodePicture();
}

}  // namespace

SplashView::SplashView(QWidget* parent)
    : QWidget(parent),
      m_picture(loadPicture()),
      m_progressAnimation(new QVariantAnimation(this)),
      m_statusAnimation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("splashView"));
    setAutoFillBackground(false);
    // Every frame fills the whole view first, so what lies behind it (the root's background) is not painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_picture.isNull() && pictureToCome()) {
        // The first frame waits for the session restore, not for this picture.
        m_picturePoll = new QTimer(this);
        m_picturePoll->setInterval(15);
        connect(m_picturePoll, &QTimer::timeout, this, [this] {
            if (pictureToCome()) return;
            m_picturePoll->deleteLater();
            m_picturePoll = nullptr;
            m_picture = loadPicture();
            update();
        });
    }

    m_progressAnimation->setDuration(350);
    m_progressAnimation->setEasingCurve(cubic(0.215, 0.61, 0.355, 1));
    connect(m_progressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownProgress = value.toDouble();
        update();
    });
    m_statusAnimation->setDuration(250);
    m_statusAnimation->setStartValue(0.0);
    m_statusAnimation->setEndValue(1.0);
    connect(m_statusAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_statusBlend = value.toDouble();
        update();
    });

    retranslate();
}

void SplashView::ensureErrorCard() {
    if (m_errorCard) return;
    loadAppFonts();
    m_errorCard = new QFrame(this);
    m_errorCard->setObjectName(QStringLiteral("splashErrorCard"));
    m_errorCard->setStyleSheet(QStringLiteral(
        "#splashErrorCard { background: white; border: 1px solid #EF5350; border-radius: 16px; }"));
    SoftShadow::under(m_errorCard, {16, 16, {0, 4}, QColor(0xEF, 0x53, 0x50, 38)});
    auto* card = new QVBoxLayout(m_errorCard);
    card->setContentsMargins(16, 16, 16, 16);
    card->setSpacing(0);
    m_errorTitle = new QLabel(m_errorCard);
    m_errorTitle->setObjectName(QStringLiteral("splashErrorTitle"));
    m_errorTitle->setAlignment(Qt::AlignCenter);
    m_errorTitle->setFont(appFont(14, 700));
    m_errorTitle->setStyleSheet(QStringLiteral("color: #D63B3B; border: none; background: transparent;"));
    m_errorText = new QLabel(m_errorCard);
    m_errorText->setObjectName(QStringLiteral("splashErrorText"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    m_errorText->setFont(appFont(11));
    m_errorText->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138); border: none; background: transparent;"));
    // At most four lines; longer texts are cut (the full text stays in the tooltip).
    m_errorText->setMaximumHeight(QFontMetrics(m_errorText->font()).lineSpacing() * 4);
    m_retry = new QPushButton(m_errorCard);
    m_retry->setObjectName(QStringLiteral("splashRetry"));
    m_retry->setIcon(authIcon(AuthIcon::refresh, Qt::white, 16));
    m_retry->setIconSize(QSize(16, 16));
    m_retry->setFont(appFont(13, 700));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral(
        "QPushButton { background: #0088FE; color: white; border: none; border-radius: 10px; padding: 8px 18px; }"
        "QPushButton:hover { background: #1A94FE; }"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_retryAction) m_retryAction();
    });
    card->addWidget(m_errorTitle);
    card->addSpacing(6);
    card->addWidget(m_errorText);
    card->addSpacing(12);
    card->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_errorCard->hide();
    retranslateErrorCard();
    placeErrorCard();
}

void SplashView::setFade(double fade) {
    m_fade = fade;
    update();
}

void SplashView::setPictureScale(double scale) {
    m_pictureScale = scale;
    update();
}

void SplashView::setGlowScale(double scale) {
    m_glowScale = scale;
    update();
}

void SplashView::setStatusText(const QString& text) {
    if (text == m_status) return;
    m_previousStatus = m_status;
    m_status = text;
    m_statusAnimation->stop();
    m_statusBlend = 0.0;
    m_statusAnimation->start();
    update();
}

void SplashView::setProgress(double progress) {
    if (qFuzzyCompare(progress, m_progress) && m_progressAnimation->state() == QAbstractAnimation::Stopped) return;
    m_progress = progress;
    m_progressAnimation->stop();
    m_progressAnimation->setStartValue(m_shownProgress);
    m_progressAnimation->setEndValue(progress);
    m_progressAnimation->start();
}

void SplashView::setError(bool hasError, const QString& errorText) {
    m_hasError = hasError;
    // The card is made the first time there is something to show on it.
    if (!hasError && !m_errorCard) {
        update();
        return;
    }
    ensureErrorCard();
    const QString text = hasError ? errorText : QString();
    const QFontMetrics metrics(m_errorText->font());
    m_errorText->setToolTip(text);
    m_errorText->setText(metrics.elidedText(text, Qt::ElideRight, qMax(1, width() - 2 * kSideInset - 32) * 4));
    m_errorCard->setVisible(hasError);
    placeErrorCard();
    update();
}

void SplashView::setArabic(bool arabic) {
    if (arabic == m_arabic) return;
    m_arabic = arabic;
    retranslate();
    update();
}

void SplashView::setRetryAction(std::function<void()> retry) { m_retryAction = std::move(retry); }

QString SplashView::backdropTagline() const {
    return m_arabic ? QStringLiteral("المنظومة السحابية الموحدة للمبيعات والتسويق الطبي")
                    : QStringLiteral("Unified Healthcare CRM & Field OS");
}

QPushButton* SplashView::retryButton() {
    ensureErrorCard();
    return m_retry;
}

QLabel* SplashView::errorTitle() {
    ensureErrorCard();
    return m_errorTitle;
}

QLabel* SplashView::errorLabel() {
    ensureErrorCard();
    return m_errorText;
}

void SplashView::retranslate() {
    if (m_errorCard) retranslateErrorCard();
}

void SplashView::retranslateErrorCard() {
    m_errorTitle->setText(m_arabic ? QStringLiteral("تعذر الاتصال بالبوابة السحابية")
                                   : QStringLiteral("Connection Interrupted"));
    m_retry->setText(m_arabic ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Retry"));
}

void SplashView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeErrorCard();
}

void SplashView::placeErrorCard() {
    if (!m_errorCard) return;
    const int cardWidth = qMax(0, width() - 2 * kSideInset);
    m_errorCard->setFixedWidth(cardWidth);
    m_errorCard->adjustSize();
    m_errorCard->move(kSideInset, height() - kBottomInset - m_errorCard->height());
}

void SplashView::paintEvent(QPaintEvent*) {
    if (m_picturePoll && !m_picturePoll->isActive()) {
        // The first frame is being drawn: the picture's worker starts once it is out.
        m_picturePoll->start();
        QTimer::singleShot(0, this, [] { startPictureDecoding(); });
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::white);
    // Before the fade has begun the picture and the progress are fully transparent: scaling the full-window
    // picture for nothing would cost the first frame several milliseconds.
    const bool faded = m_fade <= 0.0;
    if (!faded) {
        painter.save();
        painter.setOpacity(m_fade);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(m_pictureScale, m_pictureScale);
        painter.translate(-width() / 2.0, -height() / 2.0);
        if (m_picture.isNull()) {
            paintBackdrop(painter);
        } else {
            paintPicture(painter);
        }
        painter.restore();
    }
    paintGlow(painter);
    if (!m_hasError && !faded) {
        painter.save();
        painter.setOpacity(m_fade);
        paintProgress(painter);
        painter.restore();
    }
}

void SplashView::paintPicture(QPainter& painter) {
    // Covers the window: scaled to fill it, cropped around the centre.
    const QSizeF source = m_picture.deviceIndependentSize();
    const double factor = qMax(width() / source.width(), height() / source.height());
    const QSizeF drawn = source * factor;
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
    painter.drawImage(target, m_picture, QRectF(QPointF(0, 0), m_picture.size()));
}

void SplashView::paintBackdrop(QPainter& painter) {
    // The first frame is drawn before the app's faces are in; the first text waits for them.
    loadAppFonts();
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(0x00, 0x15, 0x33));
    gradient.setColorAt(0.5, QColor(0x07, 0x1B, 0x36));
    gradient.setColorAt(1.0, kBrandBlue);
    painter.fillRect(rect(), gradient);

    const QFont titleFont = appFont(32, 900);
    const QFont taglineFont = appFont(14, 700);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics taglineMetrics(taglineFont);
    const double circle = 80 + 2 * 24;
    const double column = circle + 24 + titleMetrics.height() + 8 + taglineMetrics.height();
    double y = (height() - column) / 2;
    const double cx = width() / 2.0;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 26));
    painter.drawEllipse(QRectF(cx - circle / 2, y, circle, circle));
    const QPixmap hub = authPixmap(AuthIcon::hub, Qt::white, 80);
    painter.drawPixmap(QRectF(cx - 40, y + 24, 80, 80), hub, QRectF(hub.rect()));
    y += circle + 24;

    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, y, width(), titleMetrics.height()), Qt::AlignCenter,
                     QStringLiteral("ترلون — Trellon"));
    y += titleMetrics.height() + 8;
    painter.setPen(QColor(0x38, 0xBD, 0xF8));
    painter.setFont(taglineFont);
    painter.drawText(QRectF(16, y, width() - 32, taglineMetrics.height()), Qt::AlignCenter, backdropTagline());
}

void SplashView::paintGlow(QPainter& painter) {
    const double radius = 110 * m_glowScale;
    const QPointF centre(width() / 2.0, height() / 2.0);
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, QColor(0x00, 0x88, 0xFE, 31));
    glow.setColorAt(1.0, QColor(0x00, 0x88, 0xFE, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

void SplashView::paintProgress(QPainter& painter) {
    loadAppFonts();
    QFont statusFont = appFont(13, 700);
    statusFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    const QFontMetrics metrics(statusFont);
    const double panelWidth = width() - 2.0 * kSideInset;
    const double textTop = height() - kBottomInset - metrics.height();
    const double barTop = textTop - 14 - 5;

    const QRectF track(kSideInset, barTop, panelWidth, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrack);
    painter.drawRoundedRect(track, 2.5, 2.5);
    const double filled = panelWidth * qBound(0.0, m_shownProgress, 1.0);
    if (filled > 0) {
        painter.setBrush(kBrandBlue);
        // The bar fills from the start edge: from the right in Arabic.
        const double left = layoutDirection() == Qt::RightToLeft ? kSideInset + panelWidth - filled : kSideInset;
        painter.drawRoundedRect(QRectF(left, barTop, filled, 5), 2.5, 2.5);
    }

    painter.setFont(statusFont);
    const QRectF textRect(kSideInset, textTop, panelWidth, metrics.height());
    const double opacity = painter.opacity();
    if (m_statusBlend < 1.0 && !m_previousStatus.isEmpty()) {
        painter.setOpacity(opacity * (1.0 - m_statusBlend));
        painter.setPen(kStatusBlue);
        painter.drawText(textRect, Qt::AlignCenter, m_previousStatus);
    }
    painter.setOpacity(opacity * m_statusBlend);
    painter.setPen(kStatusBlue);
    painter.drawText(textRect, Qt::AlignCenter, m_status);
    painter.setOpacity(opacity);
}
