// 10,000 team activities read from a page reply into the feed's model, shown by its card list, painted and
// scrolled to the end, against a plain QListView over a QStringListModel of their titles doing the same; both
// report the resident memory afterwards.
#include "features/supervision/data/team_activity_page.h"
#include "features/supervision/ui/activity_card_delegate.h"
#include "features/supervision/ui/team_activity_list_model.h"
#include "features/supervision/ui/team_activity_list_view.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs one path through two views: a reply text, built on first use and then shared, is parsed in
// each iteration into a TeamActivityPage, loaded into a model and drawn at 1280 by 900. No event
// loop is run here, so the two grabs in the scroll helper force the painting, one at the top and
// one at the end. Parsing and teardown are timed in both benchmarks, so their difference comes
// from the models, the views and the preparation of the titles.
constexpr int teamFeedBenchRows = 10000;

const std::string& teamFeedBenchReply() {
    static const std::string text = [] {
        // The row index modulo 4 picks both the note and the rep id, so index 3 gets rep 103 and
        // an empty note, while the other rows differ in text length and script.
        const char* const notes[] = {"Samples left with the head nurse.",
                                     "Doctor asked for a demo next week and wants the price sheet by Sunday.",
                                     "الطبيب مهتم بالعرض الجديد ويطلب عينات إضافية.", ""};
        nlohmann::ordered_json activities = nlohmann::ordered_json::array();
        for (int i = 0; i < teamFeedBenchRows; ++i) {
            activities.push_back(
                {{"id", i + 1},
                 {"lead", std::to_string(1000 + i)},
                 {"rep_details", {{"id", 100 + i % 4}, {"username", "rep"}, {"full_name", "Ali Saleh"}}},
                 {"lead_name", "Dr. Noor " + std::to_string(i)},
                 {"lead_facility", "Al-Noor Clinic " + std::to_string(i)},
                 {"status", i % 3 ? "completed" : "planned"},
                 {"scheduled_date", "2026-03-05T14:30:00Z"},
                 {"notes", notes[i % 4]},
                 {"manager_feedback", i % 5 ? "" : "Push the demo date."},
                 {"is_gps_verified", i % 2 == 0}});
        }
        return nlohmann::ordered_json{
            {"kpis", {{"total_visits", teamFeedBenchRows}}}, {"activities", activities}, {"has_more", false}}
            .dump();
    }();
    return text;
}

// Takes the number that follows "VmRSS:" in kB and divides it by 1024, so 204800 gives 200. Gives
// 0 where the file cannot be opened or has no such line.
double teamFeedBenchResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void teamFeedBenchScrollToEnd(QAbstractScrollArea& area) {
    // This grab must come before the maximum is read: an item view may put off its layout until it
    // paints, and the scroll range is only known after that.
    QPixmap first = area.grab();
    benchmark::DoNotOptimize(first);
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    QPixmap last = area.grab();
    benchmark::DoNotOptimize(last);
}

void BM_TeamActivityFeed10k(benchmark::State& state) {
    for (auto _ : state) {
        const TeamActivityPage page = TeamActivityPage::fromJson(nlohmann::ordered_json::parse(teamFeedBenchReply()));
        TeamActivityListModel model;
        TeamActivityListView view(&model);
        view.resize(1280, 900);
        model.setActivities(page.activities, false);
        view.show();
        teamFeedBenchScrollToEnd(view);
        if (model.activityCount() != teamFeedBenchRows) state.SkipWithError("the rows did not arrive");
    }
    // Read once the last iteration's model and view are gone, so it reports what the whole process
    // still holds, not the live size of one feed.
    state.counters["resident_mb"] = teamFeedBenchResidentMb();
}

void BM_PlainListViewFeed10k(benchmark::State& state) {
    for (auto _ : state) {
        const TeamActivityPage page = TeamActivityPage::fromJson(nlohmann::ordered_json::parse(teamFeedBenchReply()));
        QStringList titles;
        titles.reserve(teamFeedBenchRows);
        for (const FieldVisitRecord& activity : page.activities) titles << ActivityCardDelegate::titleText(activity);
        QStringListModel model(titles);
        QListView view;
        view.setModel(&model);
        view.resize(1280, 900);
        view.show();
        teamFeedBenchScrollToEnd(view);
    }
    state.counters["resident_mb"] = teamFeedBenchResidentMb();
}

BENCHMARK(BM_TeamActivityFeed10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainListViewFeed10k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
