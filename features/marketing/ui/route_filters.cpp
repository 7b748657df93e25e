#include "features/marketing/ui/route_filters.h"

#include "features/marketing/data/marketing_vocabulary.h"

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
    // The route offers every specialty of the shared vocabulary except general surgery, "other" last.
    static const QList<RouteFilterOption> options = [] {
        QList<RouteFilterOption> made = {{QString(), QStringLiteral("🧠 All Specialties"), QStringLiteral("🧠 جميع التخصصات")}};
        for (const VocabularyEntry& entry : specialtyVocabulary())
            if (entry.key != QLatin1String("general_surgery")) made.append({entry.key, entry.english, entry.arabic});
        return made;
    }();
    return options;
}

nlohmann::ordered_json routeFilterMap(const RouteSelection& selection) {
    nlohmann::ordered_json filters = nlohmann::ordered_json::object();
    if (selection.campaign) filters["campaign"] = *selection.campaign;
    if (selection.governorate) filters["governorate"] = *selection.governorate;
    if (selection.region) filters["region"] = *selection.region;
    if (selection.subRegion) filters["sub_region"] = *selection.subRegion;
    if (!selection.priorityClass.isEmpty()) filters["classification"] = selection.priorityClass.toStdString();
    if (!selection.audienceType.isEmpty()) filters["lead_type"] = selection.audienceType.toStdString();
    if (!selection.specialty.isEmpty()) filters["specialty_category"] = selection.specialty.toStdString();
    return filters;
}
