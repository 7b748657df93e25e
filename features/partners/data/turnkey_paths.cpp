/*
 * Builds the proxy request paths of a tenant and checks the envelope of the replies, so that the
 * repository holds neither rule itself.
 */
#include "features/partners/data/turnkey_paths.h"

#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "core/network/path_segment.h"

namespace {

// Only the tenant id is encoded; the tail goes in as written, so its slashes still separate
// segments.
QString turnkeyProxyPath(const QString& tenantId, const char* tail) {
    return QStringLiteral("b2b/turnkey/proxy/") + requestPathSegment(tenantId) + QLatin1Char('/') +
           QLatin1String(tail);
}

}  // namespace

QString proxyDashboardPath(const QString& tenantId) { return turnkeyProxyPath(tenantId, "dashboard/"); }
QString wardAddPath(const QString& tenantId) { return turnkeyProxyPath(tenantId, "ward/add/"); }
QString departmentAddPath(const QString& tenantId) { return turnkeyProxyPath(tenantId, "department/add/"); }
QString staffHirePath(const QString& tenantId) { return turnkeyProxyPath(tenantId, "staff/hire/"); }

// Judges the body alone; a status held elsewhere in the reply plays no part.
void checkTurnkeyResponse(const ApiReply& reply) {
    if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Platform Request Failed");
}
