#pragma once

#include "core/logging/logging.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

// Records every log event while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEvent>& events() const { return m_events; }
    std::vector<LogEvent> eventsAt(LogLevel level) const;
    // Every event's message and error text, one entry each.
    QStringList lines() const;
    // Whether any message or error text contains the text.
    bool contains(const QString& text) const;
    void clear() { m_events.clear(); }

  private:
    int m_sink = 0;
    std::vector<LogEvent> m_events;
};

// A crash reporter that records what it is given; optionally it throws instead. Installed while it lives,
// the previous one restored after.
class RecordingCrashReporter : public CrashReporter {
  public:
    QCoro::Task<QString> capture(std::exception_ptr error, QString stackTrace) override;

    std::vector<std::exception_ptr> captured;
    std::vector<QString> stackTraces;
    bool throwOnCapture = false;
};

class InstalledCrashReporter {
  public:
    InstalledCrashReporter();
    ~InstalledCrashReporter();
    RecordingCrashReporter& operator*() { return *m_reporter; }
    RecordingCrashReporter* operator->() { return m_reporter.get(); }

  private:
    std::shared_ptr<RecordingCrashReporter> m_reporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<CrashReporter> m_previous;
};
