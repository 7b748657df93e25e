#pragma once

#include <QString>

// Request paths that carry an id. Every id goes through encodePathSegment, so a value with "/" or "?" stays one
// segment of the path.

// "marketing/campaigns/" + id + "/".
QString campaignPath(qint64 campaignId);
QString campaignAnalyticsPath(qint64 campaignId);
QString intelligentImportPath(qint64 campaignId);
QString directiveAcknowledgePath(qint64 directiveId);
QString activityDiscussionPath(qint64 activityId);
// "marketing/activities/" + id + "/".
QString activityPath(qint64 activityId);

// "marketing/leads/" + id + "/" + action, or "marketing/leads/" + id + "/" without an action.
QString leadPath(const QString& leadId, const QString& action = {});
// The offline queue's endpoint of a visit check-in: "leads/" + id + "/check_in/".
QString checkInEndpoint(const QString& leadId);
