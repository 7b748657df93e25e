/*
 * Holds the fixed choices of the registration form as bilingual tables, plus a rule that tells
 * which roles need an organisation. Both tables are function-local statics, built on the first
 * call and handed out by const reference, so later calls share the same rows without copying. The
 * role strings tie the group table to the organisation rule: the two lists are kept by hand, and a
 * role added to one does not appear in the other.
 */
#include "shell/auth/ui/registration_catalog.h"

#include <QStringList>

// The returned reference stays valid until static objects are destroyed at program exit, and so do
// pointers to its rows, because the vector is const and never reallocates.
const std::vector<RegistrationRoleGroup>& registrationRoleGroups() {
    // Rows are filled by position: role, icon, English, Arabic. Swapping the two texts still
    // compiles and would show the wrong language. The headings carry their own numbers in both
    // languages, so reordering groups means editing those texts too.
    static const std::vector<RegistrationRoleGroup> groups = {
        {QStringLiteral("🔹 1. Field Sales & Marketing"),
         QStringLiteral("🔹 1. فريق العمل الميداني (Field Force)"),
         {
             {QStringLiteral("MED_REP"), AuthIcon::badge, QStringLiteral("Medical Rep"),
              QStringLiteral("مندوب دعاية طبية (MedRep)")},
             {QStringLiteral("SALES_REP"), AuthIcon::walk, QStringLiteral("Sales Rep"),
              QStringLiteral("مندوب مبيعات وتوزيع")},
             {QStringLiteral("DISTRIBUTOR"), AuthIcon::storefront, QStringLiteral("Distributor"),
              QStringLiteral("وكيل توزيع معتمد")},
             {QStringLiteral("SUPERVISOR_DISTRIBUTOR"), AuthIcon::adminPanel, QStringLiteral("Supervisor"),
              QStringLiteral("مشرف إقليمي")},
         }},
        {QStringLiteral("🏢 2. B2B Supply & Wholesale"),
         QStringLiteral("🏢 2. الموردون والتوزيع (Suppliers & Wholesalers)"),
         {
             {QStringLiteral("SUPPLIER"), AuthIcon::truck, QStringLiteral("Pharma Supplier"),
              QStringLiteral("مورد أدوية ومستلزمات")},
             {QStringLiteral("WHOLESALER"), AuthIcon::inventory, QStringLiteral("Wholesale Warehouse"),
              QStringLiteral("مستودع أدوية جملة")},
         }},
        {QStringLiteral("🏥 3. Healthcare Facilities & Partners"),
         QStringLiteral("🏥 3. المنشآت والشركاء الطبيين (Medical Partners)"),
         {
             {QStringLiteral("PHARMACY"), AuthIcon::pharmacy, QStringLiteral("Pharmacy"), QStringLiteral("صيدلية")},
             {QStringLiteral("LABORATORY"), AuthIcon::flask, QStringLiteral("Laboratory"), QStringLiteral("مختبر طبي")},
             {QStringLiteral("RADIOLOGY"), AuthIcon::sensors, QStringLiteral("Radiology Center"),
              QStringLiteral("مركز أشعة")},
             {QStringLiteral("HOSPITAL_ADMIN"), AuthIcon::hospital, QStringLiteral("Hospital"),
              QStringLiteral("مستشفى")},
             {QStringLiteral("SURGEON"), AuthIcon::medicalBag, QStringLiteral("Doctor / Clinic"),
              QStringLiteral("عيادة طبيب")},
             {QStringLiteral("AGGREGATOR"), AuthIcon::phone, QStringLiteral("Booking App"), QStringLiteral("منصة حجز")},
         }},
    };
    return groups;
}

// Looks the role up in a list of its own, because the groups do not decide the answer: in the
// first group DISTRIBUTOR and SUPERVISOR_DISTRIBUTOR need an organisation, while MED_REP and
// SALES_REP do not.
bool requiresOrganization(const QString& role) {
    static const QStringList roles = {
        QStringLiteral("SUPPLIER"),   QStringLiteral("WHOLESALER"), QStringLiteral("DISTRIBUTOR"),
        QStringLiteral("SUPERVISOR_DISTRIBUTOR"), QStringLiteral("PHARMACY"), QStringLiteral("LABORATORY"),
        QStringLiteral("RADIOLOGY"),  QStringLiteral("HOSPITAL_ADMIN"), QStringLiteral("SURGEON"),
        QStringLiteral("AGGREGATOR")};
    // The match is exact and case-sensitive: "PHARMACY" gives true, "pharmacy" gives false. An
    // unknown role also gives false, so a new role counts as needing no organisation until it is
    // listed above.
    return roles.contains(role);
}

const std::vector<RegistrationSpecialty>& registrationSpecialties() {
    // The key identifies a row independently of language, and the two texts are its labels.
    // RegisterScreen starts with the key "general_surgery", which is the sixth row (index 5), so a
    // preselection has to search by key rather than take the first row. Renaming that key here
    // means changing the default there as well.
    static const std::vector<RegistrationSpecialty> specialties = {
        {QStringLiteral("family_medicine"), QStringLiteral("Family Medicine / GP"), QStringLiteral("طب الأسرة والممارس العام")},
        {QStringLiteral("internal_medicine"), QStringLiteral("Internal Medicine"), QStringLiteral("طب الباطنة العامة")},
        {QStringLiteral("pediatrics"), QStringLiteral("Pediatrics"), QStringLiteral("طب الأطفال")},
        {QStringLiteral("cardiology"), QStringLiteral("Cardiology"), QStringLiteral("أمراض القلب")},
        {QStringLiteral("dermatology"), QStringLiteral("Dermatology"), QStringLiteral("الأمراض الجلدية")},
        {QStringLiteral("general_surgery"), QStringLiteral("General Surgery"), QStringLiteral("الجراحة العامة")},
        {QStringLiteral("orthopedics"), QStringLiteral("Orthopedics & Traumatology"), QStringLiteral("جراحة العظام والمفاصل")},
        {QStringLiteral("obgyn"), QStringLiteral("OB/GYN"), QStringLiteral("النساء والتوليد")},
        {QStringLiteral("ophthalmology"), QStringLiteral("Ophthalmology"), QStringLiteral("طب العيون")},
        {QStringLiteral("ent_otolaryngology"), QStringLiteral("ENT"), QStringLiteral("الأنف والأذن والحنجرة")},
        {QStringLiteral("urology"), QStringLiteral("Urology"), QStringLiteral("المسالك البولية")},
        {QStringLiteral("dentistry_orthodontics"), QStringLiteral("Dentistry"), QStringLiteral("طب الأسنان")},
        {QStringLiteral("other"), QStringLiteral("Other Specialty"), QStringLiteral("تخصص آخر")},
    };
    return specialties;
}
