// The main of every benchmark program: Google Benchmark inside a Qt application object, since the measured
// code uses Qt's event loop, sockets and timers, and some of it paints widgets (on the offscreen platform).
#include "core/theme/text_styles.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A benchmark makes and drops window-sized images every iteration. By default the allocator hands such blocks
    // back to the system when they are freed, sometimes and sometimes not, depending on where they lie, and each
    // iteration that gets fresh pages pays a thousand page faults for them: that, and not the measured code, made
    // the figures of one program swing between runs. A running application keeps its heap warm; so do these.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The application loads its Cairo faces once at start-up, before its first screen; without them every screen
    // here would paint with whatever face the font configuration falls back to, and be measured with it.
    loadAppFonts();
    // Every benchmark first runs untimed for a while: what a user pays once per process (font engines and their
    // glyph caches, icons drawn once and kept, the style's first polish) stays out of the figures, and a program's
    // first benchmark is measured like its second. A warm-up given on the command line wins.
    std::vector<char*> arguments(argv, argv + argc);
    static char warmUp[] = "--benchmark_min_warmup_time=0.3";
    bool warmUpGiven = false;
    for (int i = 1; i < argc; ++i) warmUpGiven = warmUpGiven || std::strncmp(argv[i], warmUp, 28) == 0;
    if (!warmUpGiven) arguments.insert(arguments.begin() + 1, warmUp);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
