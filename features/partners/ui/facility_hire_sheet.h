#pragma once

#include "features/partners/data/facility_department.h"
#include "features/partners/state/tenant_proxy_bodies.h"
#include "features/partners/ui/tenant_sheet_frame.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QVariantAnimation;

// Hires a member of a tenant's staff. The specialisation shows only while the role is doctor; the department
// choice only when the tenant has departments, its first one preselected.
class FacilityHireSheet : public TenantSheetFrame {
    Q_OBJECT
public:
    static constexpr int kRevealMs = 250;

    explicit FacilityHireSheet(const QList<FacilityDepartment>& departments, QWidget* parent = nullptr);

    StaffHireInput input() const;
    QComboBox* roleChoice() const { return m_role; }
    QLineEdit* firstNameEdit() const { return m_first; }
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* passwordEdit() const { return m_password; }
    QComboBox* departmentChoice() const { return m_department; }
    // Whether the specialisation choice is (or is becoming) shown.
    bool showsSpecialization() const { return m_specializationWanted; }
    // 85 % of the window's height, whatever the fields need: the content scrolls inside it.
    QSize sizeHint() const override;

private:
    void revealSpecialization(bool show);

    QComboBox* m_role;
    QLineEdit* m_first;
    QLineEdit* m_last;
    QLineEdit* m_phone;
    QLineEdit* m_password;
    QComboBox* m_department = nullptr;
    QWidget* m_specializationBox;
    QComboBox* m_specialization;
    QVariantAnimation* m_reveal;
    bool m_specializationWanted = false;
};
