/*
 * Answers a file dialog from inside the event loop that the dialog itself runs, by way of a timer.
 * The answer must therefore be requested before the dialog is opened with a blocking call.
 */
#include "tests/support/ui/file_dialog_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

void chooseInFileDialog(QFileDialog& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        ADD_FAILURE() << "the file dialog has no name field";
        dialog.reject();
        return;
    }
    name->setText(path);
    // QFileDialog makes accept() protected, while QDialog has it public; the call is virtual, so
    // the file dialog's own version still runs.
    static_cast<QDialog&>(dialog).accept();
}

void answerNextFileDialog(std::optional<QString> path) {
    QTimer::singleShot(20, [path] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            if (path) {
                chooseInFileDialog(*dialog, *path);
            } else {
                dialog->reject();
            }
            return;
        }
        // No dialog is showing yet, so it looks again in another 20 ms.
        answerNextFileDialog(path);
    });
}
