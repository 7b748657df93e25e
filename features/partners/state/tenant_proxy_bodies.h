#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

// What the three sheets of the tenant proxy offer, and the bodies their submits send.

// value, label
using TenantChoice = std::pair<const char*, const char*>;
const std::vector<TenantChoice>& wardKinds();
const std::vector<TenantChoice>& staffRoleKinds();
const std::vector<TenantChoice>& doctorSpecializations();

struct WardInput {
    QString name;
    QString wardType = QStringLiteral("general_medical");
    QString capacity = QStringLiteral("10");
    QString beds = QStringLiteral("5");
    QString prefix = QStringLiteral("BED");
    std::optional<qint64> departmentId;
};

struct DepartmentInput {
    QString name;
    QString code;
    bool clinical = true;
};

struct StaffHireInput {
    QString role = QStringLiteral("receptionist");
    QString firstName;
    QString lastName;
    QString phone;
    QString password;
    std::optional<qint64> departmentId;
    QString specialization = QStringLiteral("general_surgery");
};

// The checks look at the text as typed: a name of spaces passes and goes out trimmed to nothing.
bool canSubmit(const WardInput& input);
bool canSubmit(const DepartmentInput& input);
bool canSubmit(const StaffHireInput& input);

nlohmann::ordered_json wardBody(const WardInput& input);
nlohmann::ordered_json departmentBody(const DepartmentInput& input);
nlohmann::ordered_json staffHireBody(const StaffHireInput& input);
