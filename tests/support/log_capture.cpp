/*
 * Collects log events and crash reports for as long as the capturing objects live. LogCapture adds
 * a sink to the shared logger, and InstalledCrashReporter swaps the installed reporter for its
 * own.
 */
#include "tests/support/log_capture.h"

#include <stdexcept>

LogCapture::LogCapture() {
    m_sink = AppLogger::instance().addSink([this](const LogEvent& event) { m_events.push_back(event); });
}

// The sink holds a pointer to this object, so it must be gone before the events are destroyed.
LogCapture::~LogCapture() { AppLogger::instance().removeSink(m_sink); }

std::vector<LogEvent> LogCapture::eventsAt(LogLevel level) const {
    std::vector<LogEvent> out;
    for (const auto& event : m_events) {
        if (event.level == level) out.push_back(event);
    }
    return out;
}

QStringList LogCapture::lines() const {
    QStringList out;
    for (const auto& event : m_events) out << event.message + (event.error.isEmpty() ? QString() : " | " + event.error);
    return out;
}

bool LogCapture::contains(const QString& text) const {
    for (const auto& event : m_events) {
        if (event.message.contains(text) || event.error.contains(text)) return true;
    }
    return false;
}

QCoro::Task<QString> RecordingCrashReporter::capture(std::exception_ptr error, QString stackTrace) {
    // Thrown before anything is recorded, so a failed capture leaves both lists unchanged and
    // equally long.
    if (throwOnCapture) throw std::runtime_error("crash reporter unavailable");
    captured.push_back(error);
    stackTraces.push_back(stackTrace);
    co_return emptyEventId();
}

// The previous reporter is read before the body installs the new one. Nested instances must end in
// reverse order to restore the right one.
InstalledCrashReporter::InstalledCrashReporter() : m_previous(CrashReporter::installed()) {
    CrashReporter::install(m_reporter);
}

InstalledCrashReporter::~InstalledCrashReporter() { CrashReporter::install(m_previous); }
