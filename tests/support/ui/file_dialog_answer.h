#pragma once

#include <QString>

#include <optional>

class QFileDialog;

// Answers Qt's own file dialog as a user does: the path typed into its name field, then Open. (selectFile leaves
// that field alone once it has the focus and only selects the file in the list, which stays empty until the
// dialog's own thread has read the folder; Open then finds no file and the dialog stays open.) A dialog without
// the field is cancelled and the test fails.
void chooseInFileDialog(QFileDialog& dialog, const QString& path);

// Answers the next of Qt's file dialogs that shows, once it shows: chooses the path, or cancels when none is given.
// Programs answering Qt's own dialog set Qt::AA_DontUseNativeDialogs first: a desktop portal's is out of reach.
void answerNextFileDialog(std::optional<QString> path);
