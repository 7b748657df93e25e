// 2,000 territories read from a reply, laid out and painted by the territory heatmap and scrolled to the end,
// against a plain QListView of their names doing the same; both report the resident memory afterwards.
#include "features/marketing/data/territory_intelligence.h"
#include "features/supervision/ui/territory_heatmap.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Compares two ways of showing the same parsed TerritoryIntelligence at 1280 by 900: a heatmap
// widget inside a scroll area, and a list view over the English names. Each iteration parses the
// shared reply text, builds its widgets, grabs the top, then scrolls to the end and grabs again.
// The grabs do the painting, since no event loop is run here. Construction and teardown are part
// of the time.
constexpr int territoryBenchRows = 2000;

const std::string& territoryBenchReply() {
    static const std::string text = [] {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int i = 0; i < territoryBenchRows; ++i) {
            // The three figures cycle with periods 40, 30 and 12, so a combination returns after
            // 120 rows. They are independent of each other: index 80 has 10 leads in total and 20
            // hot ones.
            rows.push_back({{"region__name_en", "Region " + std::to_string(i)},
                            {"region__name_ar", "المنطقة " + std::to_string(i)},
                            {"total_leads", 10 + i % 40},
                            {"hot_leads", i % 30},
                            {"conversions", i % 12}});
        }
        return nlohmann::ordered_json{{"territories", rows}, {"total_hot_leads", 900}}.dump();
    }();
    return text;
}

double territoryBenchResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Expects the caller to have grabbed the area once already; that first paint settles the layout,
// and with it the maximum used here.
void territoryBenchScrollToEnd(QAbstractScrollArea& area) {
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    QPixmap frame = area.grab();
    benchmark::DoNotOptimize(frame);
}

void BM_TerritoryHeatmap2k(benchmark::State& state) {
    for (auto _ : state) {
        const TerritoryIntelligence snapshot =
            TerritoryIntelligence::fromJson(nlohmann::ordered_json::parse(territoryBenchReply()));
        QScrollArea scroll;
        // Lets the scroll area size the column to its viewport's width and to the height its
        // layout asks for, which gives the scroll bar its range.
        scroll.setWidgetResizable(true);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* heatmap = new TerritoryHeatmap(column);
        layout->addWidget(heatmap);
        // The layout has to be in place before this call. From here the scroll area owns the
        // column, and with it the heatmap, so both go when the iteration ends.
        scroll.setWidget(column);
        scroll.resize(1280, 900);
        // Copies the rows into a shared constant vector, so the heatmap's data does not depend on
        // the snapshot's lifetime; the copy is timed too.
        heatmap->setTerritories(std::make_shared<const std::vector<TerritoryMetrics>>(snapshot.territories));
        scroll.show();
        QPixmap first = scroll.grab();
        benchmark::DoNotOptimize(first);
        territoryBenchScrollToEnd(scroll);
        if (heatmap->rowCount() != territoryBenchRows) state.SkipWithError("the rows did not arrive");
    }
    state.counters["resident_mb"] = territoryBenchResidentMb();
}

void BM_PlainListViewHeatmap2k(benchmark::State& state) {
    for (auto _ : state) {
        const TerritoryIntelligence snapshot =
            TerritoryIntelligence::fromJson(nlohmann::ordered_json::parse(territoryBenchReply()));
        QStringList names;
        names.reserve(territoryBenchRows);
        for (const TerritoryMetrics& row : snapshot.territories) names << row.regionNameEn;
        QStringListModel model(names);
        QListView view;
        // Lets the list take one item's size for every row instead of measuring all 2,000, which
        // keeps the baseline's layout cheap.
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(1280, 900);
        view.show();
        QPixmap first = view.grab();
        benchmark::DoNotOptimize(first);
        territoryBenchScrollToEnd(view);
    }
    state.counters["resident_mb"] = territoryBenchResidentMb();
}

BENCHMARK(BM_TerritoryHeatmap2k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainListViewHeatmap2k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
