#pragma once

#include "core/network/api_body.h"

#include <QString>

// The proxy paths of one tenant; the id goes in as one path segment, so "T/12?x" stays one tenant.
QString proxyDashboardPath(const QString& tenantId);
QString wardAddPath(const QString& tenantId);
QString departmentAddPath(const QString& tenantId);
QString staffHirePath(const QString& tenantId);

// Returns when the reply's body has "status" "success"; otherwise throws a plain failure with the body's
// "message", or "Platform Request Failed".
void checkTurnkeyResponse(const ApiReply& reply);
