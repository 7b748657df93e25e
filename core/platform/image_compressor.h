#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Settings of the proof photos: a phone photo shrinks to a few hundred kilobytes and stays legible.
struct JpegCompression {
    int quality = 80;
    int longestSide = 1600;
};

// Writes a JPEG copy of the image file at `source` to `target`, scaled down so that its longest side is at most
// the given length (never scaled up), and answers `target`. Decoding and encoding run on a worker thread. Answers
// none when the source is no readable image or the copy could not be written.
QCoro::Task<std::optional<QString>> compressImageToJpeg(QString source, QString target, JpegCompression settings = {});

// The same work done on the calling thread (the worker's body; benchmarks time it directly).
std::optional<QString> compressImageToJpegNow(const QString& source, const QString& target, JpegCompression settings);
