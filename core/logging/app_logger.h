#pragma once

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <map>

enum class LogLevel { info, warning, error, fatal };

// One log event: a message and, optionally, the text form of an error attached to it.
struct LogEvent {
    LogLevel level = LogLevel::info;
    QString message;
    QString error;
    QDateTime time;
};

// The one levelled logger of the process. A development build prints every event to the console in a box
// of 120-character lines; a release build (NDEBUG) prints nothing. Sinks see every event in either build;
// they exist for tests and tools.
class AppLogger {
  public:
    using Sink = std::function<void(const LogEvent&)>;

    static AppLogger& instance();

    void log(LogLevel level, const QString& message, std::exception_ptr error = nullptr);

    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    // Whether events reach the console: only in a development build.
    static bool printsToConsole();
    // The console form of an event: a box drawn with line characters, every line at most 120 characters
    // and the borders exactly 120.
    static QString formatBox(const LogEvent& event);

    static constexpr int lineWidth = 120;

  private:
    AppLogger() = default;
    std::map<int, Sink> m_sinks;
    int m_nextSinkId = 1;
};

QString logLevelName(LogLevel level);
