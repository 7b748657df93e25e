// The smart route's timeline with 2,000 stops built, painted and scrolled to the end, against a plain QListView
// of the same titles; and one 4000 x 3000 photo turned into the visit's proof file. Each reports the resident
// memory afterwards (the peak for the photo).
#include "core/models/lead.h"
#include "core/platform/image_compressor.h"
#include "features/marketing/ui/route_stop_delegate.h"
#include "features/marketing/ui/route_stop_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int fieldBenchStops = 2000;

QList<Lead> fieldBenchRoute() {
    QList<Lead> stops;
    stops.reserve(fieldBenchStops);
    for (int i = 0; i < fieldBenchStops; ++i) {
        Lead stop;
        stop.id = QString::number(1000 + i);
        stop.facilityName = QStringLiteral("Clinic %1").arg(i);
        // Every third stop, from index 0 on, has no address: 667 of the 2,000, so the delegate
        // also meets stops without one.
        stop.address = i % 3 ? QStringLiteral("Street %1, Sana'a").arg(i) : QString();
        // One arg() call fills both markers, so stop 7 lies at 15.7,44.7.
        stop.gpsCoordinates = QStringLiteral("15.%1,44.%1").arg(i);
        stop.classification = QStringLiteral("B");
        stop.leadScore = i % 100;
        stops << stop;
    }
    return stops;
}

double fieldBenchMemoryMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The key must include its colon, since the number is cut out right after the key's
        // length. VmRSS is the present resident size, VmHWM the highest so far; both are given in
        // kB.
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void fieldBenchScrollToEnd(QListView& view) {
    QPixmap first = view.grab();
    benchmark::DoNotOptimize(first);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QPixmap last = view.grab();
    benchmark::DoNotOptimize(last);
}

void BM_RouteTimelinePaint(benchmark::State& state) {
    const QList<Lead> route = fieldBenchRoute();
    for (auto _ : state) {
        RouteStopModel model;
        RouteStopDelegate delegate;
        model.setStops(route);
        QListView view;
        // The view takes one row's size for all rows, so the scroll range is right only while
        // stops with and without an address are equally high.
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.resize(1280, 900);
        view.show();
        fieldBenchScrollToEnd(view);
    }
    state.counters["resident_mb"] = fieldBenchMemoryMb("VmRSS:");
}

void BM_PlainStopListPaint(benchmark::State& state) {
    const QList<Lead> route = fieldBenchRoute();
    for (auto _ : state) {
        QStringList titles;
        titles.reserve(fieldBenchStops);
        // The titles come from the timeline's own model, so both lists show the same texts. They
        // are made inside the loop and count towards the plain list's time.
        for (const Lead& stop : route) titles << RouteStopModel::titleOf(stop);
        QStringListModel model(titles);
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(1280, 900);
        view.show();
        fieldBenchScrollToEnd(view);
    }
    state.counters["resident_mb"] = fieldBenchMemoryMb("VmRSS:");
}

void BM_CompressProofPhoto(benchmark::State& state) {
    QTemporaryDir folder;
    const QString source = QDir(folder.path()).filePath(QStringLiteral("camera.jpg"));
    {
        // The photo's pixels take 4000 * 3000 * 4 bytes, 48 million in all. The enclosing block
        // frees them before the timed loop, which needs only the saved file.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            // Format_RGB32 stores one QRgb per pixel, which makes this cast valid; another format
            // would need other code here.
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            // The channels wrap at 256, so the pixel at x 300, y 10 gets 44, 10 and 54.
            for (int x = 0; x < photo.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        photo.save(source, "JPEG", 92);
    }
    const QString target = QDir(folder.path()).filePath(QStringLiteral("proof_compressed.jpg"));
    for (auto _ : state) {
        const auto made = compressImageToJpegNow(source, target, JpegCompression{});
        if (!made) state.SkipWithError("no proof file");
        benchmark::DoNotOptimize(made);
    }
    // The size is read while the temporary folder still exists; it is deleted with its files when
    // the function returns.
    state.counters["proof_kb"] = double(QFileInfo(target).size()) / 1024.0;
    // The peak never falls during the process's life, so it also covers the making of the test
    // photo and the benchmarks run before this one.
    state.counters["peak_mb"] = fieldBenchMemoryMb("VmHWM:");
}

// Wall time is used, so that waiting for the disk or for other threads counts too.
BENCHMARK(BM_RouteTimelinePaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainStopListPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompressProofPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
