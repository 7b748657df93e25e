#pragma once

#include "core/platform/file_open_dialog.h"
#include "core/platform/image_picker.h"

#include <functional>
#include <memory>

// Pictures through Qt Multimedia: the system's default camera takes one still where a camera exists; without one
// (or for the gallery) the file-open dialog picks an image file.
class QtImagePicker : public ImagePicker {
  public:
    // `fileDialog` gives the dialog to fall back on (the installed one by default).
    explicit QtImagePicker(std::function<std::shared_ptr<FileOpenDialog>()> fileDialog = {});

    QCoro::Task<std::optional<QString>> pickImage(ImageSource source, ImagePickOptions options) override;

    static bool hasCamera();

  private:
    QCoro::Task<std::optional<QString>> capture(ImagePickOptions options);
    QCoro::Task<std::optional<QString>> pickFile();

    std::function<std::shared_ptr<FileOpenDialog>()> m_fileDialog;
};
