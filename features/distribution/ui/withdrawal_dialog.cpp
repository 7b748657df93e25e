/*
 * Collects an amount and notes in a modal dialog and hands them to a coroutine given by the
 * caller, whose answer decides whether the dialog closes. The balance is fixed when the dialog
 * opens and serves both the displayed line and the check in claimableAmount(). The constructor
 * builds the controls, retranslate() fills in the texts that depend on the language, and
 * submitClaim() runs the check, the wait and the closing. The submit button's enabled state
 * doubles as the mark of a claim under way.
 */
#include "features/distribution/ui/withdrawal_dialog.h"

#include "core/l10n/bilingual.h"
#include "shell/ui/accessible_name.h"
#include "core/l10n/number_text.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QColor kInvalid(0xF4, 0x43, 0x36);
const QColor kSubmit(0x16, 0xC6, 0x0C);
}  // namespace

WithdrawalDialog* WithdrawalDialog::open(QWidget* anchor, double availableBalance, Submit submit, Texts texts) {
    auto* dialog = new WithdrawalDialog(anchor, availableBalance, std::move(submit), std::move(texts));
    // The base class must be named here, since the static open() overloads of this class hide the
    // inherited one.
    dialog->ModalDialog::open();
    dialog->m_amount->setFocus();
    return dialog;
}

// With a balance of 500, " 500 " gives 500 because the text is trimmed and the balance itself may
// be claimed in full, while "0", "-3" and "500.01" give nothing.
std::optional<double> WithdrawalDialog::claimableAmount(const QString& text, double availableBalance) {
    const std::optional<double> amount = jsonio::parseReal(text.trimmed().toStdString());
    // NaN needs its own test: every ordered comparison with it is false, so it would slip past
    // both range checks.
    if (!amount || std::isnan(*amount) || *amount <= 0 || *amount > availableBalance) return std::nullopt;
    return amount;
}

WithdrawalDialog::WithdrawalDialog(QWidget* anchor, double availableBalance, Submit submit, Texts texts)
    : ModalDialog(anchor), m_balance(availableBalance), m_submitClaim(std::move(submit)), m_texts(std::move(texts)) {
    setObjectName(QStringLiteral("WithdrawalDialog"));
    m_balanceLine = new QLabel(panel());
    m_balanceLine->setObjectName(QStringLiteral("WithdrawalBalance"));
    m_balanceLine->setFont(appFont(14, 700));
    m_balanceLine->setStyleSheet(QStringLiteral("color: #16C60C;"));
    body()->addWidget(m_balanceLine);
    // Both labels are English in either language.
    m_amountLabel = new QLabel(QStringLiteral("Withdrawal Amount (YER) *"), panel());
    m_amountLabel->setFont(appFont(12, 600));
    body()->addWidget(m_amountLabel);
    m_amount = new QLineEdit(panel());
    m_amount->setObjectName(QStringLiteral("WithdrawalAmount"));
    nameControl(m_amount, QStringLiteral("Withdrawal Amount (YER)"), QStringLiteral("Withdrawal Amount (YER)"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(m_amount);
    m_notesLabel = new QLabel(QStringLiteral("Payout Notes / Bank Details"), panel());
    m_notesLabel->setFont(appFont(12, 600));
    body()->addWidget(m_notesLabel);
    m_notes = new QLineEdit(panel());
    m_notes->setObjectName(QStringLiteral("WithdrawalNotes"));
    nameControl(m_notes, QStringLiteral("Payout Notes / Bank Details"), QStringLiteral("Payout Notes / Bank Details"));
    body()->addWidget(m_notes);
    // Both buttons start without text; retranslate() sets it for the current language.
    m_cancel = addButton(QString());
    m_cancel->setObjectName(QStringLiteral("WithdrawalCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::close);
    m_submit = addButton(QString(), kSubmit);
    m_submit->setObjectName(QStringLiteral("WithdrawalSubmit"));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_submit, &QPushButton::clicked, this, [this] { submitClaim(); });
    bindRetranslate(this, [this] { retranslate(); });
}

void WithdrawalDialog::retranslate() {
    setTitle(isArabic() ? m_texts.titleArabic : m_texts.titleEnglish);
    // This text is for display only; the check compares with m_balance itself, not with the number
    // shown.
    const QString balance = wholeNumberText(m_balance);
    m_balanceLine->setText(isArabic() ? QStringLiteral("الرصيد المتاح: ") + ltr(balance) + QStringLiteral(" ريال")
                                      : QStringLiteral("Available balance: ") + balance + QStringLiteral(" YER"));
    m_cancel->setText(tr2("Cancel", "إلغاء"));
    m_submit->setText(isArabic() ? m_texts.submitArabic : QStringLiteral("Submit Claim"));
}

QCoro::Task<void> WithdrawalDialog::submitClaim() {
    // A disabled button means a claim is still running, and a closed dialog must not start a new
    // one.
    if (!m_submit->isEnabled() || isClosed()) co_return;
    const std::optional<double> amount = claimableAmount(m_amount->text(), m_balance);
    if (!amount) {
        SnackBar::show(this, QStringLiteral("Invalid amount."), kInvalid);
        co_return;
    }
    // The dialog can be destroyed during the wait. The QPointer then turns null, and the coroutine
    // leaves before touching a member.
    QPointer<WithdrawalDialog> self(this);
    // One claim at a time: a second press while this one runs sends nothing.
    m_submit->setEnabled(false);
    // Without a callback the claim counts as not accepted, so the dialog stays open.
    const bool accepted = m_submitClaim ? co_await m_submitClaim(m_notes->text(), *amount) : false;
    if (!self) co_return;
    // After a refusal the entered texts are still there and the claim can be sent again.
    m_submit->setEnabled(true);
    if (accepted) close();
}
