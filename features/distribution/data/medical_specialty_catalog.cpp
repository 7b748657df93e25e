/*
 * Holds the fixed table of specialty keys and labels, and a lookup from key to label. The lookup
 * takes its table as an argument, so it serves any SpecialtyMap and not just this one. The two
 * functions share no state beyond the table a caller passes from one to the other.
 */
#include "features/distribution/data/medical_specialty_catalog.h"

// Hands out the same table by reference on each call, valid until the program's static objects are
// destroyed. When adding an entry, choose its place with care, since position is display order,
// and give it a key not yet in use: the lookup below would never reach a second entry with the
// same key.
const SpecialtyMap& medicalSpecialtyCatalog() {
    // Built on the first call; the language makes other threads wait until it is complete, and
    // being const it needs no lock afterwards. QStringLiteral stores the texts as compile-time
    // data, so filling the table does not allocate each string.
    static const SpecialtyMap catalog = {
        {QStringLiteral("family_medicine"), QStringLiteral("Family Medicine / طب الأسرة")},
        {QStringLiteral("internal_medicine"), QStringLiteral("Internal Medicine / طب باطني")},
        {QStringLiteral("pediatrics"), QStringLiteral("Pediatrics & Neonatology / طب الأطفال")},
        {QStringLiteral("geriatrics"), QStringLiteral("Geriatric Medicine / طب الشيخوخة")},
        {QStringLiteral("allergy_immunology"), QStringLiteral("Allergy & Immunology / الحساسية والمناعة")},
        {QStringLiteral("cardiology"), QStringLiteral("Cardiology / أمراض القلب")},
        {QStringLiteral("dermatology"), QStringLiteral("Dermatology / الأمراض الجلدية")},
        {QStringLiteral("endocrinology"), QStringLiteral("Endocrinology / الغدد الصماء")},
        {QStringLiteral("gastroenterology"), QStringLiteral("Gastroenterology / الجهاز الهضمي")},
        {QStringLiteral("hematology"), QStringLiteral("Hematology / أمراض الدم")},
        {QStringLiteral("infectious_disease"), QStringLiteral("Infectious Diseases / الأمراض المعدية")},
        {QStringLiteral("nephrology"), QStringLiteral("Nephrology / أمراض الكلى")},
        {QStringLiteral("neurology"), QStringLiteral("Neurology / المخ والأعصاب")},
        {QStringLiteral("oncology"), QStringLiteral("Oncology / الأورام")},
        {QStringLiteral("pulmonology"), QStringLiteral("Pulmonology / الأمراض الصدرية")},
        {QStringLiteral("rheumatology"), QStringLiteral("Rheumatology / الروماتيزم")},
        {QStringLiteral("psychiatry"), QStringLiteral("Psychiatry / الطب النفسي")},
        {QStringLiteral("general_surgery"), QStringLiteral("General Surgery / جراحة عامة")},
        {QStringLiteral("orthopedics"), QStringLiteral("Orthopedics & Traumatology / العظام والإصابات")},
        {QStringLiteral("neurosurgery"), QStringLiteral("Neurosurgery / جراحة المخ والأعصاب")},
        {QStringLiteral("plastic_surgery"), QStringLiteral("Plastic Surgery / جراحة التجميل")},
        {QStringLiteral("cardiothoracic_surgery"), QStringLiteral("Cardiothoracic Surgery / جراحة القلب والصدر")},
        {QStringLiteral("vascular_surgery"), QStringLiteral("Vascular Surgery / جراحة الأوعية الدموية")},
        {QStringLiteral("pediatric_surgery"), QStringLiteral("Pediatric Surgery / جراحة الأطفال")},
        {QStringLiteral("bariatric_surgery"), QStringLiteral("Bariatric Surgery / جراحة السمنة")},
        {QStringLiteral("obgyn"), QStringLiteral("OB/GYN / النساء والتوليد")},
        {QStringLiteral("ophthalmology"), QStringLiteral("Ophthalmology / طب العيون")},
        {QStringLiteral("ent_otolaryngology"), QStringLiteral("ENT / الأنف والأذن والحنجرة")},
        {QStringLiteral("urology"), QStringLiteral("Urology / المسالك البولية")},
        {QStringLiteral("dentistry_orthodontics"), QStringLiteral("Dentistry / طب الأسنان")},
        {QStringLiteral("anesthesiology"), QStringLiteral("Anesthesiology / التخدير")},
        {QStringLiteral("emergency_medicine"), QStringLiteral("Emergency Medicine / طب الطوارئ")},
        {QStringLiteral("radiology"), QStringLiteral("Radiology / الأشعة")},
        {QStringLiteral("sports_medicine"), QStringLiteral("Sports Medicine / الطب الرياضي")},
        {QStringLiteral("physiotherapy_rehab"), QStringLiteral("Physiotherapy / العلاج الطبيعي")},
        {QStringLiteral("nutrition_dietetics"), QStringLiteral("Clinical Nutrition / التغذية العلاجية")},
        {QStringLiteral("other"), QStringLiteral("Other / أخرى")},
    };
    return catalog;
}

// Compares the whole key, case included: "cardiology" gives "Cardiology / أمراض القلب", while
// "Cardiology" gives an empty text. The scan runs from the front, so its cost grows with the
// table, and an unknown key costs a full pass.
QString specialtyLabelFor(const SpecialtyMap& table, const QString& key) {
    for (const SpecialtyEntry& entry : table) {
        if (entry.key == key) return entry.label;
    }
    // A null QString, for which isEmpty() is also true. A caller that wants to show something for
    // an unknown key has to test for this and supply its own text.
    return {};
}
