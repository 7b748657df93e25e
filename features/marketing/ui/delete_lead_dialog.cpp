/*
 * Asks before a lead is deleted, using the warning kind of ConfirmDeleteDialog with its red
 * heading and sign. The static open creates and shows the dialog; retranslate supplies the texts,
 * and the base class handles closing and running the action.
 */
#include "features/marketing/ui/delete_lead_dialog.h"

#include "core/l10n/bilingual.h"
#include "shell/ui/page.h"

#include <QLabel>
#include <QPushButton>

DeleteLeadDialog::DeleteLeadDialog(std::function<void()> onConfirm, QWidget* parent)
    : ConfirmDeleteDialog(std::move(onConfirm), true, parent) {
    setObjectName(QStringLiteral("DeleteLeadDialog"));
    bindRetranslate(this, [this] { retranslate(); });
}

DeleteLeadDialog* DeleteLeadDialog::open(QWidget* parent, std::function<void()> onConfirm) {
    auto* dialog = new DeleteLeadDialog(std::move(onConfirm), parent);
    // Qualified because the static open of this class hides the base's; the plain name would find
    // the two-argument one.
    dialog->ModalDialog::open();
    return dialog;
}

void DeleteLeadDialog::retranslate() {
    setHeading(tr2("Delete Target Lead?", "حذف الهدف نهائياً؟"));
    textLabel()->setText(tr2("This will permanently delete this lead and all associated field activities. This cannot be "
                             "undone.",
                             "هذا الإجراء سيقوم بحذف العميل وجميع الزيارات الميدانية المرتبطة به نهائياً. لا يمكن "
                             "التراجع."));
    cancelButton()->setText(tr2("Cancel", "إلغاء"));
    // This button reads the same in both languages, unlike the other texts.
    confirmButton()->setText(QStringLiteral("DELETE PERMANENTLY"));
}
