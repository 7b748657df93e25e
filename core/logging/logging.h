#pragma once

#include "core/logging/app_logger.h"
#include "core/logging/crash_reporter.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>

// The one app-wide levelled logger and the one place where failures are recorded.

void logInfo(const QString& message);
void logWarning(const QString& message, std::exception_ptr error = nullptr);
// A warning that carries only an error.
void logWarning(std::exception_ptr error);
void logError(const QString& message, std::exception_ptr error = nullptr);

// Records a failure: logs it at error level and, for failures of kind server or unknown, hands it to the crash
// reporter. Never throws.
QCoro::Task<void> reportError(std::exception_ptr error, QString stackTrace = {});
// Logs at fatal level and always hands the error to the crash reporter. Never throws.
QCoro::Task<void> reportFatal(std::exception_ptr error, QString stackTrace = {});

bool isReportableFailure(std::exception_ptr error);
