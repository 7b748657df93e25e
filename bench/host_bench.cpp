// Start-up cost of the Linux host: from process start to its first frame with the real app.so, beside the same
// measure for the smallest Qt window program and for its floor (that window shown after the keyring reads the host
// awaits before its first frame), in one run.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kNoFirstFrame = "no first frame (the application may not release one yet)";

QString buildFolder() {
    // This program lives in <build>/bench.
    return QFileInfo(QCoreApplication::applicationDirPath()).absolutePath();
}

// Starts the program and waits for its "first frame" line; the time is the wall time to that line, or a
// negative number when the line never came.
double startToFirstFrame(const QString& program, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray out;
    bool seen = false;
    while (!seen && process.waitForReadyRead(30000)) {
        out += process.readAllStandardOutput();
        seen = out.contains("first frame");
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    process.waitForFinished(30000);
    return seen ? seconds : -1;
}

QProcessEnvironment startEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_FRAMES"), QStringLiteral("1"));
    env.insert(QStringLiteral("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    return env;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One start of each program that is not counted comes first, so that every counted start finds the programs'
// files in the page cache and the keyring's new collection already opened once, as any start after the first
// does. Each iteration then starts the program and, when it has one, its pair beside it: a machine that
// slows down or speeds up during the run weighs on both alike, where two runs one after the other would each
// catch another part of it. Beside the mean of the program's starts stand the median of its starts, the median of
// its pair's and their ratio.
void measureFirstFrame(benchmark::State& state, const QString& program, const QString& pair = {}) {
    for (const QString& each : {program, pair}) {
        if (!each.isEmpty() && !QFileInfo::exists(each)) {
            state.SkipWithError("program not built");
            return;
        }
    }
    const QProcessEnvironment env = startEnvironment();
    if (startToFirstFrame(program, env) < 0 || (!pair.isEmpty() && startToFirstFrame(pair, env) < 0)) {
        state.SkipWithError(kNoFirstFrame);
        return;
    }
    std::vector<double> starts;
    std::vector<double> pairStarts;
    bool pairFirst = false;
    for (auto _ : state) {
        // The two take turns to go first, so that neither always starts right after the other's end.
        double pairSeconds = 0;
        if (!pair.isEmpty() && pairFirst) pairSeconds = startToFirstFrame(pair, env);
        const double seconds = startToFirstFrame(program, env);
        if (!pair.isEmpty() && !pairFirst) pairSeconds = startToFirstFrame(pair, env);
        pairFirst = !pairFirst;
        if (seconds < 0 || pairSeconds < 0) {
            state.SkipWithError(kNoFirstFrame);
            return;
        }
        state.SetIterationTime(seconds);
        starts.push_back(seconds * 1000);
        pairStarts.push_back(pairSeconds * 1000);
    }
    state.counters["median_ms"] = median(starts);
    if (!pair.isEmpty()) {
        state.counters["pair_median_ms"] = median(pairStarts);
        state.counters["ratio"] = median(starts) / median(pairStarts);
    }
}

QString hostProgram() { return buildFolder() + QStringLiteral("/bundle/vantora_field_app"); }
QString minimalWindowProgram() { return buildFolder() + QStringLiteral("/bench/minimal_window_probe"); }
QString keyringFloorProgram() { return buildFolder() + QStringLiteral("/bench/keyring_floor_probe"); }

// The host beside its floor, the floor beside the minimal window.
void BM_HostFirstFrame(benchmark::State& state) { measureFirstFrame(state, hostProgram(), keyringFloorProgram()); }

void BM_MinimalWindowFirstFrame(benchmark::State& state) { measureFirstFrame(state, minimalWindowProgram()); }

void BM_KeyringFloorFirstFrame(benchmark::State& state) {
    measureFirstFrame(state, keyringFloorProgram(), minimalWindowProgram());
}

BENCHMARK(BM_HostFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_MinimalWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_KeyringFloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
