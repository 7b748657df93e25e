// 10,000 newly registered users read from a follow-up reply into the outreach model, shown as painted cards and
// scrolled to the end, against a plain QListView of their names doing the same; both report resident memory.
#include "core/models/json_io.h"
#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/ui/follow_up_user_delegate.h"
#include "features/supervision/ui/follow_up_user_model.h"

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

// Each iteration parses the same cached reply into users, fills a fresh model and view, and runs
// one shared routine that paints the top and the end of the list. Only the model, delegate and
// view settings differ between the two benchmarks, so parsing weighs equally on both. A
// QApplication must exist before either runs, as Qt requires for widgets.
constexpr int outreachBenchUsers = 10000;

const std::string& outreachBenchReply() {
    static const std::string text = [] {
        const char* roles[] = {"SURGEON", "HOSPITAL_ADMIN", "PHARMACY", "WHOLESALER", "SUPPLIER", "PATIENT"};
        nlohmann::ordered_json users = nlohmann::ordered_json::array();
        for (int i = 0; i < outreachBenchUsers; ++i) {
            // User 5 gets id 7006, an Arabic name, phone 77 123-1005, role PATIENT and an empty
            // facility; user 13 is inactive, since 13 % 9 is 4. The phone suffix stays within 1000
            // to 9999, so it has four digits and repeats from user 9000 on.
            users.push_back({{"id", 7001 + i},
                             {"full_name", (i % 2 ? "محمد الحكيمي " : "Ahmed Saleh ") + std::to_string(i)},
                             {"phone_code", "+967"},
                             {"phone_number", "77 123-" + std::to_string(1000 + i % 9000)},
                             {"role", roles[i % 6]},
                             {"role_display", roles[i % 6]},
                             {"facility_name", i % 6 == 5 ? "" : "Al-Amal"},
                             {"facility_type", "Clinic"},
                             {"is_active", i % 9 != 4},
                             {"date_joined", "2026-11-20T10:00:00Z"}});
        }
        // Kept as text rather than as a JSON tree, so every iteration pays for parsing.
        return nlohmann::ordered_json{{"status", "success"}, {"data", {{"users", users}, {"has_more", false}}}}.dump();
    }();
    return text;
}

double outreachBenchResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The label is six characters long; what follows is padding, a number in kB and the unit.
        // A value of 204800 comes out as 200.
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

QList<FollowUpUser> outreachBenchParse() {
    const nlohmann::ordered_json body = nlohmann::ordered_json::parse(outreachBenchReply());
    QList<FollowUpUser> users;
    // Indexing a const JSON object requires the key to exist, and the reply built above always has
    // data. Each user is moved out of the returned list, not copied.
    for (FollowUpUser& user : jsonio::recordList<FollowUpUser>(body["data"], "users")) users.push_back(std::move(user));
    return users;
}

void outreachBenchShowAndScroll(QListView& view) {
    view.resize(1280, 900);
    view.show();
    // grab() paints at once, so no event loop is needed.
    QPixmap first = view.grab();
    benchmark::DoNotOptimize(first);
    // The maximum depends on the laid-out items, so it is read after the first paint.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QPixmap last = view.grab();
    benchmark::DoNotOptimize(last);
}

void BM_OutreachUserList10k(benchmark::State& state) {
    for (auto _ : state) {
        FollowUpUserModel model;
        model.setUsers(outreachBenchParse());
        // The view owns neither model nor delegate; both are declared before it and so outlive it.
        FollowUpUserDelegate delegate;
        QListView view;
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        outreachBenchShowAndScroll(view);
        if (model.rowCount() != outreachBenchUsers) state.SkipWithError("the users did not arrive");
    }
    // Read after the loop, when the last model and view are gone; it covers the whole process, the
    // cached reply included.
    state.counters["resident_mb"] = outreachBenchResidentMb();
}

void BM_PlainListViewUsers10k(benchmark::State& state) {
    for (auto _ : state) {
        QStringList names;
        // The full records are parsed here too, though only the names are kept.
        for (const FollowUpUser& user : outreachBenchParse()) names.push_back(user.fullName);
        QStringListModel model(names);
        QListView view;
        view.setModel(&model);
        outreachBenchShowAndScroll(view);
        if (model.rowCount() != outreachBenchUsers) state.SkipWithError("the users did not arrive");
    }
    state.counters["resident_mb"] = outreachBenchResidentMb();
}

}  // namespace

BENCHMARK(BM_OutreachUserList10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListViewUsers10k)->Unit(benchmark::kMillisecond);
