/*
 * Keeps the process's one file dialog in a function-local static, which install replaces and
 * installed hands out, and builds the image pickers' filter.
 */
#include "core/platform/file_open_dialog.h"

namespace {
std::shared_ptr<FileOpenDialog>& fileOpenDialogSlot() {
    static std::shared_ptr<FileOpenDialog> installed;
    return installed;
}
}  // namespace

FileOpenRequest imageFileRequest(QString title) {
    return FileOpenRequest{std::move(title),
                           QStringLiteral("Images"),
                           {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                            QStringLiteral("bmp"), QStringLiteral("webp")}};
}

// Null until a dialog is installed; the returned shared pointer keeps its dialog alive across a
// later install.
std::shared_ptr<FileOpenDialog> FileOpenDialog::installed() { return fileOpenDialogSlot(); }

void FileOpenDialog::install(std::shared_ptr<FileOpenDialog> dialog) { fileOpenDialogSlot() = std::move(dialog); }
