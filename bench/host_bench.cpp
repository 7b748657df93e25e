// Start-up cost of the Linux host: from process start to its first frame with the real app.so, beside the same
// measure for the smallest Qt window program and for its floor (that window shown after the keyring reads the host
// awaits before its first frame), in one run.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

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

// One start that is not counted comes first, so that every counted start finds the program's files in the
// page cache and the keyring's new collection already opened once, as any start after the first does.
void measureFirstFrame(benchmark::State& state, const QString& program) {
    if (!QFileInfo::exists(program)) {
        state.SkipWithError("program not built");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TRELLON_HOST_REPORT_FRAMES"), QStringLiteral("1"));
    env.insert(QStringLiteral("TRELLON_HOST_CLOSE_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    if (startToFirstFrame(program, env) < 0) {
        state.SkipWithError(kNoFirstFrame);
        return;
    }
    for (auto _ : state) {
        const double seconds = startToFirstFrame(program, env);
        if (seconds < 0) {
            state.SkipWithError(kNoFirstFrame);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_HostFirstFrame(benchmark::State& state) {
    measureFirstFrame(state, buildFolder() + QStringLiteral("/bundle/vantora_field_app"));
}

void BM_MinimalWindowFirstFrame(benchmark::State& state) {
    measureFirstFrame(state, buildFolder() + QStringLiteral("/bench/minimal_window_probe"));
}

void BM_KeyringFloorFirstFrame(benchmark::State& state) {
    measureFirstFrame(state, buildFolder() + QStringLiteral("/bench/keyring_floor_probe"));
}

BENCHMARK(BM_HostFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MinimalWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeyringFloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
