/*
 * Holds the deployment form's rules as free functions without state of their own: which fields a
 * kind of facility sends, how the sub-specialties text and its chips stay in step, and what link
 * and message the owner receives. deploymentKindOf picks the kind, and deploymentFields turns the
 * values into the ordered list that the repository posts. Nothing here validates the input; texts
 * are at most trimmed.
 */
#include "features/partners/state/tenant_deploy_form.h"

#include "core/l10n/number_text.h"

#include <map>

namespace {

// A missing id stays unset and ends up as an empty field, while an id of 0 is sent as "0".
std::optional<QString> tenantDeployId(const std::optional<qint64>& id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

}  // namespace

DeploymentKind deploymentKindOf(const QString& type) {
    // The match is exact, so "Hospital" gives a solo clinic.
    return type == QStringLiteral("hospital") ? DeploymentKind::hospital : DeploymentKind::soloClinic;
}

bool isBilledRole(const QString& role) {
    // QString's upper-casing does not depend on the system locale, so "supplier" matches
    // everywhere. Spaces are not trimmed.
    const QString upper = role.toUpper();
    return upper == QStringLiteral("SUPPLIER") || upper == QStringLiteral("MED_REP");
}

DeploymentFields deploymentFields(DeploymentKind kind, const TenantDeployValues& v) {
    const bool hospital = kind == DeploymentKind::hospital;
    DeploymentFields f;
    const auto add = [&f](const char* name, std::optional<QString> value) {
        f.emplace_back(QString::fromLatin1(name), std::move(value));
    };
    add(hospital ? "hospital_name" : "clinic_name", v.brandName.trimmed());
    add("subdomain", v.subdomain.trimmed());
    add("address", v.address.trimmed());
    add("primary_color", v.primaryColor);
    add("phone_number", v.phone.trimmed());
    // The dialling code is a constant in its own field, sent whatever the phone text starts with.
    add("phone_code", QStringLiteral("+967"));
    add("gps_coordinates", v.gpsText);
    add("governorate_id", tenantDeployId(v.governorateId));
    add("region_id", tenantDeployId(v.regionId));
    add("sub_region_id", tenantDeployId(v.subRegionId));
    if (hospital) {
        add("director_name", v.directorName.trimmed());
        add("email", v.email.trimmed());
        // The names are still sent, but any receptionist values left in the form are ignored for a
        // hospital.
        add("rec_first_name", QString());
        add("rec_username", QString());
        add("rec_password", QString());
    } else {
        add("doctor_first_name", v.doctorFirstName.trimmed());
        add("doctor_last_name", v.doctorLastName.trimmed());
        add("full_name_ar", v.fullNameAr.trimmed());
        add("specialization", v.specialtyKey);
        add("sub_specialties_text", v.subSpecialties.trimmed());
        // Years and fee travel as the text typed; no number is parsed, so a wrong entry is not
        // caught here.
        add("experience_years", v.experienceYears.trimmed());
        add("consultation_fee", v.consultationFee.trimmed());
        add("bio", v.bio.trimmed());
        add("rec_first_name", v.receptionistName.trimmed());
        add("rec_username", v.receptionistUsername.trimmed());
        add("rec_password", v.receptionistPassword.trimmed());
    }
    return f;
}

const QStringList& subSpecialtySuggestions(const QString& specialtyKey) {
    // Chips are stored in a comma-separated text, so no suggestion may contain a comma: it would
    // be read back as two entries.
    static const std::map<QString, QStringList> table = {
        {QStringLiteral("general_surgery"), {"Laparoscopy", "Oncosurgery", "Trauma Surgery", "Endocrine"}},
        {QStringLiteral("orthopedics"),
         {"Arthroplasty", "Spine Surgery", "Pediatric Ortho", "Sports Medicine", "Hand & Upper Limb"}},
        {QStringLiteral("internal_medicine"), {"Gastroenterology", "Nephrology", "Rheumatology", "Pulmonology"}},
        {QStringLiteral("pediatrics"), {"Neonatology", "Pediatric Cardiology", "Pediatric ICU"}},
        {QStringLiteral("obgyn"), {"Infertility & IVF", "Fetal Medicine", "Gynecological Oncology"}},
        {QStringLiteral("cardiology"), {"Interventional", "Electrophysiology", "Heart Failure"}},
        {QStringLiteral("dentistry_orthodontics"), {"Orthodontics", "Implantology", "Oral Surgery", "Pediatric Dentistry"}},
    };
    // The function returns a reference, so the empty result must also be a static that outlives
    // the call.
    static const QStringList none;
    const auto it = table.find(specialtyKey);
    return it == table.end() ? none : it->second;
}

// For example, "Spine Surgery, , Sports Medicine " gives two entries. Order and duplicates are
// kept.
QStringList subSpecialtyEntries(const QString& text) {
    QStringList entries;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) entries.append(trimmed);
    }
    return entries;
}

// Rebuilds the whole text, so separators are normalised too: "A,B" with "C" selected becomes "A,
// B, C". Selecting a chip that is already listed adds it a second time, and unselecting compares
// case-sensitively.
QString toggledSubSpecialties(const QString& text, const QString& chip, bool selected) {
    QStringList entries = subSpecialtyEntries(text);
    if (selected) {
        entries.append(chip);
    } else {
        entries.removeOne(chip);
    }
    return entries.join(QStringLiteral(", "));
}

QString gpsTextOf(double latitude, double longitude) {
    return coordinatesText(latitude, longitude);
}

QString tenantSystemLink(const QString& subdomain, const QString& facilityLinkDomain, const QString& serverOrigin) {
    const QString trimmed = subdomain.trimmed();
    // Nothing is put between the two parts, so the domain must bring its own leading dot: " noor "
    // and ".test" give the host "noor.test".
    if (!trimmed.isEmpty()) return QStringLiteral("https://") + trimmed + facilityLinkDomain;
    // The path starts with a slash, so the origin must come without a trailing one.
    return serverOrigin + QStringLiteral("/accounts/login/");
}

QString deploymentShareMessage(const QString& ownerName, const QString& brandName, const QString& link,
                               const QString& username, const QString& password) {
    // The asterisks make the owner's name bold in WhatsApp. The parts are joined rather than
    // filled in with arg(), so a "%1" inside a password stays as it is. The result is plain text
    // with line breaks, so it needs encoding before it goes into a URL.
    return QStringLiteral("مرحباً *") + ownerName +
           QStringLiteral("* 🏥\nتم إنشاء منصتك الطبية وإعداد بيئة العمل السحابية بنجاح على نظام (Vantora).\n\n🏥 المنشأة: ") +
           brandName.trimmed() + QStringLiteral("\n🔗 رابط المنظومة: ") + link + QStringLiteral("\n📱 اسم المستخدم: ") +
           username + QStringLiteral("\n🔑 كلمة المرور: ") + password +
           QStringLiteral("\n\nيمكنكم الآن تسجيل الدخول مباشرة لمباشرة معاينة المرضى وإدارة المنشأة.");
}
