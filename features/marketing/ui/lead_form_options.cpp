/*
 * Supplies the value and label lists behind the lead forms' drop-downs. Each list is a
 * function-local static, built at the first call and returned by reference, so callers share one
 * copy that lives until the program ends. The labels are held in both languages and chosen when
 * label() is called, so a language change needs no new list.
 */
#include "features/marketing/ui/lead_form_options.h"

#include "core/l10n/bilingual.h"

// Asks tr2() afresh at each call, so a caller that keeps the returned text has to ask again after
// a language change.
QString LeadChoice::label() const { return tr2(english, arabic); }

namespace LeadType {

const std::vector<LeadChoice>& formChoices() {
    static const std::vector<LeadChoice> choices = {
        {"CLINIC", "Clinic / Doctor", "عيادة / طبيب"}, {"HOSPITAL", "Hospital", "مستشفى"},
        {"PHARMACY", "Pharmacy", "صيدلية"},           {"LABORATORY", "Laboratory", "مختبر"},
        {"RADIOLOGY", "Radiology", "مركز أشعة"},      {"SUPPLIER", "Supplier", "مورد طبي"},
    };
    return choices;
}

// The three keys also occur in formChoices(), so a lead type picked from either list has the same
// stored value. Only the clinic's labels are shorter here.
const std::vector<LeadChoice>& quickChoices() {
    static const std::vector<LeadChoice> choices = {
        {"CLINIC", "Clinic", "عيادة"}, {"HOSPITAL", "Hospital", "مستشفى"}, {"PHARMACY", "Pharmacy", "صيدلية"}};
    return choices;
}

}  // namespace LeadType

namespace PriorityClass {

const std::vector<LeadChoice>& formChoices() {
    static const std::vector<LeadChoice> choices = {
        {"A", "Class A (VIP)", "Class A (كبار العملاء)"},
        {"B", "Class B (Medium)", "Class B (متوسط)"},
        {"C", "Class C (Standard)", "Class C (عادي)"},
    };
    return choices;
}

// Same keys and order as formChoices(), without the note in brackets.
const std::vector<LeadChoice>& quickChoices() {
    static const std::vector<LeadChoice> choices = {
        {"A", "Class A", "Class A"}, {"B", "Class B", "Class B"}, {"C", "Class C", "Class C"}};
    return choices;
}

}  // namespace PriorityClass

// The key is what LeadFormScreen sends as specialty_category, so a label can be reworded freely
// but a changed key changes the data.
const std::vector<LeadChoice>& LeadFormSpecialties() {
    static const std::vector<LeadChoice> choices = {
        {"family_medicine", "Family Medicine / طب الأسرة", "Family Medicine / طب الأسرة"},
        {"internal_medicine", "Internal Medicine / طب باطني", "Internal Medicine / طب باطني"},
        {"pediatrics", "Pediatrics & Neonatology / طب الأطفال", "Pediatrics & Neonatology / طب الأطفال"},
        {"cardiology", "Cardiology / أمراض القلب", "Cardiology / أمراض القلب"},
        {"dermatology", "Dermatology / الأمراض الجلدية", "Dermatology / الأمراض الجلدية"},
        {"general_surgery", "General Surgery / جراحة عامة", "General Surgery / جراحة عامة"},
        {"orthopedics", "Orthopedics & Traumatology / العظام والإصابات", "Orthopedics & Traumatology / العظام والإصابات"},
        {"obgyn", "OB/GYN / النساء والتوليد", "OB/GYN / النساء والتوليد"},
        {"ophthalmology", "Ophthalmology / طب العيون", "Ophthalmology / طب العيون"},
        {"ent_otolaryngology", "ENT / الأنف والأذن والحنجرة", "ENT / الأنف والأذن والحنجرة"},
        {"urology", "Urology / المسالك البولية", "Urology / المسالك البولية"},
        {"dentistry_orthodontics", "Dentistry / طب الأسنان", "Dentistry / طب الأسنان"},
        {"other", "Other / أخرى", "Other / أخرى"},
    };
    return choices;
}
