/*
 * Shrinks an image file into a JPEG: the size is checked before decoding, the picture is decoded
 * at its reduced size, flattened onto white if it has alpha, and saved. The coroutine runs the
 * same function on a thread-pool thread.
 */
#include "core/platform/image_compressor.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QImageWriter>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

std::optional<QString> compressImageToJpegNow(const QString& source, const QString& target, JpegCompression settings) {
    QImageReader reader(source);
    // Turns the pixels as the file's orientation data asks; size() still gives the unturned size,
    // which the square bound below tolerates.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    const int longest = std::max(size.width(), size.height());
    // With a limit of 1600, 4000x3000 becomes 1600x1200; a limit of 0 keeps the full size.
    if (settings.longestSide > 0 && longest > settings.longestSide) {
        // Decoding at the reduced size keeps a large photo from being held whole in memory.
        reader.setScaledSize(size.scaled(settings.longestSide, settings.longestSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // JPEG stores no transparency, so see-through areas are given a white ground.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = std::move(flat);
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(settings.quality);
    // Cancelling leaves a file already at the target untouched; only commit replaces it.
    if (!writer.write(image)) {
        file.cancelWriting();
        return std::nullopt;
    }
    if (!file.commit()) return std::nullopt;
    return target;
}

QCoro::Task<std::optional<QString>> compressImageToJpeg(QString source, QString target, JpegCompression settings) {
    // Held in locals: a temporary inside a co_await expression does not survive the suspension on every compiler.
    QFuture<std::optional<QString>> work =
        QtConcurrent::run([source, target, settings] { return compressImageToJpegNow(source, target, settings); });
    std::optional<QString> made = co_await work;
    co_return made;
}
