#pragma once

#include <QColor>
#include <QString>

#include <array>

struct Lead;

// The six pipeline stages a lead moves through, in board order, with their labels and colours.
struct PipelineStage {
    const char* key;
    const char* english;
    const char* arabic;
    QColor color;

    QString label() const;

    static const std::array<PipelineStage, 6>& all();
    // The stage whose key equals the text exactly; nullptr for any other text.
    static const PipelineStage* find(const QString& key);
    // The grey of a stage outside the six.
    static QColor otherColor();
};

// The colour of a stage text after lower-casing it ("NEGOTIATING" is orange); grey outside the six.
QColor pipelineStageColor(const QString& stage);
// The board's colour rule: the key must match exactly ("WON" is grey there).
QColor boardStageColor(const QString& stage);

// The stage's own column key on the board: the key itself, "new" for an empty stage, empty for a stage outside
// the six (the lead stands in no column).
QString boardColumnOf(const QString& stage);

// Converted for the board: stage exactly "won" or the converted flag.
bool isConvertedLead(const Lead& lead);

// Its "specialty_category" unless empty or "other", else its "specialty_raw".
QString leadSpecialtyLabel(const Lead& lead);
// The shell icon name of a lead type (compared in upper case); clinics and unknown types give the medical icon.
QString leadTypeIcon(const QString& leadType);
// The board card's variant: a person for clinics and unknown types.
QString boardLeadTypeIcon(const QString& leadType);
// The facility, else the physician.
QString leadTitle(const Lead& lead);
