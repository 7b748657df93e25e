/*
 * Builds the fixed option lists for audience, priority class and specialty, and turns a selection
 * into the JSON object of parameters for the route request. Each list starts with an entry whose
 * value is empty; a selection holding that empty text adds no key, which is how "no filter" is
 * expressed. The lists are function-local statics returned by reference, built on first use and
 * kept for the rest of the run.
 */
#include "features/marketing/ui/route_filters.h"

const QList<RouteFilterOption>& routeAudienceOptions() {
    static const QList<RouteFilterOption> options = {
        {QString(), QStringLiteral("🏢 All Audiences"), QStringLiteral("🏢 جميع الجماهير")},
        {QStringLiteral("CLINIC"), QStringLiteral("Clinics"), QStringLiteral("العيادات")},
        {QStringLiteral("PHARMACY"), QStringLiteral("Pharmacies"), QStringLiteral("الصيدليات")},
        {QStringLiteral("LABORATORY"), QStringLiteral("Laboratory"), QStringLiteral("مختبر مرجعي")},
        {QStringLiteral("RADIOLOGY"), QStringLiteral("Radiology"), QStringLiteral("مركز أشعة")},
        {QStringLiteral("HOSPITAL"), QStringLiteral("Hospitals"), QStringLiteral("المستشفيات")},
    };
    return options;
}

const QList<RouteFilterOption>& routePriorityOptions() {
    static const QList<RouteFilterOption> options = {
        {QString(), QStringLiteral("⭐ All Classes"), QStringLiteral("⭐ جميع الفئات")},
        {QStringLiteral("A"), QStringLiteral("Class A (VIP)"), QStringLiteral("فئة A (كبار العملاء)")},
        {QStringLiteral("B"), QStringLiteral("Class B (Medium)"), QStringLiteral("فئة B (متوسط)")},
        {QStringLiteral("C"), QStringLiteral("Class C (Standard)"), QStringLiteral("فئة C (عادي)")},
    };
    return options;
}

const QList<RouteFilterOption>& routeSpecialtyOptions() {
    // The specialty labels are English in both languages.
    static const QList<RouteFilterOption> options = [] {
        // Each row is a value and one label, and the loop below uses the label for both language
        // fields. The bytes are read as UTF-8, which the emoji in the first label needs.
        const QList<std::pair<const char*, const char*>> rows = {
            {"", "🧠 All Specialties"},
            {"family_medicine", "Family Medicine / GP"},
            {"internal_medicine", "Internal Medicine"},
            {"pediatrics", "Pediatrics"},
            {"cardiology", "Cardiology"},
            {"dermatology", "Dermatology"},
            {"gastroenterology", "Gastroenterology"},
            {"neurology", "Neurology"},
            {"orthopedics", "Orthopedics"},
            {"obgyn", "OB/GYN"},
            {"ophthalmology", "Ophthalmology"},
            {"ent_otolaryngology", "ENT"},
            {"urology", "Urology"},
            {"dentistry_orthodontics", "Dentistry"},
            {"other", "Other"},
        };
        QList<RouteFilterOption> made;
        for (const auto& [value, label] : rows)
            made.append({QString::fromUtf8(value), QString::fromUtf8(label), QString::fromUtf8(label)});
        return made;
    }();
    return options;
}

nlohmann::ordered_json routeFilterMap(const RouteSelection& selection) {
    // Starting from an explicit object makes a selection with nothing set come out as {} and not
    // as null.
    nlohmann::ordered_json filters = nlohmann::ordered_json::object();
    // For the ids presence decides, not the value: an id of 0 that is set is still sent.
    if (selection.campaign) filters["campaign"] = *selection.campaign;
    if (selection.governorate) filters["governorate"] = *selection.governorate;
    if (selection.region) filters["region"] = *selection.region;
    if (selection.subRegion) filters["sub_region"] = *selection.subRegion;
    // For the texts emptiness decides. Campaign 7 with class A and nothing else gives
    // {"campaign":7,"classification":"A"}.
    if (!selection.priorityClass.isEmpty()) filters["classification"] = selection.priorityClass.toStdString();
    if (!selection.audienceType.isEmpty()) filters["lead_type"] = selection.audienceType.toStdString();
    if (!selection.specialty.isEmpty()) filters["specialty_category"] = selection.specialty.toStdString();
    return filters;
}
