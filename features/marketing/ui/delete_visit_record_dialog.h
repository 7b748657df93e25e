#pragma once

#include "features/marketing/ui/confirm_delete_dialog.h"

// "Delete Visit Record?": "DELETE" runs onConfirm after closing.
class DeleteVisitRecordDialog : public ConfirmDeleteDialog {
    Q_OBJECT
  public:
    static DeleteVisitRecordDialog* open(QWidget* parent, std::function<void()> onConfirm);

  private:
    DeleteVisitRecordDialog(std::function<void()> onConfirm, QWidget* parent);
    void retranslate();
};
