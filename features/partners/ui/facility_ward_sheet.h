#pragma once

#include "features/partners/data/facility_department.h"
#include "features/partners/state/tenant_proxy_bodies.h"
#include "features/partners/ui/tenant_sheet_frame.h"

#include <QList>

class QComboBox;
class QLineEdit;

// Generates a ward and its beds in a hospital tenant. The department choice is there only when the tenant
// has departments; its first one is preselected.
class FacilityWardSheet : public TenantSheetFrame {
    Q_OBJECT
public:
    explicit FacilityWardSheet(const QList<FacilityDepartment>& departments, QWidget* parent = nullptr);

    WardInput input() const;
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* departmentChoice() const { return m_department; }

private:
    QList<FacilityDepartment> m_departments;
    QLineEdit* m_name;
    QComboBox* m_kind;
    QLineEdit* m_capacity;
    QLineEdit* m_beds;
    QLineEdit* m_prefix;
    QComboBox* m_department = nullptr;
};
