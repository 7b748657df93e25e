#pragma once

#include "features/marketing/ui/confirm_delete_dialog.h"

// "Delete Target Lead?": "DELETE PERMANENTLY" runs onConfirm after closing.
class DeleteLeadDialog : public ConfirmDeleteDialog {
    Q_OBJECT
  public:
    static DeleteLeadDialog* open(QWidget* parent, std::function<void()> onConfirm);

  private:
    DeleteLeadDialog(std::function<void()> onConfirm, QWidget* parent);
    void retranslate();
};
