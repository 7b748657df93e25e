/*
 * Builds the form for a new ward with its beds and reads it back as a WardInput. The constructor
 * sets starting values for capacity, bed count and prefix, so input() returns usable numbers for
 * these even if the user leaves them alone. Capacity and bed count travel as text; nothing here
 * turns them into numbers or compares them.
 */
#include "features/partners/ui/facility_ward_sheet.h"

#include "core/l10n/bilingual.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/ui/page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FacilityWardSheet::FacilityWardSheet(const QList<FacilityDepartment>& departments, QWidget* parent)
    : TenantSheetFrame(turnkey_look::kHospitalBlue, QStringLiteral("bed"), 54, parent), m_departments(departments) {
    setObjectName(QStringLiteral("FacilityWardSheet"));
    m_name = addLine(QStringLiteral("WardName"), QStringLiteral("Ward Name (e.g. ICU Wing A)"));
    m_kind = addChoice(QStringLiteral("WardKind"), QStringLiteral("Ward ClassificationType"));
    // The label is what the user sees; the value kept as item data is what input() sends on as the
    // ward type.
    for (const auto& [value, label] : wardKinds()) m_kind->addItem(QString::fromUtf8(label), QString::fromUtf8(value));
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    pair->addLayout(left, 1);
    pair->addLayout(right, 1);
    fields()->addLayout(pair);
    // Passing a column puts the line there instead of in the sheet's main column, so capacity and
    // bed count share one row in equal halves.
    m_capacity = addLine(QStringLiteral("WardCapacity"), QStringLiteral("Max Capacity"), left);
    m_capacity->setText(QStringLiteral("10"));
    m_capacity->setInputMethodHints(Qt::ImhDigitsOnly);
    m_beds = addLine(QStringLiteral("WardBeds"), QStringLiteral("Beds to Generate"), right);
    m_beds->setText(QStringLiteral("5"));
    m_beds->setInputMethodHints(Qt::ImhDigitsOnly);
    m_prefix = addLine(QStringLiteral("WardPrefix"), QStringLiteral("Bed Prefix (e.g. ICU)"));
    m_prefix->setText(QStringLiteral("BED"));
    // An empty list adds no choice and leaves m_department null; otherwise the combo box selects
    // its first item by itself.
    if (!m_departments.isEmpty()) {
        m_department = addChoice(QStringLiteral("WardDepartment"), QStringLiteral("Parent Department"));
        for (const FacilityDepartment& d : m_departments) m_department->addItem(d.name, d.id);
    }
    fields()->addStretch(1);
    bindRetranslate(this, [this] {
        titleLabel()->setText(tr2("Generate Hospital Ward & Beds", "توليد جناح سريري وغرف مرضى"));
        submitButton()->setText(tr2("GENERATE RUNTIME WARD", "توليد الأجنحة والأسرة فوراً"));
    });
}

WardInput FacilityWardSheet::input() const {
    WardInput in;
    in.name = m_name->text();
    in.wardType = m_kind->currentData().toString();
    in.capacity = m_capacity->text();
    in.beds = m_beds->text();
    in.prefix = m_prefix->text();
    // The index is checked because a combo box with nothing selected has -1 and no data to read.
    // In both skipped cases departmentId keeps the default that WardInput gives it.
    if (m_department && m_department->currentIndex() >= 0) in.departmentId = m_department->currentData().toLongLong();
    return in;
}
