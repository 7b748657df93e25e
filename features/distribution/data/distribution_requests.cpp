/*
 * Builds the request paths for the distribution actions and turns a reply without a success
 * envelope into a failure.
 */
#include "features/distribution/data/distribution_requests.h"

#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "core/network/path_segment.h"

// Like the other two paths, this one has no leading slash and ends with one.
QString toggleSupplierPath(qint64 partnerId) {
    return QStringLiteral("partners/distributor/ajax/toggle-supplier/") + requestPathSegment(partnerId) + QLatin1Char('/');
}

QString toggleClinicPath(const QString& facilityId) {
    return QStringLiteral("partners/distributor/ajax/toggle-clinic/") + requestPathSegment(facilityId) + QLatin1Char('/');
}

QString manageAgentPath(qint64 agentId) {
    return QStringLiteral("partners/franchise/endless-manage/") + requestPathSegment(agentId) + QLatin1Char('/');
}

// Callers can read the reply as successful after this returns.
void ensureSuccessResponse(const ApiReply& reply) {
    if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Platform Request Failed");
}
