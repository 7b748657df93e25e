/*
 * Opens a new Qt dialog for each request, suspends the coroutine until it finishes, and returns
 * the chosen path or nothing on cancel.
 */
#include "platform/plugins/file_open_dialog/qt_file_open_dialog.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QPointer>

QtFileOpenDialog::QtFileOpenDialog(std::function<QWidget*()> parent) : m_parent(std::move(parent)) {}

QString QtFileOpenDialog::nameFilter(const FileOpenRequest& request) {
    if (request.extensions.isEmpty()) return {};
    QStringList patterns;
    // Extensions png and jpg without a filter name give "Files (*.png *.jpg)".
    for (const QString& extension : request.extensions) patterns << QStringLiteral("*.") + extension;
    const QString name = request.filterName.isEmpty() ? QStringLiteral("Files") : request.filterName;
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QCoro::Task<std::optional<QString>> QtFileOpenDialog::openFile(FileOpenRequest request) {
    // The pointer turns null if the dialog is deleted, for instance with its parent, so it is
    // checked again after the wait.
    QPointer<QFileDialog> dialog = new QFileDialog(m_parent ? m_parent() : nullptr, request.title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const QString filter = nameFilter(request);
    if (!filter.isEmpty()) dialog->setNameFilter(filter);
    dialog->open();

    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    // Deferred, since this may still run inside the dialog's own finished signal.
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty()) co_return std::nullopt;
    co_return chosen.front();
}
