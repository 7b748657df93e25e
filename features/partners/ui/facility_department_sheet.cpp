/*
 * Lays out the form for a new department inside the tenant sheet frame: a name, a code and a
 * switch for clinical units. The frame owns the title, the field column and the submit button,
 * which are reached here through its accessors, and input() hands the entered values over.
 */
#include "features/partners/ui/facility_department_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/page.h"
#include "shell/ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FacilityDepartmentSheet::FacilityDepartmentSheet(QWidget* parent)
    : TenantSheetFrame(AppColors::successGreen, QStringLiteral("domain"), 54, parent) {
    setObjectName(QStringLiteral("FacilityDepartmentSheet"));
    m_name = addLine(QStringLiteral("DepartmentName"), QStringLiteral("Department Name (e.g. Cardiology)"));
    m_code = addLine(QStringLiteral("DepartmentCode"), QStringLiteral("Dept Code (e.g. CARD)"));
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* label = new QLabel(QStringLiteral("Clinical Care Unit"));
    label->setFont(appFont(15, 700));
    auto* hint = new QLabel(QStringLiteral("Check this if doctors treat patients in this unit."));
    hint->setWordWrap(true);
    hint->setFont(appFont(12));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    texts->addWidget(label);
    texts->addWidget(hint);
    row->addLayout(texts, 1);
    m_clinical = new ToggleSwitch;
    m_clinical->setObjectName(QStringLiteral("DepartmentClinical"));
    // On from the start, so a switch left alone yields a clinical department.
    m_clinical->setChecked(true);
    row->addWidget(m_clinical, 0, Qt::AlignVCenter);
    fields()->addLayout(row);
    // Takes up the spare height, which keeps the fields together at the top.
    fields()->addStretch(1);
    // Only the title and the button have two languages; the field texts above are set once and
    // stay as they are.
    bindRetranslate(this, [this] {
        titleLabel()->setText(tr2("Create Department Node", "تأسيس قسم طبي جديد"));
        submitButton()->setText(tr2("SAVE CLINICAL DEPARTMENT", "حفظ وإنشاء القسم"));
    });
}

// Reads the widgets at the moment of the call. Text comes back as typed: spaces are not trimmed,
// and a blank field gives an empty string.
DepartmentInput FacilityDepartmentSheet::input() const {
    return DepartmentInput{.name = m_name->text(), .code = m_code->text(), .clinical = m_clinical->isChecked()};
}
