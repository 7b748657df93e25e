#include "platform/plugins/image_picker/qt_image_picker.h"

#include "core/logging/logging.h"
#include "core/platform/side_library.h"
#include "platform/plugins/image_picker/camera_library.h"

namespace {

// The camera library beside the library this code is linked into, opened once; none when it is missing, and the
// picker then behaves as on a system without a camera. The log says why, once, so that a camera that never
// shows is not taken for a machine without one.
const CameraLibrary* cameraLibrary() {
    static const CameraLibrary* const opened = []() -> const CameraLibrary* {
        QString failure;
        const CameraLibrary* camera = sideLibraryTable<CameraLibrary>(
            reinterpret_cast<const void*>(&cameraLibrary), kCameraLibraryFile, kCameraLibraryEntry, &failure);
        if (!camera) logWarning(QStringLiteral("The camera library could not be opened: ") + failure);
        return camera;
    }();
    return opened;
}

}  // namespace

QtImagePicker::QtImagePicker(std::function<std::shared_ptr<FileOpenDialog>()> fileDialog)
    : m_fileDialog(std::move(fileDialog)) {}

bool QtImagePicker::hasCamera() {
    const CameraLibrary* camera = cameraLibrary();
    return camera && camera->hasCamera();
}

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
    const CameraShot shot = co_await cameraLibrary()->captureStill(options.preferRearCamera, options.quality);
    if (!shot.path) throw ImagePickerError(shot.failure.toStdString());
    co_return shot.path;
}
