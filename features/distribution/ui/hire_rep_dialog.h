#pragma once

#include "features/distribution/state/supplier_team_state.h"
#include "shell/ui/modal_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

class ProgressRing;
class QComboBox;
class QLabel;
class QLineEdit;
class SupplierTeamController;

// Hires one representative: role, full name and local phone number. The system makes the password; the dialog
// closes once the server has answered, and a hire that came back with its login opens the one-time account
// dialog over the team screen from that answer. A click outside does nothing; Cancel and the submit button are
// off from the press until the answer, and the team screen stays (also against a sign-out) until then.
class HireRepDialog : public ModalDialog {
    Q_OBJECT
public:
    static HireRepDialog* open(QWidget* anchor, std::shared_ptr<SupplierTeamController> team);

    QComboBox* roleField() const { return m_role; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* submitButton() const { return m_submit; }

    // What "PROVISION & HIRE" does; empty fields do nothing.
    void submit();
    bool isIssuing() const { return m_issuing; }
    ~HireRepDialog() override;

private:
    HireRepDialog(QWidget* anchor, std::shared_ptr<SupplierTeamController> team);
    void retranslate();
    void showSubmitting();
    QCoro::Task<void> runSubmit();

    std::shared_ptr<SupplierTeamController> m_team;
    QPointer<QWidget> m_anchor;
    // This dialog's own hire runs: its answer carries the only copy of the new password.
    bool m_issuing = false;
    QPointer<QObject> m_hold;
    QComboBox* m_role;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLabel* m_prefix;
    QWidget* m_roleField;
    QWidget* m_nameField;
    QWidget* m_phoneField;
    QPushButton* m_cancel;
    QPushButton* m_submit;
    ProgressRing* m_progress;
};
