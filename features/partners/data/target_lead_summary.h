/*
 * Holds one lead as plain values, with defaults that fromJson reuses as its fallbacks.
 */
#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <optional>

// A CRM target lead as a partner dashboard lists it.
struct TargetLeadSummary {
    QString id;
    QString facilityName;
    QString phyName = QStringLiteral("Unknown");
    QString phoneNumber;
    QString leadType = QStringLiteral("CLINIC");
    // This code and the display text below are separate fields that nothing keeps in step, so
    // change both defaults together.
    QString classification = QStringLiteral("C");
    QString classificationDisplay = QStringLiteral("Class C");
    QString pipelineStage = QStringLiteral("new");
    QString pipelineStageDisplay = QStringLiteral("New");
    qint64 leadScore = 0;
    std::optional<QString> nextFollowUpDate;

    static TargetLeadSummary fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
