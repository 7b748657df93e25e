#pragma once

#include "shell/ui/modal_dialog.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a payout from the available balance. An amount that is not a number, not above 0 or above the
// balance shows "Invalid amount." and is never sent; "Submit Claim" is off while its claim runs, and the dialog
// closes once the claim is accepted.
class WithdrawalDialog : public ModalDialog {
    Q_OBJECT
public:
    using Submit = std::function<QCoro::Task<bool>(QString notes, double amount)>;

    struct Texts {
        QString titleEnglish = QStringLiteral("Initiate Withdrawal Payout");
        QString titleArabic = QStringLiteral("طلب سحب أرباح");
        QString submitArabic = QStringLiteral("تأكيد الطلب");
    };

    static WithdrawalDialog* open(QWidget* anchor, double availableBalance, Submit submit, Texts texts);
    static WithdrawalDialog* open(QWidget* anchor, double availableBalance, Submit submit) {
        return open(anchor, availableBalance, std::move(submit), Texts{});
    }

    // The amount a text stands for when it may be claimed from the balance.
    static std::optional<double> claimableAmount(const QString& text, double availableBalance);

    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* notesField() const { return m_notes; }
    QPushButton* submitButton() const { return m_submit; }

private:
    WithdrawalDialog(QWidget* anchor, double availableBalance, Submit submit, Texts texts);
    void retranslate();
    QCoro::Task<void> submitClaim();

    double m_balance;
    Submit m_submitClaim;
    Texts m_texts;
    QLabel* m_balanceLine;
    QLabel* m_amountLabel;
    QLabel* m_notesLabel;
    QLineEdit* m_amount;
    QLineEdit* m_notes;
    QPushButton* m_cancel;
    QPushButton* m_submit;
};
