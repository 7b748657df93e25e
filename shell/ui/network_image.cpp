/*
 * Resolves a source string to a URL, loads it in a coroutine and paints the picture, or a
 * placeholder, inside a rounded or round clip. setSource() clears the old picture and failure
 * flag, takes a ticket and starts fetch(), which ends by storing the image or calling fail().
 * Painting and the spinner both read m_image, m_failed and m_placeholder, so a change to any of
 * them is followed by updateProgress() and update().
 */
#include "shell/ui/network_image.h"

#include "core/logging/logging.h"
#include "core/platform/service_library.h"
#include "core/settings/app_settings.h"
#include "core/theme/app_theme.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr qint64 kMaxImageBytes = 16LL * 1024 * 1024;
}

QUrl NetworkImage::resolve(const QString& urlOrPath) {
    const QString text = urlOrPath.trimmed();
    if (text.isEmpty()) return {};
    const QUrl direct(text);
    // Only text without a scheme is joined to the origin. With one trailing slash cut from the
    // origin, "media/a.png" and "/media/a.png" give the same address.
    if (!direct.scheme().isEmpty()) return direct;
    QString origin = AppSettings::instance().serverOrigin();
    if (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
    return QUrl(origin + (text.startsWith(QLatin1Char('/')) ? text : QStringLiteral("/") + text));
}

NetworkImage::NetworkImage(QSize size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NetworkImage"));
    setFixedSize(size);
}

void NetworkImage::setSource(const QString& urlOrPath) {
    const QUrl url = resolve(urlOrPath);
    // The same address is skipped only once its picture is here. After a failure, or while it
    // still loads, setting it again starts a new fetch.
    if (url == m_url && (hasImage() || url.isEmpty())) return;
    m_url = url;
    m_image = QImage();
    m_failed = false;
    update();
    // Issued before the scheme check, so that a rejected source also outdates a fetch still under
    // way for the previous one.
    const RequestTicket ticket = m_fetches.issue();
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Here loaded(false) is emitted before setSource() returns, so a listener has to be
        // connected beforehand.
        fail();
        return;
    }
    updateProgress();
    fetch(url, ticket);
}

void NetworkImage::fail() {
    m_failed = true;
    updateProgress();
    update();
    emit loaded(false);
}

void NetworkImage::setPlaceholder(Placeholder placeholder) {
    m_placeholder = placeholder;
    // The ring is made once and kept; going back to the tile only hides it through
    // updateProgress().
    if (placeholder == Placeholder::progress && !m_progress) {
        auto* ring = new ProgressRing(22, this);
        ring->setObjectName(QStringLiteral("NetworkImageProgress"));
        ring->setStrokeWidth(2.5);
        ring->setGeometry((width() - 22) / 2, (height() - 22) / 2, 22, 22);
        m_progress = ring;
    }
    updateProgress();
    update();
}

void NetworkImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateProgress();
}

void NetworkImage::setBorder(const QColor& color) {
    m_border = color;
    update();
}

void NetworkImage::updateProgress() {
    if (!m_progress) return;
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
    // Visible only while a load is pending: an address is set, and neither a picture nor a failure
    // has come.
    m_progress->setVisible(m_placeholder == Placeholder::progress && m_image.isNull() && !m_failed &&
                           !m_url.isEmpty());
}

// Both parameters are taken by value because the coroutine outlives the call to setSource(); a
// reference could dangle after the first suspension.
QCoro::Task<void> NetworkImage::fetch(QUrl url, RequestTicket ticket) {
    // Turns null if the widget is destroyed during the wait. It has to be tested before m_fetches
    // or any other member is touched.
    QPointer<NetworkImage> self(this);
    const ServiceLibrary* services = serviceLibrary();
    std::optional<QByteArray> bytes;
    // Without a service library bytes stays empty, and the load ends as a failure like any other.
    if (services) bytes = co_await services->fetchPicture(url, kMaxImageBytes);
    // A newer source replaced this one, or the widget is gone: the answer belongs to no one.
    if (!self || !m_fetches.accept(ticket)) co_return;
    QImage image;
    // Missing bytes and bytes that do not decode both leave a null image, so one branch handles
    // both.
    if (bytes) image = QImage::fromData(*bytes);
    if (image.isNull()) {
        // The query is left out so that its parameters do not reach the log.
        logWarning(QStringLiteral("Image could not be loaded: ") + url.toDisplayString(QUrl::RemoveQuery));
        fail();
        co_return;
    }
    // Stored before the signal, so a slot on loaded(true) can already read image().
    m_image = std::move(image);
    updateProgress();
    update();
    emit loaded(true);
}

void NetworkImage::setRadius(double radius) {
    m_radius = radius;
    update();
}

void NetworkImage::setCircle(bool circle) {
    m_circle = circle;
    update();
}

void NetworkImage::setFit(Fit fit) {
    m_fit = fit;
    update();
}

QRectF NetworkImage::imageRect() const {
    if (m_image.isNull()) return {};
    const Qt::AspectRatioMode mode = m_fit == Fit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
    // A 100x50 picture in a 48x48 widget becomes 96x48 at x = -24 with cover, the overhang cut by
    // the clip, and 48x24 at y = 12 with contain.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), mode);
    return {(width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height()};
}

void NetworkImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    if (m_circle) clip.addEllipse(QRectF(rect()));
    else clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    const ColorScheme& c = appTheme().colors;
    if (m_image.isNull()) {
        p.fillRect(rect(), c.surfaceContainerHigh);
        if (m_placeholder == Placeholder::tile || m_failed) {
            // The tile glyph is half the shorter side but at least 12: 48 gives 24, 16 gives 12.
            const int glyph = m_placeholder == Placeholder::tile ? std::max(12, std::min(width(), height()) / 2) : 40;
            const QPixmap icon = kitPixmap(m_failed && m_placeholder == Placeholder::progress ? KitIcon::brokenImage
                                                                                              : KitIcon::image,
                                           c.onSurfaceVariant, glyph);
            p.drawPixmap(QPoint((width() - glyph) / 2, (height() - glyph) / 2), icon);
        }
    } else {
        p.drawImage(imageRect(), m_image);
    }
    if (m_border.isValid()) {
        // The frame runs along the clip's own edge, which would otherwise cut into its smoothed
        // outer pixels.
        p.setClipping(false);
        p.setPen(QPen(m_border, 1));
        p.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole line inside
        // the widget.
        const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_circle) p.drawEllipse(edge);
        else p.drawRoundedRect(edge, m_radius, m_radius);
    }
}
