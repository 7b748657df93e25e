#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the user may pick: a filter name and the file extensions it lets through (without the dot; none lets
// every file through).
struct FileOpenRequest {
    QString title;
    QString filterName;
    QStringList extensions;
};

// The filter of the image pickers: one image file.
FileOpenRequest imageFileRequest(QString title = {});

// The platform's file-open dialog, one file at a time.
class FileOpenDialog {
  public:
    virtual ~FileOpenDialog() = default;

    // The absolute path of the file the user chose, or none when the dialog was cancelled.
    virtual QCoro::Task<std::optional<QString>> openFile(FileOpenRequest request) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<FileOpenDialog> installed();
    static void install(std::shared_ptr<FileOpenDialog> dialog);
};
