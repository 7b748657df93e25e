#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <vector>

// One recent field visit of an agent.
struct AgentVisitRow {
    QString leadName = QStringLiteral("Target Facility");
    QString visitType = QStringLiteral("Visit");
    QString scheduledDate;
    QString status = QStringLiteral("completed");
    QString notes;
    bool isGpsVerified = false;

    static AgentVisitRow fromJson(const jsonio::Json& json);

    bool operator==(const AgentVisitRow&) const = default;
};

// One field agent's figures and latest visits.
struct AgentPortfolio {
    QString agentName = QStringLiteral("Agent");
    QString agentPhone;
    qint64 totalAssignedLeads = 0;
    qint64 wonConversions = 0;
    qint64 doctorsCount = 0;
    qint64 pharmaciesCount = 0;
    std::vector<AgentVisitRow> recentActivities;

    // Throws jsonio::JsonShapeError for a value that is no object, a visit list that is no list of objects or a
    // flag that is no boolean.
    static AgentPortfolio fromJson(const jsonio::Json& json);

    bool operator==(const AgentPortfolio&) const = default;
};
