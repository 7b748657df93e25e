/*
 * Shows the sign-in page and runs a sign-in from the typed credentials to the home page of the
 * user's role. The constructor builds the card, fills in the name of a session the server ended,
 * and starts reading the remembered credentials in the background. The button, the Return key and
 * the biometric check all end in submitLogin, where m_isLoading keeps two requests from
 * overlapping. The coroutines hold a QPointer to the page, because it may be destroyed while they
 * wait, and test it before they touch its members again.
 */
#include "shell/auth/ui/login_screen.h"

#include "shell/auth/ui/auth_page_layout.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/bilingual.h"
#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/network/api_failure.h"
#include "core/startup/detached_task.h"
#include "core/storage/session_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/asset_paths.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_repository.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/biometric_auth.h"
#include "shell/auth/session_end.h"
#include "shell/auth/ui/account_recovery_sheet.h"
#include "shell/auth/ui/auth_icons.h"
#include "shell/auth/ui/entrance_effect.h"
#include "shell/auth/ui/field_style.h"
#include "shell/auth/ui/login_brand_panel.h"
#include "shell/auth/user_role.h"
#include "shell/home/language_switch.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/caption_strip.h"
#include "shell/ui/card.h"
#include "shell/ui/form_field.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEasingCurve>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using nlohmann::ordered_json;

// The route arguments are ignored; each build makes a new page, whose constructor uses up the
// pending notice of an ended session.
TRELLON_ROUTE("/login", [](const RouteArgs&) { return new LoginScreen; });

namespace {

// What the sign-in reply gives the session. A reply that does not have this shape fails the sign-in.
struct TokenReply {
    // Empty when the reply has no string under either accepted key; submitLogin checks this only
    // after the role.
    std::optional<QString> access;
    QString refresh;
    // Starts as an empty object, so the reads below work the same when the reply has no profile.
    ordered_json profile = ordered_json::object();
    QString role;
    std::optional<QString> orgId;
    QString orgName;
    std::optional<QString> clinicId;
    QString clinicName;
};

// Marks a reply of the wrong shape. It is thrown inside submitLogin's try block and so takes the
// same path as a network failure: reported, then shown.
class SignInReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A member of another type counts as absent, so a numeric token gives nothing instead of throwing.
std::optional<QString> stringMember(const ordered_json& data, const char* key) {
    const ordered_json* value = jsonio::member(data, key);
    if (!value || !value->is_string()) return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// Reads the reply without storing anything, so a malformed one fails before the session is
// touched. For example {"token": "abc"} gives "abc" as both access and refresh token, an empty
// profile and the default role.
TokenReply readTokenReply(const std::optional<ordered_json>& data) {
    if (!data || !data->is_object()) throw SignInReplyError("The sign-in reply carries no data object.");
    TokenReply reply;
    reply.access = stringMember(*data, "access");
    if (!reply.access) reply.access = stringMember(*data, "token");
    const auto refresh = stringMember(*data, "refresh");
    if (const ordered_json* profile = jsonio::member(*data, "user_profile")) {
        if (!profile->is_object()) throw SignInReplyError("The sign-in reply's user profile is not an object.");
        reply.profile = *profile;
    }
    // Upper case here lets the role check, the stored session and the choice of home page work
    // with one spelling; a missing role counts as UserRole::medRep.
    reply.role = jsonio::optText(reply.profile, "role").value_or(UserRole::medRep).toUpper();
    // Without a refresh token the access token takes its place; with neither, this is an empty
    // string.
    reply.refresh = refresh.value_or(reply.access.value_or(QString()));
    reply.orgId = jsonio::optText(reply.profile, {"partner_organization_id", "partner_organization"});
    reply.orgName = jsonio::optText(reply.profile, {"partner_name", "organization_name"}).value_or(QString());
    reply.clinicId = jsonio::optText(reply.profile, "clinic_id");
    reply.clinicName = jsonio::optText(reply.profile, "clinic_name").value_or(QString());
    return reply;
}

// The message of a failed sign-in: "Error: " and the failure's own message.
QString failureText(const QString& message, bool arabic) {
    return QString::fromUtf8(arabic ? "خطأ" : "Error") + QStringLiteral(": ") + isolate(message);
}

// Only the English text names the role; the Arabic one is a fixed sentence and ignores the
// argument.
QString refusalText(const QString& role, bool arabic) {
    if (arabic) return QString::fromUtf8("عذراً، هذا الحساب غير مصرح له بالدخول إلى منظومة ترلون.");
    return QStringLiteral("Access Restricted: Role (") + role + QStringLiteral(") is not authorized.");
}

// The transparent background lets the card's own colour show behind the text.
QLabel* styledLabel(QWidget* parent, int size, int weight, const QString& color) {
    auto* label = new QLabel(parent);
    label->setFont(appFont(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The order matters: buildCard creates the widgets that retranslate and applyLayout write to, and
// the ended session's name must be in its field before loadSavedCredentials decides whether to
// replace it.
LoginScreen::LoginScreen(QWidget* parent) : Page(parent), m_pulse(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("loginScreen"));
    m_brand = new LoginBrandPanel(this);
    const AuthPageLayout frame =
        buildAuthPageLayout(this, m_brand, 1, 1, QStringLiteral("loginScroll"), /*verticalContent=*/true);
    m_caption = frame.caption;
    m_scroll = frame.scroll;
    frame.content->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below centre the card vertically while there is room; on a low
    // window the scroll area takes over.
    frame.content->addStretch(1);
    frame.content->addWidget(buildCard(), 0, Qt::AlignHCenter);
    frame.content->addStretch(1);

    // The glow of the narrow layout breathes between 0.8 and 1.2, 4 s each way.
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    // One loop runs the value evenly from 0 to 2, and the lambda folds the second half back. After
    // 2 s it is 0.5, giving a scale of 1.0; after 6 s it is 1.5, folded to 0.5, and gives 1.0
    // again on the way down.
    m_pulse->setDuration(8000);
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(2.0);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this, easeInOut](const QVariant& value) {
        const double v = value.toDouble();
        m_pulseScale = 0.8 + 0.4 * easeInOut.valueForProgress(v <= 1.0 ? v : 2.0 - v);
        // The wide layout draws no glow, so it is spared the repaints while the scale goes on
        // changing.
        if (!isWideLayout()) update();
    });
    m_pulse->start();

    retranslate();
    applyLayout();
    // After the server ended the session: the name to sign in again with, and the reason, said once.
    if (const std::optional<QString> ended = sessionEnd::takeEndedByServer()) {
        // May be empty when the session ended without a known name: the message still appears, but
        // then any remembered account may fill the field.
        m_endedIdentifier = *ended;
        // setText leaves the field unmodified, so loadSavedCredentials doesn't mistake this name
        // for something the user typed.
        m_identifier->setText(*ended);
        // Runs from the event loop, after the constructor has returned; with the page as context
        // it is dropped if the page is gone by then.
        QTimer::singleShot(0, this, [this] { SnackBar::showError(this, sessionEnd::endedText()); });
    }
    startDetached(loadSavedCredentials());
}

LoginScreen::~LoginScreen() = default;

// Creates the card from top to bottom, without the texts, which retranslate sets. It also collects
// the rows in m_entering for the entrance animation, so a new row must be added there to take
// part.
QWidget* LoginScreen::buildCard() {
    const auto& colors = appTheme().colors;
    m_card = new Card;
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setPadding(28);
    m_card->setMaximumWidth(500);
    m_card->setMinimumWidth(320);
    // The vertical Maximum policy makes the content's height the upper limit, so spare room goes
    // to the stretches around the card.
    m_card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = m_card->contentLayout();
    layout->setSpacing(14);

    auto* top = new QWidget(m_card);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_logo = new QLabel(top);
    m_logo->setObjectName(QStringLiteral("loginLogo"));
    // readAssetImage may give no usable picture; the null check below then falls back to a drawn
    // icon of the same 42 px height.
    const QPixmap logo = QPixmap::fromImage(readAssetImage(
        appTheme().brightness == Brightness::dark ? QStringLiteral("logos/logo_white.png") : QStringLiteral("logos/logo.png")));
    if (!logo.isNull()) {
        // Drawn at twice the resolution so that it stays crisp on high-density screens.
        QPixmap scaled = logo.scaledToHeight(84, Qt::SmoothTransformation);
        // 84 pixels at a ratio of 2 take up 42 px on the page, the height the label is fixed to
        // below.
        scaled.setDevicePixelRatio(2.0);
        m_logo->setPixmap(scaled);
    } else {
        m_logo->setPixmap(authPixmap(AuthIcon::hub, colors.primary, 42));
    }
    m_logo->setFixedHeight(42);
    m_languageSwitch = new LanguageSwitch(top);
    topRow->addWidget(m_logo);
    topRow->addStretch(1);
    topRow->addWidget(m_languageSwitch);
    layout->addWidget(top);

    auto* heading = new QWidget(m_card);
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 4, 0, 4);
    headingLayout->setSpacing(2);
    m_title = styledLabel(heading, 26, 700, colors.onSurface.name());
    m_title->setObjectName(QStringLiteral("loginTitle"));
    m_subtitle = styledLabel(heading, 14, 400, colors.onSurfaceVariant.name());
    headingLayout->addWidget(m_title);
    headingLayout->addWidget(m_subtitle);
    layout->addWidget(heading);

    m_identifier = new QLineEdit;
    m_identifier->setObjectName(QStringLiteral("loginIdentifier"));
    // Sign-in names read left to right in Arabic too, and placing the icons by side relies on the
    // field having this direction.
    m_identifier->setLayoutDirection(Qt::LeftToRight);
    useIconFieldStyle(m_identifier);
    nameAction(m_identifier,
               addFieldIcon(m_identifier, authIcon(AuthIcon::person, colors.onSurfaceVariant, 20), FieldSide::start),
               QStringLiteral("User"), QStringLiteral("المستخدم"));
    m_identifierField = new FormField(m_identifier, m_card);
    layout->addWidget(m_identifierField);

    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_password->setLayoutDirection(Qt::LeftToRight);
    useIconFieldStyle(m_password);
    QFont spaced = m_password->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_password->setFont(spaced);
    nameAction(m_password,
               addFieldIcon(m_password, authIcon(AuthIcon::lock, colors.onSurfaceVariant, 20), FieldSide::start),
               QStringLiteral("Password"), QStringLiteral("كلمة المرور"));
    // Added without a picture: updateRevealAction chooses the eye, its name and its state, first
    // through the setObscured call below.
    m_reveal = addFieldIcon(m_password, QIcon(), FieldSide::end);
    m_reveal->setObjectName(QStringLiteral("loginRevealPassword"));
    connect(m_reveal, &QAction::triggered, this, [this] { setObscured(!m_obscurePassword); });
    // Each edit is compared with the remembered password, so the eye comes on as soon as the text
    // differs from it.
    connect(m_password, &QLineEdit::textChanged, this, [this] { updateRevealAction(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!m_isLoading) startDetached(submitLogin());
    });
    connect(m_identifier, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    m_passwordField = new FormField(m_password, m_card);
    layout->addWidget(m_passwordField);
    // Has to follow the creation of m_password and m_reveal, since it sets the echo mode of one
    // and the icon of the other.
    setObscured(true);

    auto* options = new QWidget(m_card);
    auto* optionsRow = new QHBoxLayout(options);
    optionsRow->setContentsMargins(0, 0, 0, 0);
    m_rememberMe = new QCheckBox(options);
    m_rememberMe->setObjectName(QStringLiteral("loginRememberMe"));
    m_rememberMe->setChecked(true);
    m_rememberMe->setCursor(Qt::PointingHandCursor);
    m_rememberMe->setFont(appFont(13, 600));
    m_forgot = new QPushButton(options);
    m_forgot->setObjectName(QStringLiteral("loginForgotPassword"));
    m_forgot->setFlat(true);
    m_forgot->setCursor(Qt::PointingHandCursor);
    m_forgot->setFont(appFont(13, 600));
    m_forgot->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 6px 4px; }")
                                .arg(colors.primary.name()));
    connect(m_forgot, &QPushButton::clicked, this, [this] { openAccountRecovery(); });
    optionsRow->addWidget(m_rememberMe);
    optionsRow->addStretch(1);
    optionsRow->addWidget(m_forgot);
    layout->addWidget(options);

    m_signIn = new QPushButton(m_card);
    m_signIn->setObjectName(QStringLiteral("loginSignIn"));
    m_signInSpinner = useSubmitButtonStyle(m_signIn);
    m_signIn->setDefault(true);
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        if (!m_isLoading) startDetached(submitLogin());
    });
    layout->addWidget(m_signIn);

    m_biometric = new QPushButton(m_card);
    m_biometric->setObjectName(QStringLiteral("loginBiometric"));
    m_biometric->setFixedHeight(48);
    m_biometric->setCursor(Qt::PointingHandCursor);
    m_biometric->setFont(appFont(14, 600));
    m_biometric->setIcon(authIcon(AuthIcon::fingerprint, colors.primary, 22));
    m_biometric->setIconSize(QSize(22, 22));
    m_biometric->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 12px; }"
        "QPushButton:hover { background: %2; }"
        "QPushButton:disabled { color: %3; border-color: %3; }")
                                   .arg(colors.primary.name(), colors.primaryContainer.name(),
                                        colors.outlineVariant.name()));
    // Stays hidden until loadSavedCredentials has found biometrics both available on the device
    // and enabled in the session store.
    m_biometric->hide();
    connect(m_biometric, &QPushButton::clicked, this, [this] {
        if (!m_isLoading) startDetached(loginWithBiometrics());
    });
    layout->addWidget(m_biometric);

    auto* footer = new QWidget(m_card);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 4, 0, 0);
    footerRow->setSpacing(4);
    m_noAccount = styledLabel(footer, 13, 400, colors.onSurfaceVariant.name());
    m_noAccount->setWordWrap(false);
    m_registerLink = new QPushButton(footer);
    m_registerLink->setObjectName(QStringLiteral("loginRegisterLink"));
    m_registerLink->setFlat(true);
    m_registerLink->setCursor(Qt::PointingHandCursor);
    QFont linkFont = appFont(13, 700);
    linkFont.setUnderline(true);
    m_registerLink->setFont(linkFont);
    m_registerLink->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 2px; }")
                                      .arg(colors.primary.name()));
    connect(m_registerLink, &QPushButton::clicked, this, [this] { AppRouter::of(this)->go(QStringLiteral("/register")); });
    footerRow->addStretch(1);
    footerRow->addWidget(m_noAccount);
    footerRow->addWidget(m_registerLink);
    footerRow->addStretch(1);
    layout->addWidget(footer);

    // The order sets the order of appearance. The biometric button keeps its turn even while
    // hidden, so the footer starts seventh after the first row, at 7 x 70 = 490 ms.
    m_entering = {top, heading, m_identifierField, m_passwordField, options, m_signIn, m_biometric, footer};
    return m_card;
}

// Sets every text of the page again from the current language, and keeps what the user typed and
// the state of the form. It needs all widgets of the card, so it can't run before buildCard.
void LoginScreen::retranslate() {
    const AppLocalizations& texts = AppLocalizations::of();
    m_title->setText(tr2("Trellon CRM", "ترلون — Trellon"));
    m_subtitle->setText(tr2("Unified Access for Field Force & Partners", "بوابة الدخول الموحدة لفرق التسويق والشركاء"));
    m_identifierField->setLabel(texts.identifierHint());
    m_passwordField->setLabel(texts.password());
    // A shown check message follows the language too.
    if (!m_identifierField->error().isEmpty()) m_identifierField->setError(texts.identifierRequired());
    if (!m_passwordField->error().isEmpty()) m_passwordField->setError(texts.passwordRequired());
    m_rememberMe->setText(tr2("Remember me", "تذكر الجلسة"));
    m_forgot->setText(texts.forgotPassword());
    // While a request runs, the spinner stands in the middle of the button, so the caption stays
    // empty even if the language changes then.
    m_signIn->setText(m_isLoading ? QString() : texts.signIn().toUpper());
    m_biometric->setText(QStringLiteral("  ") + texts.loginWithBiometrics());
    m_noAccount->setText(texts.noAccountPrompt());
    m_registerLink->setText(texts.registerHere());
    m_brand->retranslate();
    m_identifier->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_password->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    updateRevealAction();
    // Each call does nothing unless the language differs from the one the field's icons were
    // placed for.
    placeFieldIcons(m_identifier);
    placeFieldIcons(m_password);
}

bool LoginScreen::isWideLayout() const { return width() >= kWideLayoutWidth; }

// A hidden brand panel leaves the row to the scroll area, which centres the card on the full
// width. The repaint is needed because the glow belongs to the narrow layout only.
void LoginScreen::applyLayout() {
    const bool wide = isWideLayout();
    m_brand->setVisible(wide);
    update();
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    applyLayout();
}

// The flag limits the entrance and the focus to the first showing; a page shown again would
// otherwise replay the animation and pull the focus away from where the user left it.
void LoginScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    if (m_entered) return;
    m_entered = true;
    EntranceEffect::stagger(m_entering, 400, 70);
    // The user can type the identifier at once.
    m_identifier->setFocus(Qt::OtherFocusReason);
}

void LoginScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), appTheme().colors.surfaceContainerLowest);
    if (isWideLayout()) return;
    // A 300 px glow partly outside the top right corner (in both languages): 100 px above, 80 px beyond the edge.
    painter.setRenderHint(QPainter::Antialiasing);
    // With the scale between 0.8 and 1.2 the radius runs from 120 to 180 px; the 300 px are
    // reached at scale 1.
    const double radius = 150 * m_pulseScale;
    // At a width of 400 the centre is (330, 50), so at scale 1 the circle reaches from 180 to 480
    // across and from -100 to 200 down. The centre stays put while the glow breathes.
    const QPointF centre(width() + 80 - 150, -100 + 150);
    QRadialGradient glow(centre, radius);
    // An alpha of 51 is 20 percent; the colour stays the same at the rim and only fades out.
    glow.setColorAt(0.0, QColor(0x00, 0x88, 0xFE, 51));
    glow.setColorAt(1.0, QColor(0x00, 0x88, 0xFE, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

// Keeps the flag and the echo mode in step. Asking to reveal a remembered password has no lasting
// effect, because updateRevealAction hides it again at once.
void LoginScreen::setObscured(bool obscured) {
    m_obscurePassword = obscured;
    m_password->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    updateRevealAction();
}

// Brings the eye in line with the field's text and m_obscurePassword; it runs on each edit, on
// each toggle and after a language change.
void LoginScreen::updateRevealAction() {
    // A remembered password is never revealed: the eye stays off while the field holds it unchanged.
    const bool remembered = !m_rememberedPassword.isEmpty() && m_password->text() == m_rememberedPassword;
    // Covers a user who had the text visible and then typed the remembered password back in. The
    // echo mode is set directly, as setObscured would call this function again.
    if (remembered && !m_obscurePassword) {
        m_obscurePassword = true;
        m_password->setEchoMode(QLineEdit::Password);
    }
    m_reveal->setEnabled(!remembered);
    // The eye is an icon only: its name says what a press does, for screen readers and as its tooltip.
    m_reveal->setText(m_obscurePassword ? tr2("Show password", "إظهار كلمة المرور")
                                        : tr2("Hide password", "إخفاء كلمة المرور"));
    m_reveal->setToolTip(m_reveal->text());
    m_reveal->setIcon(authIcon(m_obscurePassword ? AuthIcon::eyeOff : AuthIcon::eye,
                               remembered ? appTheme().colors.outlineVariant : appTheme().colors.onSurfaceVariant, 20));
}

// The only place that changes m_isLoading, so the flag, both buttons and the spinner agree. Each
// call with true needs a later one with false, or the form stays locked.
void LoginScreen::setLoading(bool loading) {
    m_isLoading = loading;
    m_signIn->setEnabled(!loading);
    m_biometric->setEnabled(!loading);
    m_signInSpinner->setVisible(loading);
    m_signIn->setText(loading ? QString() : AppLocalizations::of().signIn().toUpper());
}

// Checks both fields before returning, so two empty fields show two messages at once, and a field
// that passes loses its old one. The identifier is trimmed but the password is not: three spaces
// fail as a name and pass as a password.
bool LoginScreen::validate() {
    const AppLocalizations& texts = AppLocalizations::of();
    const bool identifierOk = !m_identifier->text().trimmed().isEmpty();
    const bool passwordOk = !m_password->text().isEmpty();
    m_identifierField->setError(identifierOk ? QString() : texts.identifierRequired());
    m_passwordField->setError(passwordOk ? QString() : texts.passwordRequired());
    return identifierOk && passwordOk;
}

void LoginScreen::showFailure(const QString& message) { SnackBar::showError(this, message); }

void LoginScreen::goToRoleHome(const QString& role) { AppRouter::of(this)->go(homeRouteForRole(role.toUpper())); }

// Shows the biometric button if it can be used, then fills the form from the store unless the user
// or an ended session has a better claim to the fields. A failure is only logged, since signing in
// by hand still works.
QCoro::Task<void> LoginScreen::loadSavedCredentials() {
    QPointer<LoginScreen> self(this);
    try {
        const bool available = co_await BiometricAuth::isAvailable();
        const bool enabled = co_await SessionStore::instance().isBiometricEnabled();
        // The page may have been destroyed during either wait; without this check the next line
        // would write to a dead object.
        if (!self) co_return;
        m_biometricAvailable = available && enabled;
        m_biometric->setVisible(m_biometricAvailable);

        const auto saved = co_await SessionStore::instance().readSavedCredentials();
        if (!self) co_return;
        // The keyring may answer after the user has begun to type (a slow or busy machine): what they typed stays,
        // and the remembered sign-in is not put over it.
        const bool typedMeanwhile = m_identifier->isModified() || m_password->isModified();
        // Another account's remembered sign-in does not replace the name of the session that just ended.
        const bool otherAccount =
            saved && !m_endedIdentifier.isEmpty() && saved->at(QStringLiteral("username")) != m_endedIdentifier;
        if (saved && !typedMeanwhile && !otherAccount) {
            // Set before the field is filled, because filling it triggers updateRevealAction,
            // which must already recognise the text as the remembered password and hide it.
            m_rememberedPassword = saved->at(QStringLiteral("password"));
            m_identifier->setText(saved->at(QStringLiteral("username")));
            m_password->setText(m_rememberedPassword);
            setObscured(true);
        }
    } catch (...) {
        logWarning(QStringLiteral("Could not read the remembered sign-in"), std::current_exception());
    }
    // Sent after a failure as well, so a listener learns that the attempt is over and not that
    // something was filled in.
    if (self) emit savedCredentialsLoaded();
}

// The check yields no credentials; once it passes, submitLogin sends what the fields hold, with
// the same validation as the button. A failed or cancelled check changes nothing on the page.
QCoro::Task<void> LoginScreen::loginWithBiometrics() {
    QPointer<LoginScreen> self(this);
    const QString reason = tr2("Login with Biometrics", "الدخول السريع بالبصمة");
    const bool passed = co_await BiometricAuth::authenticate(reason);
    if (passed && self) co_await submitLogin();
}

// Runs one sign-in: validate, ask the server, store the session, remember or forget the
// credentials, then tell the result and navigate. The outcome is gathered in failure, refusedRole
// and landedRole first and shown at the end, so storing goes on even when the page is destroyed
// meanwhile.
QCoro::Task<void> LoginScreen::submitLogin() {
    QPointer<LoginScreen> self(this);
    // Checked here as well as in the click handlers, because the biometric path arrives after a
    // wait in which another sign-in may have started.
    if (m_isLoading) co_return;
    if (!validate()) {
        // Listeners are told about a form that failed validation too, although no request was
        // sent.
        emit submitFinished();
        co_return;
    }
    // Takes the focus off only if it is inside this page; a widget elsewhere keeps it.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    setLoading(true);

    // Everything needed from the form is copied before the first wait. Later edits can't change
    // what is sent or remembered, and the copies outlive the page.
    const QString identifier = m_identifier->text().trimmed();
    const QString password = m_password->text();
    const bool rememberMe = m_rememberMe->isChecked();
    const bool arabic = isArabic();
    auto auth = authEntry();
    std::exception_ptr failure;
    std::optional<QString> refusedRole;
    std::optional<QString> landedRole;
    try {
        ordered_json credentials = ordered_json::object();
        credentials["username"] = identifier.toStdString();
        credentials["password"] = password.toStdString();
        const auto repository = authRepository();
        const auto envelope = co_await repository->login(std::move(credentials));
        const TokenReply reply = readTokenReply(envelope.data);
        // The role comes before the token check, so a refused account is told the reason even if
        // its reply lacks a token, and nothing of it is stored.
        if (!UserRole::isSignInRole(reply.role)) {
            refusedRole = reply.role;
        } else {
            // Throws before the first save, so a reply without a usable token leaves the store as
            // it was.
            if (!reply.access || reply.access->isEmpty())
                throw SignInReplyError("The sign-in reply carries no access token.");
            // A logout still clearing the previous account must not delete what is stored now.
            co_await auth->waitForSignOut();
            SessionStore& store = SessionStore::instance();
            const std::optional<QString> access = reply.access;
            const std::optional<QString> refresh = reply.refresh;
            // Tokens, organization and clinic are stored before completeLogin runs; if one of
            // these saves throws, the login is not completed and landedRole stays empty.
            co_await store.saveTokens(access, refresh);
            // An absent or empty id skips the save altogether, rather than storing an empty
            // organization; the clinic below is handled the same way.
            if (reply.orgId && !reply.orgId->isEmpty()) {
                const std::optional<QString> orgName = reply.orgName;
                co_await store.saveOrganization(reply.orgId, orgName);
            }
            if (reply.clinicId && !reply.clinicId->isEmpty()) {
                const std::optional<QString> clinicName = reply.clinicName;
                co_await store.saveClinic(reply.clinicId, clinicName);
            }
            const std::optional<ordered_json> profile = reply.profile;
            co_await auth->completeLogin(*access, reply.role, profile, refresh);
            // Set only once completeLogin has returned, so a value here means that the session is
            // in place.
            landedRole = reply.role;
            // The ticket defaults to the session current at this call, so the name must be noted
            // after completeLogin and not before.
            sessionEnd::noteSignedIn(identifier);
        }
    } catch (...) {
        // The exception is kept for later because C++ doesn't allow co_await inside a handler, and
        // reporting it has to wait.
        failure = std::current_exception();
    }
    // Credentials are remembered only once the sign-in has fully succeeded, and only for this session: a
    // sign-out meanwhile ends it. The session is stored, so a keyring that fails here is told and the user goes in.
    std::exception_ptr unremembered;
    if (landedRole) {
        // Marks the session just started; holds() turns false once that session has ended, which
        // the steps below use to notice a sign-out during the keyring's work.
        const SessionTicket since = SessionTicket::now();
        try {
            SessionStore& store = SessionStore::instance();
            if (rememberMe) {
                co_await store.saveCredentials(identifier, password, since);
                // This call takes no ticket, so the session is checked right before it; a sign-out
                // during the save would otherwise be followed by biometrics being switched on.
                if (since.holds()) co_await store.enableBiometric();
            } else {
                // Signing in with the box cleared also removes credentials remembered earlier, not
                // just skips saving these.
                co_await store.clearSavedCredentials(since);
            }
        } catch (...) {
            unremembered = std::current_exception();
        }
        // The session ended while the keyring worked: without a role the page neither navigates
        // nor shows the message about remembering, and simply becomes usable again.
        if (!since.holds()) landedRole.reset();
    }
    if (unremembered) {
        // Reported even if the page is gone; only the message needs it, so self is tested after
        // this wait.
        co_await reportError(unremembered);
        if (self && landedRole)
            showFailure(tr2("Signed in, but the sign-in could not be remembered: ",
                            "تم تسجيل الدخول، لكن تعذّر حفظ بيانات الدخول: ") +
                        isolate(mapApiFailure(unremembered).message()));
    }

    if (failure) {
        co_await reportError(failure);
        if (self) showFailure(failureText(mapApiFailure(failure).message(), arabic));
    } else if (refusedRole && self) {
        showFailure(refusalText(*refusedRole, arabic));
    }
    // From here on the page's own members are used, and the waits above may have outlived it.
    if (!self) co_return;
    // Unlocks the form on each outcome; after a failure or a refusal the user can correct the
    // fields and try again.
    setLoading(false);
    if (landedRole) goToRoleHome(*landedRole);
    emit submitFinished();
}

// Carries the typed name into the recovery sheet, so the user needn't enter it twice; an empty
// field simply opens an empty form.
void LoginScreen::openAccountRecovery() {
    auto* sheet = BottomSheet::open(this, new AccountRecoverySheet(m_identifier->text().trimmed()));
    // The page lies blurred under the sheet.
    auto* blur = new QGraphicsBlurEffect(this);
    blur->setBlurRadius(12);
    // The scroll area takes ownership of the blur. Only the scroll area is blurred; the caption
    // strip and the brand panel stay sharp.
    m_scroll->setGraphicsEffect(blur);
    QPointer<QScrollArea> scroll(m_scroll);
    connect(sheet, &BottomSheet::finished, this, [scroll] {
        // Clearing the effect also deletes the blur; the guarded pointer covers a scroll area
        // destroyed before the sheet has finished.
        if (scroll) scroll->setGraphicsEffect(nullptr);
    });
}
