/*
 * Turns each log call into one LogEvent, passes it to the sinks in order of their ids and then, in
 * a development build, prints it to stderr as a box. The message is filtered before it enters the
 * event, so sinks and console get the same text.
 */
#include "core/logging/app_logger.h"

#include "core/network/api_failure.h"
#include "core/network/server_text.h"

#include <QStringList>

#include <cstdio>
#include <vector>

AppLogger& AppLogger::instance() {
    static AppLogger logger;
    return logger;
}

QString logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return QStringLiteral("INFO");
        case LogLevel::warning:
            return QStringLiteral("WARNING");
        case LogLevel::error:
            return QStringLiteral("ERROR");
        case LogLevel::fatal:
            return QStringLiteral("FATAL");
    }
    return {};
}

bool AppLogger::printsToConsole() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void AppLogger::log(LogLevel level, const QString& message, std::exception_ptr error) {
    LogEvent event;
    event.level = level;
    // A line may carry a server's words, and a server may quote a secret back.
    event.message = serverText::withoutSecrets(message);
    event.time = QDateTime::currentDateTime();
    if (error) {
        try {
            // If making the text throws, the event still goes out with a placeholder.
            event.error = errorText(error);
        } catch (...) {
            event.error = QStringLiteral("(error without text form)");
        }
    }
    // A sink may remove itself while it runs, so the loop works on a copy.
    const auto sinks = m_sinks;
    // Because of the copy, a sink removed by an earlier one still gets this event, and a sink
    // added meanwhile starts with the next.
    for (const auto& [id, sink] : sinks) {
        try {
            sink(event);
        } catch (...) {
            // A broken sink must not break the caller: logging cannot fail.
        }
    }
    if (printsToConsole()) {
        const QByteArray text = formatBox(event).toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
        std::fflush(stderr);
    }
}

int AppLogger::addSink(Sink sink) {
    const int id = m_nextSinkId++;
    m_sinks.emplace(id, std::move(sink));
    return id;
}

// An unknown id does nothing, and addSink counts upwards without reusing ids, so removing twice
// cannot hit a later sink.
void AppLogger::removeSink(int id) { m_sinks.erase(id); }

namespace {

// Splits text into lines that fit behind the "│ " prefix of the box.
void appendWrapped(QStringList& out, const QString& text) {
    // The prefix takes two characters, which leaves 118 of the 120 for text.
    const int room = AppLogger::lineWidth - 2;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The cutting loop below adds no row for an empty line, so this branch keeps blank lines
        // and gives an event without a message its one row.
        if (line.isEmpty()) {
            out << QStringLiteral("│ ");
            continue;
        }
        // A line of 250 characters becomes rows of 118, 118 and 14.
        for (qsizetype at = 0; at < line.size(); at += room) out << QStringLiteral("│ ") + line.mid(at, room);
    }
}

}  // namespace

QString AppLogger::formatBox(const LogEvent& event) {
    // The corner or tee takes one character, so 119 more make the border exactly 120.
    const int rule = lineWidth - 1;
    QStringList lines;
    lines << QStringLiteral("┌") + QString(rule, QChar(0x2500));
    appendWrapped(lines, logLevelName(event.level) + QStringLiteral("  ") +
                             event.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    lines << QStringLiteral("├") + QString(rule, QChar(0x2504));
    appendWrapped(lines, event.message);
    if (!event.error.isEmpty()) {
        lines << QStringLiteral("├") + QString(rule, QChar(0x2504));
        appendWrapped(lines, event.error);
    }
    lines << QStringLiteral("└") + QString(rule, QChar(0x2500));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
