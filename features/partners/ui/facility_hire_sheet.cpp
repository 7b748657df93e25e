/*
 * Builds the form for hiring a staff member and reads it back as a StaffHireInput. Each choice
 * shows a label and keeps the matching value as item data, which is what input() reads. A change
 * of role goes to revealSpecialization, which slides the specialisation box open or shut by
 * animating its maximum height. m_specializationWanted holds the state aimed at, so it already has
 * its new value while the slide still runs.
 */
#include "features/partners/ui/facility_hire_sheet.h"

#include "core/l10n/bilingual.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/ui/page.h"
#include "shell/ui/literal_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

FacilityHireSheet::FacilityHireSheet(const QList<FacilityDepartment>& departments, QWidget* parent)
    : TenantSheetFrame(turnkey_look::kHospitalBlue, QStringLiteral("person_add"), 56, parent) {
    setObjectName(QStringLiteral("FacilityHireSheet"));
    m_role = addChoice(QStringLiteral("StaffRole"), QStringLiteral("Assign Structural Role"));
    for (const auto& [value, label] : staffRoleKinds()) m_role->addItem(QString::fromUtf8(label), QString::fromUtf8(value));
    // Chosen before the role's signal is connected below, so it starts no slide; the closed box
    // and the false flag already fit this role.
    m_role->setCurrentIndex(m_role->findData(QStringLiteral("receptionist")));
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    names->addLayout(left, 1);
    names->addLayout(right, 1);
    fields()->addLayout(names);
    m_first = addLine(QStringLiteral("StaffFirstName"), QStringLiteral("First Name *"), left);
    m_last = addLine(QStringLiteral("StaffLastName"), QStringLiteral("Last Name"), right);
    m_phone = addLine(QStringLiteral("StaffPhone"), QStringLiteral("Phone (Login ID) *"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The country prefix is fixed: it stands before the input and is not part of the text.
    auto* prefix = new QLabel(QStringLiteral("+967 "), m_phone);
    prefix->setObjectName(QStringLiteral("StaffPhonePrefix"));
    prefix->setStyleSheet(QStringLiteral("color: #64748B; background: transparent;"));
    // Lets a click on the prefix reach the input beneath it.
    prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    prefix->move(10, 12);
    // Keeps the typed digits clear of the prefix, which lies over the input's left edge.
    m_phone->setTextMargins(44, 0, 0, 0);
    m_phone->setLayoutDirection(Qt::LeftToRight);
    m_password = addLine(QStringLiteral("StaffPassword"), QStringLiteral("Initial Password (Leave blank for auto)"));
    m_password->setEchoMode(QLineEdit::Password);
    // Without departments m_department stays null, so a user of departmentChoice() has to check it
    // as input() does.
    if (!departments.isEmpty()) {
        m_department = addChoice(QStringLiteral("StaffDepartment"), QStringLiteral("Assign Department"));
        for (const FacilityDepartment& d : departments) {
            m_department->addItem(d.name + QStringLiteral(" (") + d.code + QLatin1Char(')'), d.id);
        }
    }
    m_specializationBox = new QWidget;
    auto* boxLayout = new QVBoxLayout(m_specializationBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_specialization = addChoice(QStringLiteral("StaffSpecialization"), QStringLiteral("Medical Specialization *"), boxLayout);
    for (const auto& [value, label] : doctorSpecializations()) {
        m_specialization->addItem(QString::fromUtf8(label), QString::fromUtf8(value));
    }
    fields()->addWidget(m_specializationBox);
    m_specializationBox->setMaximumHeight(0);
    m_specializationBox->hide();
    fields()->addStretch(1);

    m_reveal = new QVariantAnimation(this);
    m_reveal->setDuration(kRevealMs);
    connect(m_reveal, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_specializationBox->setMaximumHeight(v.toInt()); });
    // Hidden only once the box has closed, so the slide can be seen; after an opening run the flag
    // is true and the box stays.
    connect(m_reveal, &QVariantAnimation::finished, this, [this] {
        if (!m_specializationWanted) m_specializationBox->hide();
    });
    connect(m_role, &QComboBox::currentIndexChanged, this,
            [this] { revealSpecialization(m_role->currentData().toString() == QStringLiteral("doctor")); });

    bindRetranslate(this, [this] {
        titleLabel()->setText(tr2("Hire Medical Staff (Proxy)", "توظيف وتعيين كادر طبي جديد"));
        // A Qt button takes a single ampersand as the mark of a shortcut key, hence the
        // literalMnemonic call around a label that contains one.
        submitButton()->setText(literalMnemonic(tr2("HIRE & GENERATE PASSCODE", "توظيف وتأكيد الحساب")));
    });
}

void FacilityHireSheet::revealSpecialization(bool show) {
    // A change between two roles other than doctor ends here and leaves the animation alone.
    if (show == m_specializationWanted) return;
    m_specializationWanted = show;
    if (show) {
        // Each showing starts again from the default specialisation.
        m_specialization->setCurrentIndex(0);
        m_specializationBox->show();
    }
    // The hint comes from the box's layout, so the height cap on the box itself does not shorten
    // it.
    const int full = m_specializationBox->sizeHint().height();
    m_reveal->stop();
    // The slide starts from the present cap, so a change of mind midway does not jump: with a full
    // height of 80 and the cap at 30, closing runs from 30 to 0. A cap above the full height
    // counts as the full height.
    m_reveal->setStartValue(m_specializationBox->maximumHeight() > full ? full : m_specializationBox->maximumHeight());
    m_reveal->setEndValue(show ? full : 0);
    m_reveal->start();
}

// Multiplies before dividing to stay in whole pixels: a window 800 high gives 680, less 22 for the
// handle, so 658. A window under 26 pixels would give a negative height, which becomes 0. While
// the sheet is itself the top window there is nothing to measure against, and the frame's own hint
// is used.
QSize FacilityHireSheet::sizeHint() const {
    // The sheet puts its drag handle above the content; the two together make the 85 %.
    constexpr int kSheetHandle = 22;
    const QSize fields = TenantSheetFrame::sizeHint();
    const QWidget* top = window();
    if (!top || top == this) return fields;
    return {fields.width(), std::max(0, top->height() * 85 / 100 - kSheetHandle)};
}

// Texts are passed on as typed, and the phone comes without its country prefix.
StaffHireInput FacilityHireSheet::input() const {
    StaffHireInput in;
    in.role = m_role->currentData().toString();
    in.firstName = m_first->text();
    in.lastName = m_last->text();
    in.phone = m_phone->text();
    in.password = m_password->text();
    if (m_department && m_department->currentIndex() >= 0) in.departmentId = m_department->currentData().toLongLong();
    // Read whatever the role is, also while the box is hidden.
    in.specialization = m_specialization->currentData().toString();
    return in;
}
