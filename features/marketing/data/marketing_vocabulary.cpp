/*
 * Turns server codes into the words a user reads. Specialties come from one fixed two-language
 * table searched by key, with the language picked each time a label is asked for, while the two
 * status functions check the language first and hold their Arabic words inline. A code without a
 * word falls back to the caller's own text, so an unknown value still shows up on screen.
 */
#include "features/marketing/data/marketing_vocabulary.h"

#include "core/l10n/bilingual.h"

QString VocabularyEntry::label() const { return tr2(english, arabic); }

const QList<VocabularyEntry>& specialtyVocabulary() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // good. Keys must be in lower case: specialtyLabel() lowers its input before comparing, and a
    // key with a capital would never match.
    static const QList<VocabularyEntry> entries = {
        {QStringLiteral("family_medicine"), QStringLiteral("Family Medicine / GP"), QStringLiteral("طب الأسرة والممارس العام")},
        {QStringLiteral("internal_medicine"), QStringLiteral("Internal Medicine"), QStringLiteral("طب الباطنة العامة")},
        {QStringLiteral("pediatrics"), QStringLiteral("Pediatrics"), QStringLiteral("طب الأطفال وحديثي الولادة")},
        {QStringLiteral("cardiology"), QStringLiteral("Cardiology"), QStringLiteral("أمراض وجراحة القلب")},
        {QStringLiteral("dermatology"), QStringLiteral("Dermatology"), QStringLiteral("الأمراض الجلدية والتجميل")},
        {QStringLiteral("gastroenterology"), QStringLiteral("Gastroenterology"), QStringLiteral("أمراض الجهاز الهضمي والكبد")},
        {QStringLiteral("neurology"), QStringLiteral("Neurology"), QStringLiteral("طب وجراحة المخ والأعصاب")},
        {QStringLiteral("orthopedics"), QStringLiteral("Orthopedics"), QStringLiteral("جراحة العظام والمفاصل")},
        {QStringLiteral("obgyn"), QStringLiteral("OB/GYN"), QStringLiteral("طب النساء والتوليد والعقم")},
        {QStringLiteral("ophthalmology"), QStringLiteral("Ophthalmology"), QStringLiteral("طب وجراحة العيون")},
        {QStringLiteral("ent_otolaryngology"), QStringLiteral("ENT"), QStringLiteral("أمراض الأنف والأذن والحنجرة")},
        {QStringLiteral("urology"), QStringLiteral("Urology"), QStringLiteral("جراحة المسالك البولية والعقم")},
        {QStringLiteral("dentistry_orthodontics"), QStringLiteral("Dentistry"), QStringLiteral("طب وجراحة وتجميل الأسنان")},
        {QStringLiteral("general_surgery"), QStringLiteral("General Surgery"), QStringLiteral("جراحة عامة")},
        {QStringLiteral("other"), QStringLiteral("Other"), QStringLiteral("أخرى")},
    };
    return entries;
}

QString specialtyLabel(const QString& key) {
    const QString code = key.trimmed().toLower();
    for (const VocabularyEntry& entry : specialtyVocabulary())
        if (entry.key == code) return entry.label();
    // The caller's text goes back as it came, not the trimmed and lowered copy: " Cardiology "
    // finds its word, but "Sports Medicine" keeps its capitals.
    return key;
}

QString allSpecialtiesLabel() { return tr2("🧠 All Specialties", "🧠 جميع التخصصات"); }

QString sampleStatusLabel(const QString& status) {
    if (!isArabic()) return status.toUpper();
    // Trimming happens only on the Arabic path: " Pending" finds its word here, but reads "
    // PENDING" in English, space included.
    const QString code = status.trimmed().toLower();
    if (code == QLatin1String("pending")) return QStringLiteral("قيد المراجعة");
    if (code == QLatin1String("approved")) return QStringLiteral("تمت الموافقة");
    if (code == QLatin1String("rejected")) return QStringLiteral("مرفوض");
    if (code == QLatin1String("delivered")) return QStringLiteral("تم التسليم");
    return status.toUpper();
}

QString campaignStatusLabel(const QString& status) {
    if (!isArabic()) return status.toUpper();
    const QString code = status.trimmed().toLower();
    if (code == QLatin1String("active")) return QStringLiteral("نشطة");
    if (code == QLatin1String("draft")) return QStringLiteral("مسودة");
    if (code == QLatin1String("paused")) return QStringLiteral("متوقفة مؤقتاً");
    if (code == QLatin1String("completed")) return QStringLiteral("مكتملة");
    if (code == QLatin1String("archived")) return QStringLiteral("مؤرشفة");
    // Reached in Arabic by a code outside this list, even one that sampleStatusLabel() knows:
    // "pending" reads "PENDING" here.
    return status.toUpper();
}
