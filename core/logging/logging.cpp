/*
 * Forwards messages to the AppLogger and, for reported errors, logs first and then awaits the
 * installed CrashReporter. The two steps have separate try blocks, so a failure in logging does
 * not keep the error from the reporter.
 */
#include "core/logging/logging.h"

#include "core/network/api_failure.h"

void logInfo(const QString& message) { AppLogger::instance().log(LogLevel::info, message); }

void logWarning(const QString& message, std::exception_ptr error) {
    AppLogger::instance().log(LogLevel::warning, message, error);
}

void logWarning(std::exception_ptr error) { AppLogger::instance().log(LogLevel::warning, QString(), error); }

void logError(const QString& message, std::exception_ptr error) {
    AppLogger::instance().log(LogLevel::error, message, error);
}

// Only the server and unknown kinds count as reportable. An error whose mapping itself throws
// counts too, so it is reported rather than lost.
bool isReportableFailure(std::exception_ptr error) {
    try {
        const ErrorType kind = mapApiFailure(error).kind();
        return kind == ErrorType::server || kind == ErrorType::unknown;
    } catch (...) {
        return true;
    }
}

QCoro::Task<void> reportError(std::exception_ptr error, QString stackTrace) {
    try {
        AppLogger::instance().log(LogLevel::error, QStringLiteral("Error reported"), error);
    } catch (...) {
    }
    try {
        if (isReportableFailure(error)) co_await CrashReporter::installed()->capture(error, std::move(stackTrace));
    } catch (...) {
        // The reporter's own failure never reaches the caller.
    }
}

// Unlike reportError, this does not ask isReportableFailure: a fatal error goes to the reporter
// whatever its kind.
QCoro::Task<void> reportFatal(std::exception_ptr error, QString stackTrace) {
    try {
        AppLogger::instance().log(LogLevel::fatal, QStringLiteral("Fatal error"), error);
    } catch (...) {
    }
    try {
        co_await CrashReporter::installed()->capture(error, std::move(stackTrace));
    } catch (...) {
    }
}
