/*
 * Collects the details of a new account, sends them through the AuthController and opens the home
 * of the role the session received. The constructor first builds the widgets, then retranslate
 * gives them their texts, and the same method renews the texts in place later. The chosen role is
 * the state that ties the form together: it decides which chip is checked, which sections show,
 * what validate demands and which keys registrationRequest writes. Whether a request is running is
 * read from the controller's state, not kept here. Code that resumes after a co_await has to check
 * that the screen still exists before touching it.
 */
#include "shell/auth/ui/register_screen.h"

#include "shell/auth/ui/auth_page_layout.h"

#include "core/l10n/bilingual.h"
#include "core/startup/detached_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/auth_icons.h"
#include "shell/auth/ui/field_style.h"
#include "shell/auth/ui/register_brand_panel.h"
#include "shell/auth/ui/registration_catalog.h"
#include "shell/auth/user_role.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/caption_strip.h"
#include "shell/ui/country_picker_list.h"
#include "shell/ui/flow_layout.h"
#include "shell/ui/form_field.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using nlohmann::ordered_json;

// Each call builds a new screen without a parent, so input typed into an earlier one does not
// carry over. The route arguments are not used.
TRELLON_ROUTE("/register", [](const RouteArgs&) { return new RegisterScreen; });

namespace {

QLabel* headingLabel(QWidget* parent, int size) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(appFont(size, 700));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(appTheme().colors.onSurface.name()));
    return label;
}

QLineEdit* lineEdit(const char* objectName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    useIconFieldStyle(edit);
    return edit;
}

// Both the default country and a picked one pass through here, so the screen holds the same three
// values whichever way the country was set.
RegisterScreen::Country countryOf(const CountryRecord& record) { return {record.name, record.code, record.flag}; }

}  // namespace

RegisterScreen::RegisterScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("registerScreen"));
    // Has to be set before retranslate below, which reaches refreshPrefix and reads it. front()
    // requires the country list to have at least one entry.
    m_country = countryOf(countryPickerCountries().front());

    m_brand = new RegisterBrandPanel(this);
    const AuthPageLayout frame =
        buildAuthPageLayout(this, m_brand, 5, 7, QStringLiteral("registerScroll"), /*verticalContent=*/false);
    m_caption = frame.caption;
    m_scroll = frame.scroll;
    frame.content->setContentsMargins(24, 16, 24, 32);
    frame.content->addStretch(1);
    // The weight of 100 against 1 on each side gives the form nearly the whole row until its
    // maximum of 640 px, after which the side stretches take the rest. A row of 510 px gives the
    // form about 500; a row of 1020 px gives it 640 and leaves about 190 on each side.
    frame.content->addWidget(buildForm(), 100);
    frame.content->addStretch(1);

    // The controller's state can change from outside this screen, so the button follows the
    // signal. With the screen as context object, the connection ends when the screen is destroyed.
    connect(authEntry().get(), &AuthController::stateChanged, this, [this] { refreshSubmit(); });
    retranslate();
    // retranslate does not touch the visibility of the sections, so the starting role has to be
    // applied here.
    refreshRoleSections();
    refreshSubmit();
    m_brand->setVisible(isWideLayout());
}

RegisterScreen::~RegisterScreen() = default;

// Creates the widgets and their connections but leaves most texts empty until retranslate runs. It
// is meant to run once per screen: a second run would append to m_groupHeadings again and break
// its pairing with the role groups.
QWidget* RegisterScreen::buildForm() {
    const auto& colors = appTheme().colors;
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("registerForm"));
    form->setMaximumWidth(640);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_back = new QPushButton(form);
    m_back->setObjectName(QStringLiteral("registerBack"));
    m_back->setFixedSize(40, 40);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setIconSize(QSize(22, 22));
    m_back->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; background: transparent; }"
                                         "QPushButton:hover { background: %1; }")
                              .arg(colors.surfaceContainer.name()));
    connect(m_back, &QPushButton::clicked, this, [this] { AppRouter::of(this)->go(QStringLiteral("/login")); });
    m_heading = headingLabel(form, 22);
    m_heading->setObjectName(QStringLiteral("registerHeading"));
    top->addWidget(m_back);
    top->addWidget(m_heading, 1);
    layout->addLayout(top);

    layout->addWidget(buildRoleGroups(form));

    // The organization and the specialty share this container, so hiding it hides both; the
    // specialty field has a further switch of its own in refreshRoleSections.
    m_workspace = new QWidget(form);
    auto* workspace = new QVBoxLayout(m_workspace);
    workspace->setContentsMargins(0, 6, 0, 0);
    workspace->setSpacing(12);
    m_workspaceHeading = headingLabel(m_workspace, 16);
    workspace->addWidget(m_workspaceHeading);
    m_organization = lineEdit("registerOrganization");
    nameAction(m_organization,
               m_organization->addAction(authIcon(AuthIcon::building, colors.onSurfaceVariant, 20),
                                         QLineEdit::LeadingPosition),
               QStringLiteral("Organization"), QStringLiteral("المنشأة"));
    m_organizationField = new FormField(m_organization, m_workspace);
    workspace->addWidget(m_organizationField);
    m_specialtyBox = new QComboBox;
    m_specialtyBox->setObjectName(QStringLiteral("registerSpecialty"));
    // activated fires only on a choice by the user. With currentIndexChanged, the clear() in
    // refreshSpecialties would arrive here as index -1, read an empty key and reset the choice to
    // general_surgery on each change of language.
    connect(m_specialtyBox, &QComboBox::activated, this, [this](int index) {
        const QString key = m_specialtyBox->itemData(index).toString();
        m_specialty = key.isEmpty() ? QStringLiteral("general_surgery") : key;
    });
    m_specialtyField = new FormField(m_specialtyBox, m_workspace);
    workspace->addWidget(m_specialtyField);
    layout->addWidget(m_workspace);

    m_personalHeading = headingLabel(form, 16);
    layout->addSpacing(4);
    layout->addWidget(m_personalHeading);
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    m_firstName = lineEdit("registerFirstName");
    m_firstNameField = new FormField(m_firstName, form);
    m_lastName = lineEdit("registerLastName");
    m_lastNameField = new FormField(m_lastName, form);
    names->addWidget(m_firstNameField, 1);
    names->addWidget(m_lastNameField, 1);
    layout->addLayout(names);

    auto* phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(12);
    m_prefix = new QPushButton(form);
    m_prefix->setObjectName(QStringLiteral("registerPrefix"));
    m_prefix->setFixedSize(105, 52);
    m_prefix->setCursor(Qt::PointingHandCursor);
    // Keeps the order flag, code, chevron in Arabic too, where the row would otherwise be
    // mirrored.
    m_prefix->setLayoutDirection(Qt::LeftToRight);
    m_prefix->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(AppColors::fieldFill.name(), colors.outlineVariant.name()));
    auto* prefixRow = new QHBoxLayout(m_prefix);
    prefixRow->setContentsMargins(6, 0, 4, 0);
    prefixRow->setSpacing(3);
    m_prefixFlag = new QLabel(m_prefix);
    // The labels cover the face of the button, so the pointer has to pass through them for a click
    // on the flag or the code to press m_prefix.
    m_prefixFlag->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_prefixCode = new QLabel(m_prefix);
    m_prefixCode->setObjectName(QStringLiteral("registerPrefixCode"));
    m_prefixCode->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_prefixCode->setFont(appFont(13, 700));
    m_prefixCode->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colors.onSurface.name()));
    auto* chevron = new QLabel(m_prefix);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    chevron->setPixmap(authPixmap(AuthIcon::chevronDown, colors.onSurfaceVariant, 14));
    prefixRow->addWidget(m_prefixFlag);
    prefixRow->addWidget(m_prefixCode, 1);
    prefixRow->addWidget(chevron);
    // A slot cannot await, so the coroutine is started detached; pickCountry itself guards against
    // the screen being destroyed while the sheet is open.
    connect(m_prefix, &QPushButton::clicked, this, [this] { startDetached(pickCountry()); });
    m_phone = lineEdit("registerPhone");
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setLayoutDirection(Qt::LeftToRight);
    m_phoneField = new FormField(m_phone, form);
    phoneRow->addWidget(m_prefix, 0, Qt::AlignBottom);
    phoneRow->addWidget(m_phoneField, 1);
    layout->addLayout(phoneRow);

    m_password = lineEdit("registerPassword");
    m_password->setLayoutDirection(Qt::LeftToRight);
    // The icon starts empty because setObscured supplies it together with the text and the
    // tooltip.
    m_reveal = addFieldIcon(m_password, QIcon(), FieldSide::end);
    connect(m_reveal, &QAction::triggered, this, [this] { setObscured(!m_obscurePassword); });
    m_passwordField = new FormField(m_password, form);
    layout->addWidget(m_passwordField);
    m_confirm = lineEdit("registerConfirm");
    m_confirm->setLayoutDirection(Qt::LeftToRight);
    m_confirmField = new FormField(m_confirm, form);
    layout->addWidget(m_confirmField);
    // Needs both password editors and the reveal action to exist, so it comes after all three have
    // been created.
    setObscured(true);
    // Enter submits from the confirmation field only. A disabled button does not stop the key, so
    // the busy state is tested here as well.
    connect(m_confirm, &QLineEdit::returnPressed, this, [this] {
        if (!authEntry()->state().isLoading) startDetached(submitRegistration());
    });

    m_submit = new QPushButton(form);
    m_submit->setObjectName(QStringLiteral("registerSubmit"));
    m_submitSpinner = useSubmitButtonStyle(m_submit);
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!authEntry()->state().isLoading) startDetached(submitRegistration());
    });
    layout->addSpacing(6);
    layout->addWidget(m_submit);
    layout->addStretch(1);
    return form;
}

QWidget* RegisterScreen::buildRoleGroups(QWidget* parent) {
    auto* groups = new QWidget(parent);
    auto* layout = new QVBoxLayout(groups);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The headings are stored in the order of registrationRoleGroups(), and retranslate pairs them
    // with the groups by index. Both loops must therefore go through the same list in the same
    // order.
    for (const RegistrationRoleGroup& group : registrationRoleGroups()) {
        auto* heading = new QLabel(groups);
        heading->setFont(appFont(13, 700));
        heading->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(appTheme().colors.onSurfaceVariant.name()));
        heading->setWordWrap(true);
        m_groupHeadings.push_back(heading);
        layout->addWidget(heading);
        auto* chips = new QWidget(groups);
        auto* flow = new FlowLayout(chips, 8);
        for (const RegistrationRole& role : group.roles) flow->addWidget(buildRoleChip(role.role, chips));
        layout->addWidget(chips);
    }
    return groups;
}

QPushButton* RegisterScreen::buildRoleChip(const QString& role, QWidget* parent) {
    auto* chip = new QPushButton(parent);
    chip->setObjectName(QStringLiteral("roleChip_") + role);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFont(appFont(13, 600));
    chip->setIconSize(QSize(18, 18));
    // Toggled, not clicked: a screen reader's toggle action changes the role as a click does. A chip turned
    // off while its role is chosen turns on again, as the chosen chip stays chosen on a click.
    connect(chip, &QPushButton::toggled, this, [this, role](bool on) {
        // With A chosen, clicking B gives on = true while m_role == B is false, so setRole(B)
        // runs. That unchecks A, whose handler sees false and false and stops. Clicking A again
        // gives false against true, so setRole(A) runs and checks it again, and the toggle from
        // that sees true and true, which ends the chain.
        if (on != (m_role == role)) setRole(role);
    });
    // One chip is kept per role, so a role may appear in only one group: a second chip for it
    // would replace the first here, and the first would no longer be restyled.
    m_chips[role] = chip;
    return chip;
}

// Returns null for a role without a chip, whereas restyleChips uses at() and would throw for one.
QPushButton* RegisterScreen::roleChip(const QString& role) const {
    const auto it = m_chips.find(role);
    return it == m_chips.end() ? nullptr : it->second;
}

// Finds the field by comparing editor pointers. The specialty is missing from the list because its
// editor is a combo box, so an editor that belongs to none of these six gives null.
FormField* RegisterScreen::formField(QLineEdit* editor) const {
    for (FormField* field : {m_organizationField, m_firstNameField, m_lastNameField, m_phoneField, m_passwordField,
                             m_confirmField})
        if (field->editor() == editor) return field;
    return nullptr;
}

// Brings all chips in line with m_role and the current language. It serves both a change of role
// and a change of language, so text, icon and colours are set together.
void RegisterScreen::restyleChips() {
    const auto& colors = appTheme().colors;
    for (const RegistrationRoleGroup& group : registrationRoleGroups()) {
        for (const RegistrationRole& role : group.roles) {
            QPushButton* chip = m_chips.at(role.role);
            const bool selected = role.role == m_role;
            // Emits toggled when the checked state changes. The handler then compares against
            // m_role, which already holds the new role, and does nothing further.
            chip->setChecked(selected);
            chip->setText(isArabic() ? role.arabic : role.english);
            chip->setIcon(authIcon(role.icon, selected ? Qt::white : colors.primary, 18));
            // Both styles use the same border width, radius and padding, so selecting a chip does
            // not change its size. In the selected style a single arg() fills both places of %1,
            // the background and the border.
            chip->setStyleSheet(
                selected ? QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1;"
                                          " border-radius: 18px; padding: 7px 14px; }")
                               .arg(colors.primary.name())
                         : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                          " border-radius: 18px; padding: 7px 14px; }"
                                          "QPushButton:hover { background: %4; }")
                               .arg(colors.surface.name(), colors.onSurface.name(), colors.outlineVariant.name(),
                                    colors.primaryContainer.name()));
        }
    }
}

void RegisterScreen::setRole(const QString& role) {
    // Must come before restyleChips: the setChecked calls there re-enter the toggled handlers,
    // which would take the old role for the chosen one and call setRole again.
    m_role = role;
    restyleChips();
    refreshRoleSections();
}

void RegisterScreen::refreshRoleSections() {
    // A hidden field keeps what was typed in it, but it is not sent.
    m_workspace->setVisible(requiresOrganization(m_role));
    // A child of a hidden parent stays hidden, so the specialty appears only when
    // requiresOrganization also holds for the surgeon role.
    m_specialtyField->setVisible(m_role == UserRole::surgeon);
}

// The names depend on the language, so the list is refilled, while the choice survives in
// m_specialty as a key that does not depend on it.
void RegisterScreen::refreshSpecialties() {
    m_specialtyBox->clear();
    for (const RegistrationSpecialty& specialty : registrationSpecialties())
        m_specialtyBox->addItem(isArabic() ? specialty.arabic : specialty.english, specialty.key);
    // clear() dropped the selection, so it is looked up again by key. An unknown key gives -1 and
    // leaves the box without a selection.
    m_specialtyBox->setCurrentIndex(m_specialtyBox->findData(m_specialty));
}

void RegisterScreen::setCountry(Country country) {
    m_country = std::move(country);
    refreshPrefix();
}

void RegisterScreen::refreshPrefix() {
    // A painted flag where one exists: emoji flags do not render on every system.
    const QPixmap flag = countryFlagPixmap(m_country.code, 12);
    m_prefixFlag->setPixmap(flag);
    m_prefixFlag->setVisible(!flag.isNull());
    // Without a painted flag the emoji goes into the text in front of the code, so the country
    // stays recognisable while the flag label is hidden.
    const QString code = flag.isNull() ? m_country.flag + QLatin1Char(' ') + m_country.code : m_country.code;
    m_prefixCode->setText(code);
    // Measured from the text just set, so a long code is not squeezed by the fixed width of the
    // button; the 2 px are a small reserve.
    m_prefixCode->setMinimumWidth(m_prefixCode->fontMetrics().horizontalAdvance(code) + 2);
    // Always holds the emoji flag and the code, whichever way the flag is drawn. prefixText reads
    // this name back, so changing its format changes that result too.
    m_prefix->setAccessibleName(m_country.flag + QLatin1Char(' ') + m_country.code);
}

QString RegisterScreen::prefixText() const { return m_prefix->accessibleName(); }

// The button follows the controller's busy state, so an operation that sets isLoading disables it
// even if it was not started from this form. The text is emptied meanwhile, leaving the spinner
// alone on the button.
void RegisterScreen::refreshSubmit() {
    const bool loading = authEntry()->state().isLoading;
    m_submit->setEnabled(!loading);
    m_submitSpinner->setVisible(loading);
    // "&&": a single "&" on a button marks a shortcut letter and is not shown.
    m_submit->setText(loading ? QString() : tr2("REGISTER && GET STARTED", "تأكيد وتسجيل الحساب بالشبكة"));
}

// One flag drives both password editors, so they are shown or hidden together. Calling it with the
// current value is harmless and only renews the icon and the texts, which is how retranslate uses
// it.
void RegisterScreen::setObscured(bool obscured) {
    m_obscurePassword = obscured;
    const auto mode = obscured ? QLineEdit::Password : QLineEdit::Normal;
    m_password->setEchoMode(mode);
    m_confirm->setEchoMode(mode);
    m_reveal->setIcon(authIcon(obscured ? AuthIcon::eyeOff : AuthIcon::eye, appTheme().colors.onSurfaceVariant, 20));
    m_reveal->setText(obscured ? tr2("Show password", "إظهار كلمة المرور") : tr2("Hide password", "إخفاء كلمة المرور"));
    m_reveal->setToolTip(m_reveal->text());
}

// Works on the existing widgets, so typed input, role, specialty and country survive a change of
// language. All widgets must exist before the first call, which is why the constructor calls it
// after buildForm.
void RegisterScreen::retranslate() {
    const QString required = tr2("Required", "هذا الحقل مطلوب");
    // The eye's name, in the new language.
    setObscured(m_obscurePassword);
    // The back arrow points to the start side: right in Arabic.
    const QPixmap arrow = authPixmap(AuthIcon::back, appTheme().colors.onSurface, 22);
    // Scaling x by -1 mirrors the pixmap left to right and leaves its height and size unchanged.
    m_back->setIcon(QIcon(isArabic() ? arrow.transformed(QTransform().scale(-1, 1)) : arrow));
    m_heading->setText(tr2("Create Trellon Account", "إنشاء حساب في منظومة ترلون"));
    const auto& groups = registrationRoleGroups();
    for (std::size_t i = 0; i < groups.size(); ++i)
        m_groupHeadings[i]->setText(isArabic() ? groups[i].arabicHeading : groups[i].englishHeading);
    m_workspaceHeading->setText(tr2("2. Workspace Configuration", "2. إعدادات بيئة العمل والمنشأة"));
    m_organizationField->setLabel(tr2("Facility or Organization Name *", "اسم المنشأة / الشركة / العيادة *"));
    m_specialtyField->setLabel(tr2("Medical Specialty *", "التخصص الطبي *"));
    m_personalHeading->setText(tr2("Personal Details", "البيانات الشخصية والاتصال"));
    m_firstNameField->setLabel(tr2("First Name", "الاسم الأول"));
    m_lastNameField->setLabel(tr2("Last Name", "الاسم الأخير"));
    m_phoneField->setLabel(tr2("Phone Number", "رقم الهاتف الجوال"));
    m_passwordField->setLabel(tr2("Password", "كلمة المرور"));
    m_confirmField->setLabel(tr2("Confirm Password", "تأكيد كلمة المرور"));
    // Messages on screen follow the language as well.
    for (FormField* field : {m_organizationField, m_firstNameField, m_lastNameField, m_phoneField})
        if (!field->error().isEmpty()) field->setError(required);
    // validate gives this field no other message, so a present error can be replaced by this text
    // without knowing which one it was.
    if (!m_passwordField->error().isEmpty()) m_passwordField->setError(tr2("Too short (min 6)", "ضعيفة جداً (أقل من 6 رموز)"));
    // These three editors have a left-to-right layout direction, so AlignLeft means the left edge
    // in Arabic too instead of being mirrored.
    for (QLineEdit* edit : {m_phone, m_password, m_confirm}) edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeFieldIcons(m_password);
    m_brand->retranslate();
    restyleChips();
    refreshSpecialties();
    refreshPrefix();
    refreshSubmit();
}

bool RegisterScreen::isWideLayout() const { return width() >= kWideLayoutWidth; }

void RegisterScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    m_brand->setVisible(isWideLayout());
}

void RegisterScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), appTheme().colors.surfaceContainerLowest);
}

// Checks each field without stopping at the first failure, so one attempt marks all faulty fields
// and clears the marks of those put right. Whether the two passwords match is not checked here but
// in submitRegistration.
bool RegisterScreen::validate() {
    const QString required = tr2("Required", "هذا الحقل مطلوب");
    bool ok = true;
    const auto check = [&](FormField* field, bool valid, const QString& message) {
        field->setError(valid ? QString() : message);
        // Once false, ok stays false: a valid field later in the order cannot hide an earlier
        // failure.
        ok = ok && valid;
    };
    if (requiresOrganization(m_role)) {
        check(m_organizationField, !m_organization->text().trimmed().isEmpty(), required);
    } else {
        // Clears a mark left from a role that needed an organization, so the hidden field does not
        // keep an error.
        m_organizationField->setError(QString());
    }
    check(m_firstNameField, !m_firstName->text().trimmed().isEmpty(), required);
    check(m_lastNameField, !m_lastName->text().trimmed().isEmpty(), required);
    check(m_phoneField, !m_phone->text().trimmed().isEmpty(), required);
    // The password is not trimmed, here or in the request, so spaces count towards the length:
    // "abcde" is refused with 5, "abcde " passes with 6.
    check(m_passwordField, m_password->text().size() >= 6, tr2("Too short (min 6)", "ضعيفة جداً (أقل من 6 رموز)"));
    return ok;
}

// Builds the body from the current input. Names, phone and organization are trimmed as in
// validate, so what was checked is what is sent. The two optional keys depend on the role alone,
// so text left in a hidden field stays out.
ordered_json RegisterScreen::registrationRequest() const {
    ordered_json request = {
        {"first_name", m_firstName->text().trimmed().toStdString()},
        {"last_name", m_lastName->text().trimmed().toStdString()},
        {"phone_code", m_country.code.toStdString()},
        {"phone", m_phone->text().trimmed().toStdString()},
        {"password", m_password->text().toStdString()},
        {"role", m_role.toStdString()},
    };
    if (requiresOrganization(m_role)) request["organization_name"] = m_organization->text().trimmed().toStdString();
    if (m_role == UserRole::surgeon) request["specialization"] = m_specialty.toStdString();
    request["email"] = "";
    return request;
}

QCoro::Task<void> RegisterScreen::pickCountry() {
    // The screen can be destroyed while the sheet is open. The coroutine would then resume with a
    // dangling this, so self is tested before any member is used.
    QPointer<RegisterScreen> self(this);
    auto* sheet = BottomSheet::open(this, new CountryPickerList);
    const QVariant picked = co_await sheet->result();
    if (!self || !picked.isValid()) co_return;
    // A value that does not convert to a country record leaves the current country in place.
    if (const auto record = countryFromVariant(picked)) setCountry(countryOf(*record));
}

QCoro::Task<void> RegisterScreen::submitRegistration() {
    QPointer<RegisterScreen> self(this);
    auto auth = authEntry();
    // The button and the Enter key test this before starting, but a direct call does not. Such a
    // call ends here without submitFinished, as it began no attempt of its own.
    if (auth->state().isLoading) co_return;
    if (!validate()) {
        revealFirstRefused(this);
        emit submitFinished();
        co_return;
    }
    // Compared only after validate has passed, so a password that is too short is reported as such
    // first. The mismatch is shown in a snack bar and marks no field.
    if (m_password->text() != m_confirm->text()) {
        SnackBar::showError(this, tr2("Passwords do not match", "كلمات المرور غير متطابقة"));
        emit submitFinished();
        co_return;
    }
    // Only a focused widget inside this screen loses the focus; one elsewhere in the application
    // keeps it.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    // Taken before the wait, so later edits or the end of the screen do not change what is sent.
    const ordered_json request = registrationRequest();
    // The answer reaches the user also when the page was left meanwhile: a refusal is told in the window, and an
    // account the registration signed in is taken to its home, never left on the login page.
    const OutcomeAnchor anchor(this);
    // Fetched now because window() cannot be asked once the screen is gone. It gives the
    // navigation below a way to the router without the screen.
    const QPointer<QWidget> window(this->window());
    const Outcome registered = co_await auth->registerAccount(request);
    if (registered) {
        if (!auth->state().isAuthenticated) co_return;
        // The home of the role the session now holds: the server may have given another than the one picked.
        if (self) {
            self->goToRoleHome(auth->state().role);
        } else if (window) {
            AppRouter::of(window)->go(homeRouteForRole(auth->state().role.toUpper()));
        }
    } else {
        showOutcome(anchor, registered);
    }
    // Tested again because the screen may have gone during the wait or through the navigation just
    // above.
    if (self) emit self->submitFinished();
}

// The role is put into upper case before the lookup, as in the branch of submitRegistration that
// works without the screen, so both reach the same route for the same role.
void RegisterScreen::goToRoleHome(const QString& role) { AppRouter::of(this)->go(homeRouteForRole(role.toUpper())); }
