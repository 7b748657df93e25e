// The main of every benchmark program: Google Benchmark inside a Qt application object, since the measured
// code uses Qt's event loop, sockets and timers, and some of it lays out and paints widgets.
#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv) {
    // Benchmarks run headless unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
