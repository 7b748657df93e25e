#include "platform/plugins/image_picker/qt_image_picker.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

QtImagePicker::QtImagePicker(std::function<std::shared_ptr<FileOpenDialog>()> fileDialog)
    : m_fileDialog(std::move(fileDialog)) {}

bool QtImagePicker::hasCamera() { return !QMediaDevices::videoInputs().isEmpty(); }

QCoro::Task<std::optional<QString>> QtImagePicker::pickImage(ImageSource source, ImagePickOptions options) {
    std::optional<QString> picked;
    if (source == ImageSource::camera && hasCamera())
        picked = co_await capture(options);
    else
        picked = co_await pickFile();
    co_return picked;
}

QCoro::Task<std::optional<QString>> QtImagePicker::pickFile() {
    std::shared_ptr<FileOpenDialog> dialog = m_fileDialog ? m_fileDialog() : FileOpenDialog::installed();
    if (!dialog) throw ImagePickerError("No camera or file dialog is available.");
    std::optional<QString> chosen = co_await dialog->openFile(imageFileRequest());
    co_return chosen;
}

QCoro::Task<std::optional<QString>> QtImagePicker::capture(ImagePickOptions options) {
    // A rear camera where one is asked for and exists; the desktop's default device stands in for it.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice& candidate : QMediaDevices::videoInputs()) {
        if (options.preferRearCamera && candidate.position() == QCameraDevice::BackFace) device = candidate;
    }
    auto camera = std::make_unique<QCamera>(device);
    auto still = std::make_unique<QImageCapture>();
    QMediaCaptureSession session;
    session.setCamera(camera.get());
    session.setImageCapture(still.get());
    // The camera knows five steps of quality; the asked number falls into one of them.
    const int quality = std::clamp(options.quality, 0, 100);
    still->setQuality(quality >= 90   ? QImageCapture::VeryHighQuality
                      : quality >= 70 ? QImageCapture::HighQuality
                      : quality >= 50 ? QImageCapture::NormalQuality
                      : quality >= 30 ? QImageCapture::LowQuality
                                      : QImageCapture::VeryLowQuality);
    camera->start();

    if (!still->isReadyForCapture()) {
        const auto ready = co_await qCoro(still.get(), &QImageCapture::readyForCaptureChanged, 10s);
        if (!ready || !*ready) {
            if (camera->error() != QCamera::NoError) throw ImagePickerError(camera->errorString().toStdString());
            throw ImagePickerError("The camera did not get ready.");
        }
    }

    const QString path = QDir::tempPath() + QStringLiteral("/") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral("_capture.jpg");
    QString failure;
    QObject::connect(still.get(), &QImageCapture::errorOccurred, still.get(),
                     [&failure](int, QImageCapture::Error, const QString& text) { failure = text; });
    still->captureToFile(path);
    const auto saved = co_await qCoro(still.get(), &QImageCapture::imageSaved, 10s);
    camera->stop();
    if (!failure.isEmpty()) throw ImagePickerError(failure.toStdString());
    if (!saved) throw ImagePickerError("The camera took no picture.");
    co_return std::get<1>(*saved);
}
