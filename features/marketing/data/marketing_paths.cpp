/*
 * Builds the request paths of campaigns, activities, directives and leads from an id. The paths
 * are relative, without a leading slash, and each ends in a slash.
 */
#include "features/marketing/data/marketing_paths.h"

#include "core/network/path_segment.h"

namespace {
// Numeric ids take the same route as text ids, so there is one place where a segment is formed.
QString idSegment(qint64 id) { return requestPathSegment(id); }
}  // namespace

QString campaignPath(qint64 campaignId) {
    return QStringLiteral("marketing/campaigns/") + idSegment(campaignId) + QLatin1Char('/');
}

QString activityPath(qint64 activityId) {
    return QStringLiteral("marketing/activities/") + idSegment(activityId) + QLatin1Char('/');
}

QString campaignAnalyticsPath(qint64 campaignId) {
    return QStringLiteral("marketing/campaigns/") + idSegment(campaignId) + QStringLiteral("/analytics/");
}

QString intelligentImportPath(qint64 campaignId) {
    return QStringLiteral("marketing/campaigns/") + idSegment(campaignId) + QStringLiteral("/intelligent_import/");
}

QString directiveAcknowledgePath(qint64 directiveId) {
    return QStringLiteral("marketing/directives/") + idSegment(directiveId) + QStringLiteral("/acknowledge/");
}

// This path says "activity" where activityPath() says "activities"; the two are not
// interchangeable.
QString activityDiscussionPath(qint64 activityId) {
    return QStringLiteral("marketing/activity/") + idSegment(activityId) + QStringLiteral("/discussion/");
}

// The action is appended as given, without going through requestPathSegment(), so pass a plain
// word. Lead "7" with "update-stage" gives "marketing/leads/7/update-stage/".
QString leadPath(const QString& leadId, const QString& action) {
    QString path = QStringLiteral("marketing/leads/") + requestPathSegment(leadId) + QLatin1Char('/');
    if (!action.isEmpty()) path += action + QLatin1Char('/');
    return path;
}

// There is no "marketing/" prefix here, unlike in leadPath(): lead "7" gives "leads/7/check_in/".
QString checkInEndpoint(const QString& leadId) {
    return QStringLiteral("leads/") + requestPathSegment(leadId) + QStringLiteral("/check_in/");
}
