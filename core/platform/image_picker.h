#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A failure of the camera or of the picture file (no device answered, the capture broke, the file is no image).
class ImagePickerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where a picture comes from when the user is asked for one.
enum class ImageSource { camera, gallery };

// How a camera takes the picture: the camera facing away from the user first, and the image quality (0 to 100)
// of the file it writes. A picture chosen from the files is taken as it is.
struct ImagePickOptions {
    bool preferRearCamera = true;
    int quality = 100;
};

// The platform's picture taker: a camera where one exists, else the file dialog filtered to images.
class ImagePicker {
  public:
    virtual ~ImagePicker() = default;

    // The path of one picture, or none when the user cancelled. Throws ImagePickerError on a failure.
    virtual QCoro::Task<std::optional<QString>> pickImage(ImageSource source, ImagePickOptions options) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<ImagePicker> installed();
    static void install(std::shared_ptr<ImagePicker> picker);
};
