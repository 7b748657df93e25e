#pragma once

#include "core/platform/file_open_dialog.h"

#include <QWidget>

#include <functional>

// The file-open dialog of Qt, opened window-modal over the application's window without a nested event loop.
class QtFileOpenDialog : public FileOpenDialog {
  public:
    // `parent` gives the window the dialog belongs to, or none.
    explicit QtFileOpenDialog(std::function<QWidget*()> parent);

    QCoro::Task<std::optional<QString>> openFile(FileOpenRequest request) override;

    // The filter text for the request: "Images (*.png *.jpg)"; empty for any file.
    static QString nameFilter(const FileOpenRequest& request);

  private:
    std::function<QWidget*()> m_parent;
};
