#pragma once

#include "core/async/latest_request.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>
#include <QWidget>

// A picture from the server (avatars, proof photos, logos), kept in a disk cache so that it loads once. A path
// without a scheme ("/media/avatars/7.jpg") is joined to the server origin. Until the picture arrives, and when
// it fails, a grey tile with a picture glyph shows. Cover-scaled into the widget (or fitted whole, for a picture
// that must not lose its edges), with optional round corners.
//   auto* avatar = new NetworkImage(QSize(48, 48), this); avatar->setCircle(true); avatar->setSource(user.avatar);
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    explicit NetworkImage(QSize size, QWidget* parent = nullptr);

    void setSource(const QString& urlOrPath);
    QUrl url() const { return m_url; }
    void setRadius(double radius);
    void setCircle(bool circle);
    // cover fills the widget and crops the longer side; contain shows the whole picture, centred.
    enum class Fit { cover, contain };
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    // What shows without the picture: the grey tile with a picture glyph, or (progress) a small spinner while it
    // loads and a grey broken-picture glyph once it could not be loaded.
    enum class Placeholder { tile, progress };
    void setPlaceholder(Placeholder placeholder);
    // A 1 px frame along the rounded edge, drawn over the picture.
    void setBorder(const QColor& color);
    bool hasFailed() const { return m_failed; }
    // Where the picture is drawn, in the widget's coordinates; empty without a picture.
    QRectF imageRect() const;
    bool hasImage() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }

    // The resolved address of a source: absolute links unchanged, paths joined to the server origin.
    static QUrl resolve(const QString& urlOrPath);

signals:
    void loaded(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> fetch(QUrl url, RequestTicket ticket);
    void fail();
    void updateProgress();

    QUrl m_url;
    QImage m_image;
    double m_radius = 8;
    bool m_circle = false;
    LatestRequest m_fetches;
    Fit m_fit = Fit::cover;
    Placeholder m_placeholder = Placeholder::tile;
    QColor m_border;
    bool m_failed = false;
    QWidget* m_progress = nullptr;
};
