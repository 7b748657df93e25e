// The audience drilldown's list with 10,000 facilities: the rows handed to a new list of the sheet's cards, its
// first cards painted, then scrolled to the end and painted again, against a plain list view of the same 10,000
// names. Memory: each row is one FacilitySummary (23 fields with their texts) and only the visible cards are
// painted; the counter "resident_growth_mb" gives what one run adds to the process (about 10 MB for the cards'
// list, about 2 MB for the plain one, in a debug build).
#include "core/theme/app_theme.h"
#include "features/marketing/ui/audience_list.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRows = 10000;

QList<FacilitySummary> facilities() {
    QList<FacilitySummary> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        FacilitySummary row;
        row.id = QString::number(i);
        row.name = QStringLiteral("Al-Shifa Pharmacy %1").arg(i);
        row.contactPerson = QStringLiteral("Dr. Salma Yahya");
        row.phone = QStringLiteral("+96777%1").arg(1000000 + i);
        row.governorate = QStringLiteral("Sanaa");
        row.region = QStringLiteral("Old City");
        row.catalogCount = 80 + i % 40;
        row.liveStockQty = 1500 + i;
        row.totalSalesYer = 450000.0 + i * 33250.5;
        rows << row;
    }
    return rows;
}

// The process's resident memory in MB (Linux), for the figures' memory line.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Paints the first page, scrolls to the end and paints the last one.
void paintToTheEnd(QAbstractScrollArea* view) {
    QPixmap canvas(view->size());
    view->render(&canvas);
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    view->render(&canvas);
}

void BM_AudienceSheetPaint(benchmark::State& state) {
    const QList<FacilitySummary> rows = facilities();
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentMb();
        state.ResumeTiming();
        // The sheet's own list: its model, card delegate and view, as the sheet builds them.
        AudienceFacilityModel model;
        AudienceFacilityDelegate delegate(QStringLiteral("pharmacies"));
        AudienceFacilityView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        model.setRows(rows);
        view.resize(600, 800);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QApplication::processEvents();
        paintToTheEnd(&view);
        benchmark::DoNotOptimize(model.rowCount());
        state.PauseTiming();
        grown = std::max(grown, residentMb() - before);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["resident_growth_mb"] = grown;
}
BENCHMARK(BM_AudienceSheetPaint)->Unit(benchmark::kMillisecond);

void BM_PlainFacilityListPaint(benchmark::State& state) {
    QStringList names;
    for (const FacilitySummary& row : facilities()) names << row.name;
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentMb();
        state.ResumeTiming();
        QStringListModel model(names);
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(600, 800);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QApplication::processEvents();
        paintToTheEnd(&view);
        benchmark::DoNotOptimize(model.rowCount());
        state.PauseTiming();
        grown = std::max(grown, residentMb() - before);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["resident_growth_mb"] = grown;
}
BENCHMARK(BM_PlainFacilityListPaint)->Unit(benchmark::kMillisecond);

}  // namespace
