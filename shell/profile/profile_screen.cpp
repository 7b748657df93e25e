/*
 * Shows and edits the signed-in user's profile in one scrolling form, with a tab strip that jumps
 * between its three sections. The role read at construction decides which widgets exist, and later
 * code finds the text fields by object name and copes with those the role lacks. Picked images are
 * kept as local paths until a save sends them with the field values through the ProfileController.
 * Controller signals drive the save button and the error messages; signals of the AuthController
 * refresh the header and the pictures.
 */
#include "shell/profile/profile_screen.h"

#include "shell/ui/style_color.h"
#include "core/l10n/bilingual.h"
#include "core/platform/file_open_dialog.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/media_url.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_routes.h"
#include "shell/ui/form_field.h"
#include "shell/ui/network_image.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// The object name is more than a label: prefill, formValues and save look the field up by it, so a
// renamed field would silently read as empty.
QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(appFont(14));
    // No minimum height of its own: the form is taller than the window, and its scroll area lays it out at its
    // minimum, which would squeeze the fields below the text's height.
    return edit;
}

QPlainTextEdit* textArea(const char* name, int lines, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(appFont(14));
    // Tab moves on to the next field instead of typing a tab character, as in the single-line
    // fields.
    edit->setTabChangesFocus(true);
    // Room for the given number of lines plus 18 px for frame and margins: with a line spacing of
    // 20, three lines make 78 px.
    edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * lines + 18);
    return edit;
}

// Draws at twice the size and marks the result with a pixel ratio of 2, so a size of 110 gives 220
// real pixels that still take up 110 and stay sharp on dense screens. A file that cannot be read
// as an image gives a null pixmap.
QPixmap circularPixmap(const QString& file, int size) {
    QImage image(file);
    if (image.isNull()) return {};
    // Expanding makes the shorter side fill the circle, and the centring below crops the longer
    // one. For a size of 110, a 400 x 200 picture becomes 440 x 220 and is drawn at x = (220 -
    // 440) / 2 = -110.
    image = image.scaled(size * 2, size * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(size * 2, size * 2);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, size * 2, size * 2));
    p.setClipPath(clip);
    p.drawImage(QPointF((size * 2 - image.width()) / 2.0, (size * 2 - image.height()) / 2.0), image);
    // The painter must let go of the pixmap before its pixel ratio changes and it is returned.
    p.end();
    out.setDevicePixelRatio(2.0);
    return out;
}

// The 110 px avatar ring.
class AvatarRing : public QWidget {
public:
    // The widget is 8 px larger than the picture, which leaves 4 px around it for the ring.
    explicit AvatarRing(QWidget* parent) : QWidget(parent) { setFixedSize(118, 118); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kBrandBlue, 3));
        p.setBrush(QColor(0xE0, 0xF2, 0xFE));
        // The pen is centred on the outline, so the 3 px stroke reaches from 1 to 117 and stays
        // inside the 118 px widget.
        p.drawEllipse(QRectF(2.5, 2.5, 113, 113));
    }
};

// The round camera button on the avatar.
class CameraButton : public QToolButton {
public:
    explicit CameraButton(QWidget* parent) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(underMouse() ? QColor(0x1A, 0x94, 0xFE) : kBrandBlue);
        // The inset of 1 is half the pen width; without it the white rim would be cut off at the
        // widget's edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        paintShellIcon(p, QRectF(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18), QStringLiteral("camera"), Qt::white);
    }
};

// A circular swatch of the brand palette; the chosen one carries a white check.
class Swatch : public QPushButton {
public:
    Swatch(QString color, QWidget* parent) : QPushButton(parent), m_color(std::move(color)) {
        setObjectName(QStringLiteral("BrandSwatch"));
        // setBrandColor compares this property with the chosen colour as plain text, so the two
        // must be spelled alike, letter case included.
        setProperty("color", m_color);
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setAccessibleName(m_color);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(isChecked() ? QPen(QColor(0x11, 0x18, 0x27), 2) : Qt::NoPen);
        p.setBrush(colorFromHex(m_color));
        p.drawEllipse(QRectF(2, 2, 32, 32));
        if (isChecked()) paintShellIcon(p, QRectF(9, 9, 18, 18), QStringLiteral("check"), Qt::white);
    }

private:
    QString m_color;
};

}  // namespace

// The order matters: the role gives the sections, the sections decide what buildForm creates, and
// prefill and retranslate work on the created widgets. The role is not read again for the form, so
// a later change of the signed-in user refreshes the header and pictures but not the set of
// fields.
ProfileScreen::ProfileScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("ProfileScreen"));
    m_controller = makeProfileController();
    // The callback holds the controller weakly, so the message holder does not keep it alive, and
    // clearing after its end does nothing.
    m_messages.emplace(this, m_controller.get(), HolderUse::thisPage,
                       [c = std::weak_ptr(m_controller)] {
                           if (const auto controller = c.lock()) controller->clearMessages();
                       });
    const AuthState& auth = authEntry()->state();
    // "PATIENT" belongs to no section, so without a signed-in user only the personal and password
    // fields appear.
    m_role = auth.user ? auth.user->role.toUpper() : QStringLiteral("PATIENT");
    m_sections = profileSectionsForRole(m_role);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { ShellDrawer::open(this); });
    layout->addWidget(m_bar);

    auto* tabStrip = new QWidget(this);
    tabStrip->setObjectName(QStringLiteral("ProfileTabs"));
    // Lets the plain widget paint the background that its style sheet sets.
    tabStrip->setAttribute(Qt::WA_StyledBackground, true);
    tabStrip->setStyleSheet(QStringLiteral(
        "#ProfileTabs { background: #0088FE; }"
        "QTabBar::tab { color: rgba(255,255,255,0.75); background: transparent; padding: 10px 18px; border: none;"
        " border-bottom: 3px solid transparent; }"
        "QTabBar::tab:selected { color: white; border-bottom: 3px solid white; }"));
    auto* tabLayout = new QHBoxLayout(tabStrip);
    tabLayout->setContentsMargins(8, 0, 8, 0);
    m_tabs = new QTabBar(tabStrip);
    m_tabs->setObjectName(QStringLiteral("ProfileTabBar"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFont(appFont(13, 700));
    // The tabs must exist before retranslate, which only sets the text of existing ones.
    for (int i = 0; i < 3; ++i) m_tabs->addTab(QString());
    tabLayout->addWidget(m_tabs);
    tabLayout->addStretch(1);
    layout->addWidget(tabStrip);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("ProfileForm"));
    // QScrollArea wants the content's layout in place before setWidget, so the form is built
    // first.
    buildForm(form);
    m_scroll->setWidget(form);
    layout->addWidget(m_scroll, 1);

    // A tab brings its section into view.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // Tabs, headings and sections share one index, and a click beside the tabs reports -1. A
        // heading at y = 500 in the content scrolls to 488, which leaves 12 px above it; the
        // scroll bar itself limits values past its end. tabBarClicked also fires for the tab
        // already selected, so a second click brings the user back to its section.
        if (index >= 0 && index < 3 && m_sectionsWidgets[index])
            m_scroll->verticalScrollBar()->setValue(m_headings[index]->mapTo(m_scroll->widget(), QPoint(0, 0)).y() - 12);
    });
    connect(m_controller.get(), &ProfileController::stateChanged, this, &ProfileScreen::onProfileState);
    connect(authEntry().get(), &AuthController::stateChanged, this, [this] {
        refreshHeader();
        refreshImages();
    });

    prefill();
    retranslate();
    refreshImages();
}

ProfileScreen::~ProfileScreen() = default;

// Stacks the avatar, the name, the role, three headed sections and the save button in one column.
// Translated labels are left blank here and collected in m_labels, so a change of language goes
// through retranslate without rebuilding anything.
void ProfileScreen::buildForm(QWidget* form) {
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(12);
    const auto& colors = appTheme().colors;

    // Avatar with its camera button.
    m_avatar = new AvatarRing(form);
    // The children overlap in the order of their creation: person icon, server picture, picked
    // picture, camera button. Their offsets centre them in 118 px, (118 - 56) / 2 = 31 for the
    // icon and (118 - 110) / 2 = 4 for the pictures, while the 34 px button at 84 ends exactly in
    // the lower corner.
    m_avatar->setObjectName(QStringLiteral("ProfileAvatar"));
    m_avatarFallback = new QLabel(m_avatar);
    m_avatarFallback->setPixmap(shellIconPixmap(QStringLiteral("person"), 56, kBrandBlue));
    m_avatarFallback->setGeometry(31, 31, 56, 56);
    m_avatarNetwork = new NetworkImage(QSize(110, 110), m_avatar);
    m_avatarNetwork->setCircle(true);
    m_avatarNetwork->move(4, 4);
    m_avatarNetwork->hide();
    // A download can finish after the user has picked a file, and it must not show itself then. A
    // failed one stays hidden and leaves the person icon in view.
    connect(m_avatarNetwork, &NetworkImage::loaded, this, [this](bool ok) {
        m_avatarNetwork->setVisible(ok && !m_pictureFile);
    });
    m_avatarPicked = new QLabel(m_avatar);
    m_avatarPicked->setGeometry(4, 4, 110, 110);
    m_avatarPicked->hide();
    m_camera = new CameraButton(m_avatar);
    m_camera->setObjectName(QStringLiteral("ProfileCamera"));
    m_camera->setCursor(Qt::PointingHandCursor);
    m_camera->setFixedSize(34, 34);
    m_camera->move(84, 84);
    connect(m_camera, &QToolButton::clicked, this, [this] { pick(&m_pictureFile); });
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);

    m_name = new QLabel(form);
    m_name->setObjectName(QStringLiteral("ProfileName"));
    m_name->setFont(appFont(20, 700));
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name);
    m_roleChip = new QLabel(form);
    m_roleChip->setObjectName(QStringLiteral("ProfileRoleChip"));
    m_roleChip->setFont(appFont(11, 700));
    m_roleChip->setStyleSheet(QStringLiteral("#ProfileRoleChip { color: #0088FE; background: rgba(0,136,254,0.1);"
                                             " border-radius: 8px; padding: 3px 10px; }"));
    column->addWidget(m_roleChip, 0, Qt::AlignHCenter);

    // Adds to the column at the moment of the call, so each heading has to be made just before its
    // section is added.
    auto heading = [&](int index) {
        m_headings[index] = new QLabel(form);
        m_headings[index]->setObjectName(QStringLiteral("ProfileHeading%1").arg(index + 1));
        m_headings[index]->setFont(appFont(16, 700));
        m_headings[index]->setStyleSheet(QStringLiteral("color: #0088FE; padding-top: 12px;"));
        column->addWidget(m_headings[index]);
    };
    // Keeps both texts next to the field; the label itself is set by retranslate.
    auto labelled = [this](QWidget* editor, const char* english, const char* arabic) {
        auto* field = new FormField(editor);
        m_labels.push_back({field, {english, arabic}});
        return field;
    };
    // The row starts without a parent and gets one when it is added to a layout. Equal stretch
    // gives both fields half the width.
    auto pair = [](QWidget* a, QWidget* b) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        h->addWidget(a, 1);
        h->addWidget(b, 1);
        return row;
    };

    heading(0);
    auto* general = new QWidget(form);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(0, 0, 0, 0);
    generalLayout->setSpacing(12);
    generalLayout->addWidget(pair(labelled(lineEdit("FirstName", general), "First Name", "الاسم الأول"),
                                  labelled(lineEdit("LastName", general), "Last Name", "الاسم الأخير")));
    auto* email = lineEdit("Email", general);
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    generalLayout->addWidget(labelled(email, "Email (Optional)", "البريد الإلكتروني (اختياري)"));
    auto* phone = lineEdit("Phone", general);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // A phone number reads from left to right in the Arabic layout too.
    phone->setLayoutDirection(Qt::LeftToRight);
    generalLayout->addWidget(pair(labelled(phone, "Phone Number", "رقم الهاتف الجوال"),
                                  labelled(lineEdit("City", general), "Governorate:", "المحافظة:")));
    m_sectionsWidgets[0] = general;
    column->addWidget(general);

    // The heading and the section are made for each role, even when the section stays empty,
    // because the tabs and retranslate reach all three headings by index.
    heading(1);
    m_environment = buildEnvironment(form);
    m_sectionsWidgets[1] = m_environment;
    column->addWidget(m_environment);

    heading(2);
    auto* credentials = new QWidget(form);
    auto* credentialsLayout = new QVBoxLayout(credentials);
    credentialsLayout->setContentsMargins(0, 0, 0, 0);
    credentialsLayout->setSpacing(12);
    // Gives back a masked field and, where asked, a button to reveal it. The confirmation passes
    // no button because it follows the one of the new password. The casts give both returns the
    // same type, which a lambda without a declared return type needs.
    auto passwordRow = [&](const char* name, QToolButton** eye) {
        auto* edit = lineEdit(name, credentials);
        edit->setEchoMode(QLineEdit::Password);
        if (!eye) return static_cast<QWidget*>(edit);
        *eye = new QToolButton(edit);
        (*eye)->setObjectName(QStringLiteral("%1Eye").arg(QLatin1String(name)));
        (*eye)->setCursor(Qt::PointingHandCursor);
        (*eye)->setAutoRaise(true);
        return static_cast<QWidget*>(edit);
    };
    auto* current = passwordRow("CurrentPassword", &m_eyeCurrent);
    auto* fresh = passwordRow("NewPassword", &m_eyeNew);
    auto* confirm = passwordRow("ConfirmPassword", nullptr);
    // The eye was created as a child of the field; it moves to the row so that it sits beside the
    // text and not on top of it.
    auto withEye = [](QWidget* edit, QToolButton* eye) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        eye->setParent(row);
        h->addWidget(edit, 1);
        h->addWidget(eye);
        return row;
    };
    auto* currentField = new FormField(withEye(current, m_eyeCurrent));
    m_labels.push_back({currentField, {"Current Password", "Current Password"}});
    auto* freshField = new FormField(withEye(fresh, m_eyeNew));
    m_labels.push_back({freshField, {"Password", "كلمة المرور"}});
    credentialsLayout->addWidget(currentField);
    credentialsLayout->addWidget(freshField);
    credentialsLayout->addWidget(labelled(confirm, "Confirm Password", "تأكيد كلمة المرور"));
    // One flag covers the current password and a second one both the new password and its
    // confirmation, so those two are always shown or masked together. The field pointers are
    // captured by value because the click handlers keep copies of this lambda after buildForm has
    // returned.
    auto updateEyes = [this, current, fresh, confirm] {
        static_cast<QLineEdit*>(current)->setEchoMode(m_hidePassword ? QLineEdit::Password : QLineEdit::Normal);
        static_cast<QLineEdit*>(fresh)->setEchoMode(m_hideNewPasswords ? QLineEdit::Password : QLineEdit::Normal);
        static_cast<QLineEdit*>(confirm)->setEchoMode(m_hideNewPasswords ? QLineEdit::Password : QLineEdit::Normal);
        const QColor c = appTheme().colors.onSurfaceVariant;
        m_eyeCurrent->setIcon(shellIcon(m_hidePassword ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), 20, c));
        m_eyeNew->setIcon(shellIcon(m_hideNewPasswords ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), 20, c));
    };
    connect(m_eyeCurrent, &QToolButton::clicked, this, [this, updateEyes] {
        m_hidePassword = !m_hidePassword;
        updateEyes();
    });
    connect(m_eyeNew, &QToolButton::clicked, this, [this, updateEyes] {
        m_hideNewPasswords = !m_hideNewPasswords;
        updateEyes();
    });
    // Sets the first icons and brings the echo modes in line with the flags before any click.
    updateEyes();
    m_sectionsWidgets[2] = credentials;
    column->addWidget(credentials);

    column->addSpacing(12);
    m_save = new QPushButton(form);
    m_save->setObjectName(QStringLiteral("ProfileSave"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setMinimumHeight(50);
    m_save->setFont(appFont(14, 700));
    m_save->setIcon(shellIcon(QStringLiteral("save"), 20, Qt::white));
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: #0088FE; color: white; border: none; border-radius: 12px; text-align: center; }"
                                         "QPushButton:disabled { background: rgba(0,136,254,0.55); }"));
    // A layout inside the button keeps the spinner centred; the caption and icon are removed while
    // it shows, so nothing lies under it.
    auto* saveLayout = new QHBoxLayout(m_save);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressRing(22, m_save);
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    saveLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save);
    column->addStretch(1);
    Q_UNUSED(colors);
}

// Creates only what the role's sections call for, and an empty widget when there are none. The
// stamp button, the logo button and the brand heading can therefore be missing, which is why later
// code tests these pointers before use.
QWidget* ProfileScreen::buildEnvironment(QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("ProfileEnvironment"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto labelled = [this](QWidget* editor, const char* english, const char* arabic) {
        auto* field = new FormField(editor);
        m_labels.push_back({field, {english, arabic}});
        return field;
    };
    auto outlinedButton = [section](const char* name) {
        auto* button = new QPushButton(section);
        button->setObjectName(QString::fromLatin1(name));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(44);
        button->setFont(appFont(13, 700));
        button->setStyleSheet(QStringLiteral("QPushButton { color: #0088FE; background: transparent; border: 1.5px solid #0088FE;"
                                             " border-radius: 10px; padding: 0 14px; min-height: 42px; text-align: center; }"
                                             "QPushButton:hover { background: rgba(0,136,254,0.06); }"));
        return button;
    };
    if (m_sections.doctor) {
        auto* fee = lineEdit("Fee", section);
        fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        layout->addWidget(labelled(fee, "Price (YER)", "سعر البيع الافتراضي"));
        // The leading :: picks the free function that creates an editor; inside the class the
        // plain name means the member that looks one up.
        layout->addWidget(labelled(::textArea("Bio", 3, section), "About Doctor", "عن الطبيب"));
        m_stamp = outlinedButton("StampButton");
        m_stamp->setIcon(shellIcon(QStringLiteral("draw"), 18, kBrandBlue));
        connect(m_stamp, &QPushButton::clicked, this, [this] { pick(&m_stampFile); });
        layout->addWidget(m_stamp);
    }
    if (m_sections.facility) {
        layout->addWidget(labelled(lineEdit("OrganisationName", section), "Clinic / Organization Name", "اسم المنشأة الطبية"));
        // A partner role gets the organisation name and logo but neither address nor brand colour,
        // matching what gatherProfileUpdate sends for it.
        if (m_sections.clinic()) layout->addWidget(labelled(::textArea("Address", 2, section), "Address:", "العنوان السكني:"));
        m_logo = outlinedButton("LogoButton");
        m_logo->setIcon(shellIcon(QStringLiteral("upload"), 18, kBrandBlue));
        connect(m_logo, &QPushButton::clicked, this, [this] { pick(&m_logoFile); });
        layout->addWidget(m_logo);
        if (m_sections.clinic()) {
            m_brandHeading = new QLabel(QStringLiteral("Primary Brand Color:"), section);
            m_brandHeading->setFont(appFont(13, 700));
            layout->addWidget(m_brandHeading);
            auto* swatchRow = new QWidget(section);
            auto* swatchLayout = new QHBoxLayout(swatchRow);
            swatchLayout->setContentsMargins(0, 0, 0, 0);
            swatchLayout->setSpacing(10);
            for (const QString& color : profileBrandPalette()) {
                auto* swatch = new Swatch(color, swatchRow);
                // The colour is captured by value, since the handler outlives the loop's
                // reference.
                connect(swatch, &QPushButton::clicked, this, [this, color] { setBrandColor(color); });
                swatchLayout->addWidget(swatch);
                m_swatches.push_back(swatch);
            }
            swatchLayout->addStretch(1);
            layout->addWidget(swatchRow);
        }
    }
    return section;
}

// Searches all descendants by type and name, and gives null for a field that the role does not
// have.
QLineEdit* ProfileScreen::field(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }
QPlainTextEdit* ProfileScreen::textArea(const QString& objectName) const {
    return findChild<QPlainTextEdit*>(objectName);
}

// Makes the swatches behave as one choice. Clicking the chosen swatch again first unchecks it, as
// for any checkable button, and this loop checks it again. A colour outside the palette checks
// none, yet it is kept and sent with the next save.
void ProfileScreen::setBrandColor(const QString& color) {
    m_brandColor = color;
    for (auto* swatch : m_swatches) swatch->setChecked(swatch->property("color").toString() == m_brandColor);
}

// Fills the fields from the signed-in user at most once, so that a further call cannot overwrite
// what was typed. Without a user it returns before setting the flag, and a later call could still
// fill them.
void ProfileScreen::prefill() {
    const AuthState& auth = authEntry()->state();
    if (m_prefilled || !auth.user) return;
    const AppUser& user = *auth.user;
    auto set = [this](const char* name, const std::optional<QString>& value) {
        if (auto* edit = field(QString::fromLatin1(name))) edit->setText(value.value_or(QString()));
    };
    set("FirstName", user.firstName);
    set("LastName", user.lastName);
    set("Email", user.email);
    set("Phone", user.phoneNumber);
    set("City", user.city);
    // A user without a fee leaves the field blank. Otherwise 75 shows as "75.0", a form that
    // parseFee reads back.
    if (auto* fee = field(QStringLiteral("Fee")); fee && user.doctorFee) fee->setText(feeFieldText(*user.doctorFee));
    if (auto* bio = textArea(QStringLiteral("Bio"))) bio->setPlainText(user.doctorBio.value_or(QString()));
    // One field serves two meanings: the partner's name for a partner role, the clinic's for the
    // others. gatherProfileUpdate makes the same split on the way back, so the two must change
    // together.
    if (m_sections.partner) {
        set("OrganisationName", user.partnerName);
    } else {
        set("OrganisationName", user.clinicName);
        if (auto* address = textArea(QStringLiteral("Address"))) address->setPlainText(user.clinicAddress.value_or(QString()));
        // Falls back to the first colour of the palette. The colour is set for roles without
        // swatches too, but gatherProfileUpdate passes it on only for a clinic.
        setBrandColor(user.clinicPrimaryColor.value_or(QStringLiteral("#0A5C8E")));
    }
    m_prefilled = true;
}

// Sets every text that depends on the language, and takes the current state into account, so it
// can run at any time after buildForm, also with files picked or a save under way.
void ProfileScreen::retranslate() {
    m_bar->setTitle(tr2("Profile", "الملف"));
    m_tabs->setTabText(0, tr2("General Demographics", "البيانات الشخصية والسريرية"));
    m_tabs->setTabText(1, tr2("Environment Mapping", "تخطيط البيئة"));
    m_tabs->setTabText(2, tr2("Authentication Credentials", "بيانات المصادقة والدخول"));
    // The headings copy the tab texts, so the tabs must be translated first.
    for (int i = 0; i < 3; ++i) m_headings[i]->setText(m_tabs->tabText(i));
    // Covers the fields of all sections, since both builders put their labels in the same list.
    for (auto& [field, texts] : m_labels) field->setLabel(tr2(texts.first, texts.second));
    if (m_stamp) m_stamp->setText(m_stampFile ? QStringLiteral("Stamp Selected")
                                              : tr2("Doctor Signature (For Samples)", "توقيع الطبيب (للعينات)"));
    if (m_logo) m_logo->setText(m_logoFile ? QStringLiteral("Logo Selected") : QStringLiteral("Upload Facility Logo"));
    // English in both languages, at the start edge like the headings around it.
    if (m_brandHeading)
        m_brandHeading->setAlignment(Qt::AlignAbsolute | (isArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The text stays empty during a save, or a change of language would write the caption over the
    // spinner. The doubled ampersand shows as a single one; alone it would mark a shortcut key.
    m_save->setText(m_controller->state().isLoading ? QString() : QStringLiteral("SAVE ALL UPDATES && FILES"));
    m_camera->setToolTip(tr2("Change picture", "تغيير الصورة"));
    for (QToolButton* eye : {m_eyeCurrent, m_eyeNew}) {
        eye->setToolTip(tr2("Show or hide", "إظهار أو إخفاء"));
        // The button carries only an icon, so a screen reader needs the tooltip as its name.
        eye->setAccessibleName(eye->toolTip());
    }
    refreshHeader();
}

void ProfileScreen::refreshHeader() {
    const AuthState& auth = authEntry()->state();
    m_name->setText(auth.user ? auth.user->fullName : QStringLiteral("User"));
    // A copy, because replace works in place and the signed-in user's role must keep its
    // underscore: "HOSPITAL_ADMIN" is shown as "HOSPITAL ADMIN". After a sign-out the chip falls
    // back to the role the page was built with.
    QString role = auth.user ? auth.user->role : m_role;
    m_roleChip->setText(ltr(role.replace(QLatin1Char('_'), QLatin1Char(' '))));
}

QString ProfileScreen::displayName() const { return m_name->text(); }
QString ProfileScreen::roleChipText() const { return m_roleChip->text(); }

// A picked file takes precedence over the server's picture, and with neither the person icon
// underneath stays visible. Runs after each pick and each change of the signed-in user, so it also
// renews the captions of the two file buttons.
void ProfileScreen::refreshImages() {
    if (m_pictureFile) {
        m_avatarPicked->setPixmap(circularPixmap(*m_pictureFile, 110));
        m_avatarPicked->show();
        m_avatarNetwork->hide();
    } else {
        m_avatarPicked->hide();
        const AuthState& auth = authEntry()->state();
        const auto url = resolveMediaUrl(auth.user ? auth.user->profilePicture : std::nullopt);
        if (url) {
            m_avatarNetwork->setSource(*url);
            // Visible at once only if an image is already there; otherwise the loaded handler from
            // buildForm shows it when the download succeeds.
            m_avatarNetwork->setVisible(m_avatarNetwork->hasImage());
        } else {
            m_avatarNetwork->hide();
        }
    }
    // Keeps the camera button on top, where the pictures can neither cover it nor take its clicks.
    m_camera->raise();
    if (m_stamp) m_stamp->setText(m_stampFile ? QStringLiteral("Stamp Selected")
                                              : tr2("Doctor Signature (For Samples)", "توقيع الطبيب (للعينات)"));
    if (m_logo) m_logo->setText(m_logoFile ? QStringLiteral("Logo Selected") : QStringLiteral("Upload Facility Logo"));
}

QCoro::Task<std::optional<QString>> ProfileScreen::pickImage() {
    auto dialog = FileOpenDialog::installed();
    // Without an installed dialog the answer is the same as for a cancelled one.
    if (!dialog) co_return std::nullopt;
    co_return co_await dialog->openFile(imageFileRequest());
}

// Serves the avatar, the stamp and the logo alike; the target is the page's own member that keeps
// the path. As that member goes away with the page, it is written only after the guard has shown
// that the page still exists.
QCoro::Task<void> ProfileScreen::pick(std::optional<QString>* target) {
    QPointer<ProfileScreen> self(this);
    std::optional<QString> chosen;
    try {
        chosen = co_await pickImage();
    } catch (...) {
        // A dialog that fails counts as cancelled, so the earlier choice stays.
        chosen.reset();
    }
    // Cancelling keeps the previous choice.
    if (!self || !chosen) co_return;
    *target = *chosen;
    refreshImages();
}

// Copies the widgets into plain values. A field missing for the role reads as an empty text, which
// is harmless because gatherProfileUpdate skips the sections the role does not have.
ProfileFormValues ProfileScreen::formValues() const {
    auto text = [this](const char* name) {
        const auto* edit = field(QString::fromLatin1(name));
        return edit ? edit->text() : QString();
    };
    auto area = [this](const char* name) {
        const auto* edit = textArea(QString::fromLatin1(name));
        return edit ? edit->toPlainText() : QString();
    };
    ProfileFormValues v;
    v.firstName = text("FirstName");
    v.lastName = text("LastName");
    v.email = text("Email");
    v.phoneNumber = text("Phone");
    v.city = text("City");
    v.fee = text("Fee");
    v.bio = area("Bio");
    v.organisationName = text("OrganisationName");
    v.address = area("Address");
    v.currentPassword = text("CurrentPassword");
    v.newPassword = text("NewPassword");
    v.confirmation = text("ConfirmPassword");
    v.brandColor = m_brandColor;
    v.profilePicture = m_pictureFile;
    v.signatureStamp = m_stampFile;
    v.facilityLogo = m_logoFile;
    return v;
}

QCoro::Task<void> ProfileScreen::save() {
    // The page may be closed while the save waits for its answer, so its members are touched
    // afterwards only if this pointer is still set.
    QPointer<ProfileScreen> self(this);
    // The disabled button is the guard; a keyboard press while saving lands here too.
    if (m_controller->state().isLoading) co_return;
    const ProfileFormValues values = formValues();
    // The confirmation counts only when a new password was typed; an empty one is not sent at all.
    // The check runs before the controller is called, so a mismatch starts no request.
    if (!values.newPassword.isEmpty() && values.newPassword != values.confirmation) {
        SnackBar::showError(this, tr2("Error", "خطأ") + QStringLiteral(": Passwords do not match"));
        co_return;
    }
    // The coroutine's own reference keeps the controller alive if the page, and m_controller with
    // it, is destroyed during the save.
    auto controller = m_controller;
    // Told where the user is when the save answers, also after the page was left.
    const Outcome saved = co_await tellingOutcome(this, controller.get(), [&] {
        return controller->saveProfile(gatherProfileUpdate(values, m_sections));
    });
    if (!self || !saved) co_return;
    // Only a successful save clears the passwords; after a failure they stay for another try.
    // These three fields exist for every role, so the lookup needs no null check.
    for (const char* name : {"CurrentPassword", "NewPassword", "ConfirmPassword"}) field(QString::fromLatin1(name))->clear();
}

// Puts the button into one of two looks: while saving it is disabled and shows only the spinner,
// otherwise it has its caption and icon back. Success and failure both publish isLoading as false,
// so either one enables it again.
void ProfileScreen::onProfileState(const ProfileState& previous, const ProfileState& current) {
    m_save->setEnabled(!current.isLoading);
    m_spinner->setVisible(current.isLoading);
    m_save->setText(current.isLoading ? QString() : QStringLiteral("SAVE ALL UPDATES && FILES"));
    m_save->setIcon(current.isLoading ? QIcon() : shellIcon(QStringLiteral("save"), 20, Qt::white));
    // The save tells its own outcome; what else the state carries shows here.
    m_messages->show({}, {previous.error, current.error});
}

// Each visit builds a new screen and with it a new controller, so neither picked files nor an old
// error carry over.
TRELLON_ROUTE("/profile/edit", [](const RouteArgs&) { return new ProfileScreen; });
