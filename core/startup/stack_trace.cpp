/*
 * Turns the calling thread's frames into text where execinfo.h exists, and yields empty text
 * elsewhere.
 */
#include "core/startup/stack_trace.h"

#include <QStringList>

#if __has_include(<execinfo.h>)
#include <execinfo.h>

#include <cstdlib>
#define TRELLON_HAS_BACKTRACE 1
#endif

QString currentStackTrace() {
#ifdef TRELLON_HAS_BACKTRACE
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols) return {};
    QStringList lines;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    // The strings lie in the same block as the array, so one free releases them all.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}
