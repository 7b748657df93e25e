// The main of every benchmark program: Google Benchmark inside a Qt application object, since the measured
// code uses Qt's event loop, sockets and timers.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#ifdef TRELLON_BENCH_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv) {
#ifdef TRELLON_BENCH_WIDGETS
    // Widget benchmarks paint off screen wherever they run.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
