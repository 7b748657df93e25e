/*
 * Collects a role, a name and a phone number, has the team controller create the account, and
 * hands the resulting login to a second dialog. A press or Enter reaches the hire coroutine, which
 * raises the issuing flag, waits for the answer and then closes this dialog. That flag, together
 * with the controller's own submitting state, decides whether the buttons work and the ring shows.
 * The flag also keeps the page from being left meanwhile. Since the dialog can be destroyed during
 * the wait, the coroutine keeps what it needs in its own locals.
 */
#include "features/distribution/ui/hire_rep_dialog.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/distribution/data/supplier_rep_password.h"
#include "features/distribution/state/supplier_team_controller.h"
#include "features/distribution/ui/provisioned_account_dialog.h"
#include "features/distribution/ui/supplier_icons.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Where the hire's answer leaves the new login for the dialog that shows it.
using HeldLogin = std::shared_ptr<const IssuedCredentials>;

}  // namespace

HireRepDialog* HireRepDialog::open(QWidget* anchor, std::shared_ptr<SupplierTeamController> team) {
    auto* dialog = new HireRepDialog(anchor, std::move(team));
    // The static open hides the base class's method of the same name, hence the qualified call.
    dialog->ModalDialog::open();
    dialog->m_name->setFocus();
    return dialog;
}

HireRepDialog::HireRepDialog(QWidget* anchor, std::shared_ptr<SupplierTeamController> team)
    : ModalDialog(anchor, Options{.dismissible = false, .maxWidth = 460, .radius = 20}),
      m_team(operationRef(team)),
      m_anchor(anchor) {
    setObjectName(QStringLiteral("HireRepDialog"));
    m_role = new QComboBox(panel());
    m_role->setObjectName(QStringLiteral("HireRepRole"));
    // The item data is what the hire sends as the role; the visible text stays empty until
    // retranslate fills it by position.
    m_role->addItem(QString(), QStringLiteral("MED_REP"));
    m_role->addItem(QString(), QStringLiteral("SALES_REP"));
    auto* roleField = new FormField(m_role, panel());
    m_roleField = roleField;
    body()->addWidget(roleField);

    m_name = new QLineEdit(panel());
    m_name->setObjectName(QStringLiteral("HireRepName"));
    m_name->addAction(supplierIcon(QStringLiteral("badge"), 18, kBrandBlue), QLineEdit::LeadingPosition);
    auto* nameField = new FormField(m_name, panel());
    m_nameField = nameField;
    body()->addWidget(nameField);

    auto* phoneBox = new QWidget(panel());
    auto* phoneRow = new QHBoxLayout(phoneBox);
    phoneRow->setContentsMargins(0, 0, 0, 0);
    phoneRow->setSpacing(6);
    // The country code is shown, not sent: the number goes out as typed.
    m_prefix = new QLabel(QStringLiteral("+967 "), phoneBox);
    m_prefix->setObjectName(QStringLiteral("HireRepPhonePrefix"));
    m_prefix->setFont(appFont(14, 600));
    m_phone = new QLineEdit(phoneBox);
    m_phone->setObjectName(QStringLiteral("HireRepPhone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->addAction(supplierIcon(QStringLiteral("phone"), 18, kBrandBlue), QLineEdit::LeadingPosition);
    // Fixed left to right, so that the prefix stays left of the digits in the Arabic layout too.
    phoneBox->setLayoutDirection(Qt::LeftToRight);
    phoneRow->addWidget(m_prefix);
    phoneRow->addWidget(m_phone, 1);
    auto* phoneField = new FormField(phoneBox, panel());
    m_phoneField = phoneField;
    body()->addWidget(phoneField);

    m_cancel = addButton(QString());
    m_cancel->setObjectName(QStringLiteral("HireRepCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::close);
    m_submit = addButton(QString(), kBrandBlue);
    m_submit->setObjectName(QStringLiteral("HireRepSubmit"));
    m_submit->setMinimumWidth(180);
    m_progress = new ProgressRing(18, m_submit);
    m_progress->setColor(Qt::white);
    m_progress->hide();
    connect(m_submit, &QPushButton::clicked, this, &HireRepDialog::submit);
    // Enter in either field takes the same path as the button, and still fires while the button is
    // disabled, so runSubmit has to check for a running hire itself.
    connect(m_name, &QLineEdit::returnPressed, this, &HireRepDialog::submit);
    connect(m_phone, &QLineEdit::returnPressed, this, &HireRepDialog::submit);

    connect(m_team.get(), &SupplierTeamController::stateChanged, this, [this] { showSubmitting(); });
    // From the press until the hire has answered, the page where its login will show stays, and so does the
    // session; once the account dialog is open, it holds the session itself.
    if (anchor) {
        m_hold = new LeaveGuard(
            anchor, [self = QPointer(this)] { return !self || !self->m_issuing; }, LeaveGuard::oneTimeCredentials);
    }
    bindRetranslate(this, [this] { retranslate(); });
    showSubmitting();
}

// The guard can be gone before the dialog; the QPointer is then null and deleting null does
// nothing.
HireRepDialog::~HireRepDialog() { delete m_hold.data(); }

void HireRepDialog::retranslate() {
    setTitle(tr2("Recruit Team Representative", "توظيف مندوب تسويق / مبيعات"), {},
             supplierPixmap(QStringLiteral("person_add"), 24, kBrandBlue));
    // Positions 0 and 1 must match the order in which the constructor added the roles, or a label
    // would sit on the other role's data.
    m_role->setItemText(0, tr2("Medical Representative", "مندوب دعاية طبية (MedRep)"));
    m_role->setItemText(1, tr2("Field Sales Representative", "مندوب مبيعات وتوزيع (SalesRep)"));
    static_cast<FormField*>(m_roleField)->setLabel(tr2("Role Title", "المسمى الوظيفي"));
    static_cast<FormField*>(m_nameField)->setLabel(tr2("Full Name *", "الاسم الكامل المزدوج *"));
    static_cast<FormField*>(m_phoneField)->setLabel(tr2("Phone Number", "رقم الهاتف الجوال"));
    m_cancel->setText(tr2("Cancel", "إلغاء"));
    showSubmitting();
}

void HireRepDialog::showSubmitting() {
    // Either source is enough: this dialog's own hire, or a submission that the shared controller
    // reports.
    const bool submitting = m_issuing || m_team->state().isSubmitting;
    m_cancel->setEnabled(!submitting);
    m_submit->setEnabled(!submitting);
    // The text makes room for the ring while waiting. The doubled ampersand is Qt's escape for one
    // visible "&"; a single one would mark a shortcut letter.
    m_submit->setText(submitting ? QString() : tr2("PROVISION && HIRE", "اعتماد وتوليد الحساب"));
    m_progress->setVisible(submitting);
    if (submitting) {
        const QSize size = m_progress->sizeHint();
        // Centres the ring by hand, as no layout holds it: a ring 18 px wide in a button of 180 px
        // starts at (180 - 18) / 2 = 81.
        m_progress->setGeometry((m_submit->width() - size.width()) / 2, (m_submit->height() - size.height()) / 2,
                                size.width(), size.height());
    }
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without an
// owner.
void HireRepDialog::submit() { runSubmit(); }

QCoro::Task<void> HireRepDialog::runSubmit() {
    const QString name = m_name->text().trimmed();
    const QString phone = m_phone->text().trimmed();
    // Checked before anything changes, so a refused press leaves no trace. Names or numbers made
    // of spaces count as empty after trimming.
    if (name.isEmpty() || phone.isEmpty() || m_issuing || m_team->state().isSubmitting || isClosed()) co_return;
    // Locals live in the coroutine's frame and outlast the dialog; after the wait, members may be
    // reached through self alone.
    QPointer<HireRepDialog> self(this);
    const auto team = operationRef(m_team);
    const QPointer<QWidget> anchor = m_anchor;
    const QString role = m_role->currentData().toString();
    // Set before the first suspension, so a second Enter during the wait finds it and returns.
    m_issuing = true;
    showSubmitting();
    // The password is made here and handed on once; nothing keeps it but the request and the account dialog.
    auto login = std::make_shared<HeldLogin>();
    const Outcome hired = co_await tellingOutcome(anchor, team.get(), [&] {
        // The inner lambda captures nothing and takes its values as parameters, because a
        // coroutine copies parameters into its frame but not captures, which would go with the
        // lambda object.
        return [](std::shared_ptr<SupplierTeamController> team, std::shared_ptr<HeldLogin> login, QString name,
                  QString phone, QString role) -> QCoro::Task<Outcome> {
            RepHire hire = co_await team->provisionRep(std::move(name), std::move(phone), generateRepPassword(),
                                                       std::move(role));
            *login = std::move(hire.login);
            co_return std::move(hire.outcome);
        }(team, login, name, phone, role);
    });
    // Lowered before closing, so the leave guard no longer holds the page when the login is shown.
    if (self) {
        self->m_issuing = false;
        self->close();
    }
    // The login is shown from the answer, before the team's reload, whatever became of this dialog.
    if (!hired || !*login || !anchor) co_return;
    const IssuedCredentials& shown = **login;
    // The reference stays valid here because the local login still owns the credentials.
    ProvisionedAccountDialog::show(anchor, shown.name, shown.username, shown.password);
    // The dialog holds the login now; the state lets go of it.
    team->clearCredentials();
}
