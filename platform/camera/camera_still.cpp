// The camera library the image picker opens on its first picture (see camera_library.h).
#include "platform/plugins/image_picker/camera_library.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Asks for the device list on each call, so a camera plugged in later still counts.
bool hasCamera() { return !QMediaDevices::videoInputs().isEmpty(); }

// One coroutine owns the camera, the capture object and the session as locals, so they live across
// both waits. A failure comes back as a shot with no path and a text saying why.
QCoro::Task<CameraShot> captureStill(bool preferRearCamera, int quality) {
    // A rear camera where one is asked for and exists; the desktop's default device stands in for it.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Later matches overwrite earlier ones: of several rear cameras the last listed wins.
    for (const QCameraDevice& candidate : QMediaDevices::videoInputs()) {
        if (preferRearCamera && candidate.position() == QCameraDevice::BackFace) device = candidate;
    }
    auto camera = std::make_unique<QCamera>(device);
    auto still = std::make_unique<QImageCapture>();
    // Declared after the camera and the capture object, so it is destroyed before the two it
    // points to.
    QMediaCaptureSession session;
    session.setCamera(camera.get());
    session.setImageCapture(still.get());
    // The camera knows five steps of quality; the asked number falls into one of them.
    quality = std::clamp(quality, 0, 100);
    // Tested from the top down: 75 misses 90 and gets HighQuality, while 120 was clamped to 100
    // and gets VeryHighQuality.
    still->setQuality(quality >= 90   ? QImageCapture::VeryHighQuality
                      : quality >= 70 ? QImageCapture::HighQuality
                      : quality >= 50 ? QImageCapture::NormalQuality
                      : quality >= 30 ? QImageCapture::LowQuality
                                      : QImageCapture::VeryLowQuality);
    camera->start();

    if (!still->isReadyForCapture()) {
        const auto ready = co_await qCoro(still.get(), &QImageCapture::readyForCaptureChanged, 10s);
        // The outer optional is empty when ten seconds pass without the signal; the inner value is
        // the readiness it carried.
        if (!ready || !*ready) {
            if (camera->error() != QCamera::NoError) co_return CameraShot{std::nullopt, camera->errorString()};
            co_return CameraShot{std::nullopt, QStringLiteral("The camera did not get ready.")};
        }
    }

    const QString path = QDir::tempPath() + QStringLiteral("/") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral("_capture.jpg");
    QString failure;
    // Connected before the capture starts, so an early error is caught too.
    QObject::connect(still.get(), &QImageCapture::errorOccurred, still.get(),
                     [&failure](int, QImageCapture::Error, const QString& text) { failure = text; });
    still->captureToFile(path);
    const auto saved = co_await qCoro(still.get(), &QImageCapture::imageSaved, 10s);
    camera->stop();
    // Tested ahead of the timeout, so the device's own text wins over the general one.
    if (!failure.isEmpty()) co_return CameraShot{std::nullopt, failure};
    if (!saved) co_return CameraShot{std::nullopt, QStringLiteral("The camera took no picture.")};
    // The signal carries the capture id first and the file name second.
    co_return CameraShot{std::get<1>(*saved), QString()};
}

const CameraLibrary kCamera{&hasCamera, &captureStill};

}  // namespace

extern "C" __attribute__((visibility("default"))) const CameraLibrary* trellonCameraLibrary() { return &kCamera; }
