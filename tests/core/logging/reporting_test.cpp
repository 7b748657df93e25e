/*
 * These tests follow an error through reportError() and reportFatal() to the log and the crash
 * reporter, and then check how log events are framed and delivered. The reporter and the log
 * capture are set up before the call under test, and afterwards they hold what reached them.
 * Reporting is asynchronous, so each call is waited for before the results are read.
 */
#include "core/async/async_helpers.h"
#include "core/logging/logging.h"
#include "core/network/api_failure.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The message is the same for each kind, so only the kind can decide what happens to the failure.
std::exception_ptr failureOf(ErrorType kind) { return std::make_exception_ptr(ApiFailure(kind, "m")); }

// Gives a real exception of the JSON library, made by reading a null as a string, instead of one
// built by hand.
std::exception_ptr typeError() {
    try {
        (void)nlohmann::ordered_json(nullptr).get<std::string>();
    } catch (...) {
        // The returned pointer keeps the exception alive after this handler ends.
        return std::current_exception();
    }
    return nullptr;
}

TEST(ReportError, OnlyServerAndUnknownFailuresReachTheCrashReporter) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool captured;
    };
    // The first four kinds are logged but not captured. An error that is no ApiFailure is
    // captured, even a thrown QString, which does not derive from std::exception.
    const Case cases[] = {
        {"validation", failureOf(ErrorType::validation), false},
        {"offline", failureOf(ErrorType::offline), false},
        {"unauthorized", failureOf(ErrorType::unauthorized), false},
        {"notFound", failureOf(ErrorType::notFound), false},
        {"server", failureOf(ErrorType::server), true},
        {"unknown", failureOf(ErrorType::unknown), true},
        {"type error", typeError(), true},
        {"thrown text", std::make_exception_ptr(QStringLiteral("refused")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reporter and log for each case, so the counts below belong to this error alone.
        InstalledCrashReporter reporter;
        LogCapture logs;
        async::waitFor(reportError(c.error, "trace"));
        // Each failure is logged once, captured or not. The assertion also guards the index in the
        // next line.
        ASSERT_EQ(logs.eventsAt(LogLevel::error).size(), 1u);
        EXPECT_FALSE(logs.eventsAt(LogLevel::error)[0].error.isEmpty());
        EXPECT_EQ(reporter->captured.size(), c.captured ? 1u : 0u);
        // The predicate must agree with what reportError() did, so that a caller asking it first
        // gets the same answer.
        EXPECT_EQ(isReportableFailure(c.error), c.captured);
    }
}

// waitFor() would rethrow whatever the task let out, so these checks show that both functions
// swallow the reporter's own exception.
TEST(ReportError, FailingCrashReporterNeverReachesTheCaller) {
    InstalledCrashReporter reporter;
    reporter->throwOnCapture = true;
    EXPECT_NO_THROW(async::waitFor(reportError(failureOf(ErrorType::server))));
    EXPECT_NO_THROW(async::waitFor(reportFatal(failureOf(ErrorType::server), "trace")));
}

TEST(ReportFatal, CapturesEveryKindAtFatalLevel) {
    InstalledCrashReporter reporter;
    LogCapture logs;
    // A validation failure is held back by reportError(), but the fatal path applies no such
    // filter. The stack text is passed on to the reporter as given.
    async::waitFor(reportFatal(failureOf(ErrorType::validation), "stack"));
    EXPECT_EQ(logs.eventsAt(LogLevel::fatal).size(), 1u);
    ASSERT_EQ(reporter->captured.size(), 1u);
    EXPECT_EQ(reporter->stackTraces[0], "stack");
}

// The base class works by itself: it still answers an id and remembers the tagged user.
TEST(CrashReporter, DefaultReporterSendsNothingAndAnswersTheEmptyId) {
    CrashReporter reporter;
    EXPECT_EQ(async::waitFor(reporter.capture(failureOf(ErrorType::server), {})), "00000000000000000000000000000000");
    reporter.tagUser("17");
    EXPECT_EQ(reporter.taggedUser(), "17");
}

TEST(AppLogger, BoxFramesMessageAndErrorIn120ColumnLines) {
    LogEvent event;
    event.level = LogLevel::warning;
    // With the two-column frame prefix at most 118 characters fit on a line, so 300 need at least
    // three. The line break inside the message must start a new framed line too.
    event.message = QString(300, 'm') + "\nsecond line";
    event.error = "Exception: broken";
    event.time = QDateTime::currentDateTime();
    // Trimming drops a line break at the end, so the last entry is the bottom border and not an
    // empty string.
    const QStringList lines = AppLogger::formatBox(event).trimmed().split('\n');

    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(lines.first().startsWith("┌─"));
    EXPECT_TRUE(lines.last().startsWith("└─"));
    EXPECT_EQ(lines.first().size(), 120);
    EXPECT_EQ(lines.last().size(), 120);
    int dividers = 0;
    QString body;
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 120) << line.toStdString();
        if (line.startsWith("├┄")) ++dividers;
        // The pieces are joined with nothing between them, so a message that was wrapped reads as
        // one run again and the 300 letters can be found below.
        if (line.startsWith("│ ")) body += line.mid(2);
    }
    // Two dividers make three sections inside the frame.
    EXPECT_EQ(dividers, 2);
    EXPECT_TRUE(body.contains(QString(300, 'm')));
    EXPECT_TRUE(body.contains("second line"));
    EXPECT_TRUE(body.contains("WARNING"));
    EXPECT_TRUE(body.contains("Exception: broken"));
}

TEST(AppLogger, SinkSeesLevelMessageAndErrorText) {
    LogCapture logs;
    logInfo("App version loaded: 1.1.2+2");
    // The exception is turned into text on the way: a runtime_error with "x" arrives as
    // "Exception: x", apart from the message.
    logWarning("Directives load deferred: ", std::make_exception_ptr(std::runtime_error("x")));
    ASSERT_EQ(logs.events().size(), 2u);
    EXPECT_EQ(logs.events()[0].level, LogLevel::info);
    EXPECT_EQ(logs.events()[0].message, "App version loaded: 1.1.2+2");
    EXPECT_EQ(logs.events()[1].level, LogLevel::warning);
    EXPECT_EQ(logs.events()[1].error, "Exception: x");
}

}  // namespace
