/*
 * Asks before a visit record is deleted, using the plain kind of ConfirmDeleteDialog, whose
 * heading has no warning sign. The static open creates and shows the dialog, while the base class
 * runs the action after closing.
 */
#include "features/marketing/ui/delete_visit_record_dialog.h"

#include "core/l10n/bilingual.h"
#include "shell/ui/page.h"

#include <QLabel>
#include <QPushButton>

DeleteVisitRecordDialog::DeleteVisitRecordDialog(std::function<void()> onConfirm, QWidget* parent)
    : ConfirmDeleteDialog(std::move(onConfirm), false, parent) {
    setObjectName(QStringLiteral("DeleteVisitRecordDialog"));
    bindRetranslate(this, [this] { retranslate(); });
}

DeleteVisitRecordDialog* DeleteVisitRecordDialog::open(QWidget* parent, std::function<void()> onConfirm) {
    auto* dialog = new DeleteVisitRecordDialog(std::move(onConfirm), parent);
    // The base's open has to be named explicitly, since the static open here hides it.
    dialog->ModalDialog::open();
    return dialog;
}

// All four texts are set here because the base class creates them empty.
void DeleteVisitRecordDialog::retranslate() {
    setHeading(tr2("Delete Visit Record?", "حذف سجل الزيارة؟"));
    textLabel()->setText(
        tr2("Are you sure you want to remove this field activity log?", "هل أنت متأكد من حذف هذا السجل الميداني؟"));
    cancelButton()->setText(tr2("Cancel", "إلغاء"));
    confirmButton()->setText(tr2("DELETE", "حذف"));
}
