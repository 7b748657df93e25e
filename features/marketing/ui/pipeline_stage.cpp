/*
 * Holds the fixed table of pipeline stages and the small rules that turn a lead's raw texts into
 * colours, column keys, titles and icon names. The colour and column rules look a stage up through
 * PipelineStage::find and differ in what they do before the lookup or on a miss. Apart from the
 * table there is no state.
 */
#include "features/marketing/ui/pipeline_stage.h"

#include "core/l10n/bilingual.h"
#include "core/models/lead.h"

// Chosen at each call, so a widget showing the label has to ask again after a language change, as
// PipelineColumn::retranslate does.
QString PipelineStage::label() const { return tr2(english, arabic); }

const std::array<PipelineStage, 6>& PipelineStage::all() {
    // The order of the rows is the order of the columns on the board. The table is built on the
    // first call and lives until the program ends, so the references and pointers handed out to
    // its entries stay valid.
    static const std::array<PipelineStage, 6> stages = {{
        {"new", "New / Untouched", "جديد / لم يتم التواصل", QColor(0x21, 0x96, 0xF3)},
        {"contacted", "Contacted / Qualified", "تم التواصل / مؤهل", QColor(0x00, 0xBC, 0xD4)},
        {"demo", "Demo Scheduled", "مجدول للعرض (Demo)", QColor(0x9C, 0x27, 0xB0)},
        {"negotiating", "Negotiating", "في مرحلة التفاوض", QColor(0xFF, 0x98, 0x00)},
        {"won", "Won (Converted)", "مكتمل (تم التحويل)", QColor(0x4C, 0xAF, 0x50)},
        {"lost", "Closed Lost", "مغلق (مرفوض)", QColor(0xF4, 0x43, 0x36)},
    }};
    return stages;
}

const PipelineStage* PipelineStage::find(const QString& key) {
    for (const PipelineStage& stage : all())
        if (key == QLatin1String(stage.key)) return &stage;
    return nullptr;
}

QColor PipelineStage::otherColor() { return QColor(0x9E, 0x9E, 0x9E); }

QColor pipelineStageColor(const QString& stage) { return boardStageColor(stage.toLower()); }

QColor boardStageColor(const QString& stage) {
    const PipelineStage* found = PipelineStage::find(stage);
    return found ? found->color : PipelineStage::otherColor();
}

// "demo" gives "demo", an empty text gives "new", and "Demo" gives an empty text, as case counts.
// The result must not be passed in again: the empty text for "Demo" would then come back as "new".
QString boardColumnOf(const QString& stage) {
    if (stage.isEmpty()) return QStringLiteral("new");
    return PipelineStage::find(stage) ? stage : QString();
}

// Either sign is enough: a lead at "lost" with the flag set still counts as converted.
bool isConvertedLead(const Lead& lead) { return lead.isConverted || lead.pipelineStage == QLatin1String("won"); }

QString leadSpecialtyLabel(const Lead& lead) {
    // Only the exact text "other" gives way to the raw specialty; the result is empty when that is
    // empty too.
    if (!lead.specialtyCategory.isEmpty() && lead.specialtyCategory != QLatin1String("other"))
        return lead.specialtyCategory;
    return lead.specialtyRaw;
}

QString leadTypeIcon(const QString& leadType) {
    const QString type = leadType.toUpper();
    if (type == QLatin1String("PHARMACY")) return QStringLiteral("local_pharmacy");
    if (type == QLatin1String("LABORATORY")) return QStringLiteral("science");
    if (type == QLatin1String("RADIOLOGY")) return QStringLiteral("sensors");
    if (type == QLatin1String("SUPPLIER")) return QStringLiteral("local_shipping");
    if (type == QLatin1String("HOSPITAL")) return QStringLiteral("local_hospital");
    return QStringLiteral("medical_services");
}

QString boardLeadTypeIcon(const QString& leadType) {
    const QString type = leadType.toUpper();
    if (type == QLatin1String("PHARMACY")) return QStringLiteral("medication");
    if (type == QLatin1String("RADIOLOGY")) return QStringLiteral("settings_suggest");
    // Only these three share their icon with leadTypeIcon. Passing the rest on as well would give
    // unknown types the medical icon instead of the person.
    if (type == QLatin1String("LABORATORY") || type == QLatin1String("SUPPLIER") || type == QLatin1String("HOSPITAL"))
        return leadTypeIcon(type);
    return QStringLiteral("person");
}

QString leadTitle(const Lead& lead) { return lead.facilityName.isEmpty() ? lead.phyName : lead.facilityName; }
