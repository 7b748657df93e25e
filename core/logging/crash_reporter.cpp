/*
 * Keeps the process-wide reporter in one slot, which starts out with the base CrashReporter that
 * sends nothing.
 */
#include "core/logging/crash_reporter.h"

namespace {
std::shared_ptr<CrashReporter>& crashReporterSlot() {
    static std::shared_ptr<CrashReporter> reporter = std::make_shared<CrashReporter>();
    return reporter;
}
}  // namespace

QCoro::Task<QString> CrashReporter::capture(std::exception_ptr, QString) { co_return emptyEventId(); }

void CrashReporter::tagUser(QString userId) { m_userTag = std::move(userId); }

QString CrashReporter::emptyEventId() { return QString(32, QLatin1Char('0')); }

std::shared_ptr<CrashReporter> CrashReporter::installed() { return crashReporterSlot(); }

void CrashReporter::install(std::shared_ptr<CrashReporter> reporter) {
    // Null puts a fresh base reporter back, so installed() always has an object to return.
    crashReporterSlot() = reporter ? std::move(reporter) : std::make_shared<CrashReporter>();
}
