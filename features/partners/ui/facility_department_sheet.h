/*
 * Declares a sheet with two line edits and a switch; input() returns a DepartmentInput by value,
 * while the accessors hand out the sheet's own widgets, so a change through them changes the form.
 */
#pragma once

#include "features/partners/state/tenant_proxy_bodies.h"
#include "features/partners/ui/tenant_sheet_frame.h"

class QLineEdit;
class ToggleSwitch;

// Creates a department in a tenant.
class FacilityDepartmentSheet : public TenantSheetFrame {
    Q_OBJECT
public:
    explicit FacilityDepartmentSheet(QWidget* parent = nullptr);

    DepartmentInput input() const;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* codeEdit() const { return m_code; }
    ToggleSwitch* clinicalSwitch() const { return m_clinical; }

private:
    QLineEdit* m_name;
    QLineEdit* m_code;
    ToggleSwitch* m_clinical;
};
