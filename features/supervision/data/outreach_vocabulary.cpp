/*
 * Supplies the fixed choice lists of the outreach screens, pairing a value to send with English
 * and Arabic labels. Each function builds its list on first call and returns the same constant
 * list afterwards, so references to it stay valid while the program runs. The order written here
 * is the order callers receive.
 */
#include "features/supervision/data/outreach_vocabulary.h"

namespace {

// Decodes as UTF-8 explicitly, since the Arabic labels and emoji would be garbled if read as
// Latin-1.
OutreachOption outreachOption(const char* value, const char* english, const char* arabic) {
    return {QString::fromUtf8(value), QString::fromUtf8(english), QString::fromUtf8(arabic)};
}

}  // namespace

const std::vector<OutreachOption>& outreachRoleOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("", "All Roles", "جميع الأدوار"),
        outreachOption("SURGEON", "Doctors", "أطباء / عيادات"),
        outreachOption("HOSPITAL_ADMIN", "Hospitals", "مستشفيات"),
        outreachOption("PHARMACY", "Pharmacies", "صيدليات"),
        outreachOption("WHOLESALER", "Wholesalers", "مستودعات جملة"),
        outreachOption("SUPPLIER", "Suppliers", "موردون"),
        outreachOption("PATIENT", "Patients", "مرضى"),
    };
    return options;
}

// Here "no limit" is the word "all", unlike the role and status lists, which use an empty value;
// the two are not interchangeable.
const std::vector<OutreachOption>& outreachTimeframeOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("all", "All Time", "كل الفترات"), outreachOption("today", "Today", "اليوم"),
        outreachOption("3days", "3 Days", "3 أيام"),     outreachOption("week", "Week", "أسبوع"),
        outreachOption("30days", "30 Days", "30 يوم"),
    };
    return options;
}

const std::vector<OutreachOption>& accountStatusOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("", "Status (All)", "الحالة (الكل)"),
        outreachOption("active", "Active", "نشط"),
        outreachOption("suspended", "Suspended", "موقف"),
    };
    return options;
}

const std::vector<OutreachOption>& bulkPriorityClassOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("A", "Class A (VIP)", "فئة A (كبار العملاء / VIP)"),
        outreachOption("B", "Class B (Standard)", "فئة B (متوسط / قياسي)"),
        outreachOption("C", "Class C (Low Priority)", "فئة C (عادي / منخفض)"),
    };
    return options;
}

// Same values and Arabic labels as the bulk list; the English label of class A alone differs. A
// change to the classes has to be made in both lists.
const std::vector<OutreachOption>& convertPriorityClassOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("A", "Class A (VIP / High Volume)", "فئة A (كبار العملاء / VIP)"),
        outreachOption("B", "Class B (Standard)", "فئة B (متوسط / قياسي)"),
        outreachOption("C", "Class C (Low Priority)", "فئة C (عادي / منخفض)"),
    };
    return options;
}

// The values mix contact results with later stages such as "active_onboarded", so a choice is not
// limited to how a call ended.
const std::vector<OutreachOption>& outreachOutcomeOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("contacted", "WhatsApp Welcome Sent", "تم إرسال ترحيب بالواتساب"),
        outreachOption("call_confirmed", "Phone Call - Interested", "مكالمة هاتفية - مهتم ومؤهل"),
        outreachOption("demo_scheduled", "Live Demo Scheduled", "مجدول لعرض النظام (Demo)"),
        outreachOption("no_answer", "No Answer / Busy", "لم يرد / مشغول"),
        outreachOption("not_interested", "Not Interested", "غير مهتم حالياً"),
        outreachOption("active_onboarded", "Active & Operating", "نشط ويعمل على المنظومة"),
    };
    return options;
}

// The emoji belong to the labels; the values stay plain ASCII keys.
const std::vector<OutreachOption>& whatsAppTemplateOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("welcome", "🌟 Welcome & Account Setup", "🌟 ترحيب وتأكيد تفعيل الحساب"),
        outreachOption("demo_offer", "🚀 Live SaaS Demo Invitation", "🚀 دعوة لعرض تجريبي مباشر (Demo)"),
        outreachOption("b2b_catalog", "📦 B2B Wholesale Catalog Offer", "📦 كتالوج الأدوية وعروض التوريد"),
        outreachOption("support_check", "💬 Support & Re-engagement Check", "💬 متابعة الدعم الفني وتسهيل الاستخدام"),
    };
    return options;
}

// Channel values are a separate set from the outcomes: "phone_call" here, "call_confirmed" there.
const std::vector<OutreachOption>& interactionChannelOptions() {
    static const std::vector<OutreachOption> options{
        outreachOption("whatsapp", "WhatsApp Follow-up", "متابعة عبر واتساب"),
        outreachOption("phone_call", "Phone Call", "مكالمة هاتفية"),
        outreachOption("field_meet", "Field Meeting", "اجتماع ميداني"),
        outreachOption("internal_note", "Internal Strategy Note", "ملاحظة استراتيجية داخلية"),
    };
    return options;
}
