#pragma once

#include "core/network/api_body.h"

#include <QString>

// Paths and the reply check shared by the distribution requests (the onboarding forms use the check too).

// POST paths of the two switches; the id goes in as one path segment.
QString toggleSupplierPath(qint64 partnerId);
QString toggleClinicPath(const QString& facilityId);
// "partners/franchise/endless-manage/<id>/".
QString manageAgentPath(qint64 agentId);

// Returns when the reply's body has "status" "success"; otherwise throws a plain failure with the body's
// "message", or "Platform Request Failed".
void ensureSuccessResponse(const ApiReply& reply);
