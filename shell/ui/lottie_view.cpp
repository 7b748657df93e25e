/*
 * Plays an animation by timer: each tick moves m_frame on and renders it into m_image, and
 * painting only copies that image. m_stopped records whether playback is wanted, apart from
 * whether the timer runs, so hiding the view pauses it and showing it resumes. Without a loaded
 * animation the view stays empty.
 */
#include "shell/ui/lottie_view.h"

#include "core/logging/logging.h"
#include "core/platform/service_library.h"
#include "core/theme/asset_paths.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

LottieView::LottieView(const QString& file, int size, QWidget* parent, bool loop)
    : QWidget(parent), m_loop(loop), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("LottieView"));
    setFixedSize(size, size);
    const QString path = QFileInfo(file).isAbsolute() ? file : assetPath(file);
    if (const ServiceLibrary* services = serviceLibrary()) m_animation = services->loadAnimation(path);
    if (!m_animation) logWarning(QStringLiteral("Animation could not be loaded: ") + path);
    // Milliseconds per frame, cut to a whole number: 60 frames a second give 16, and 200 would
    // give 5 but are held at 10. The inner limit avoids a division by zero.
    m_timer->setInterval(m_animation ? std::max(10, static_cast<int>(1000.0 / std::max(1.0, frameRate()))) : 1000);
    connect(m_timer, &QTimer::timeout, this, &LottieView::advance);
}

// Defined here because the header only forward-declares VectorAnimation, and unique_ptr needs the
// complete type to delete it.
LottieView::~LottieView() = default;

int LottieView::frameCount() const { return m_animation ? m_animation->frameCount() : 0; }

double LottieView::frameRate() const { return m_animation ? m_animation->frameRate() : 0.0; }

void LottieView::showFrame(int frame) {
    m_stopped = true;
    m_timer->stop();
    // The inner max keeps the upper bound at 0 when there are no frames; std::clamp must not get a
    // bound of -1 below its lower one.
    m_frame = std::clamp(frame, 0, std::max(0, frameCount() - 1));
    render();
}

void LottieView::play() {
    m_stopped = false;
    // On a hidden view only the wish to play is kept; showEvent then starts the timer.
    if (m_animation && isVisible()) m_timer->start();
}

void LottieView::stop() {
    m_stopped = true;
    m_timer->stop();
}

void LottieView::showEvent(QShowEvent*) {
    if (m_image.isNull()) render();
    if (!m_stopped) play();
}

void LottieView::hideEvent(QHideEvent*) { m_timer->stop(); }

void LottieView::advance() {
    if (!m_animation) return;
    const int last = frameCount() - 1;
    // The last frame stays up for a full interval before the view wraps or reports its end: with 3
    // frames, finished comes on the third tick.
    if (m_frame >= last) {
        if (!m_loop) {
            m_timer->stop();
            m_stopped = true;
            emit finished();
            return;
        }
        m_frame = 0;
    } else {
        ++m_frame;
    }
    render();
}

void LottieView::render() {
    if (!m_animation) return;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(dpr);
    }
    // A new QImage holds undefined pixels and a reused one the previous frame, so it is cleared
    // before each render.
    m_image.fill(Qt::transparent);
    m_animation->render(m_frame, m_image);
    update();
}

void LottieView::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_image);
}
