/*
 * Serves the notification centre and an empty background sync pull. All notification routes share
 * one in-memory store, which creates an account's list from the seed rows the first time any of
 * them asks for it. Reading routes count, filter and page that list, while the mark-read routes
 * change it in place, so the next count or page shows the change. Nothing is written to disk, and
 * a restart brings the seed state back.
 */
#include "tools/dev-backend/shell_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <vector>

using nlohmann::ordered_json;

namespace {

// The 13 seed rows exceed one page on purpose of paging: an unfiltered list fills page 1 with 10
// and leaves 3 for page 2.
constexpr int kNotificationsPageSize = 10;

// Rows are filled by position, and the neighbouring fields are nearly all plain strings, so
// swapping two fields here would compile and silently mix up the seed rows.
struct SeedNotification {
    const char* title;
    const char* message;
    const char* type;
    const char* typeDisplay;
    const char* category;
    const char* categoryDisplay;
    const char* link;  // nullptr: no link
    bool read;
};

// A mix of kinds, categories and links, a few already read, so every look of the centre shows up.
const std::vector<SeedNotification>& seedNotifications() {
    static const std::vector<SeedNotification> rows = {
        {"New lead assigned", "Al-Noor Clinic was added to your pipeline.", "INFO", "Information", "MARKETING",
         "Marketing", "/marketing/pipeline", false},
        {"Purchase order delayed", "PO-1042 is three days late.", "WARNING", "Warning", "PROCUREMENT", "Procurement",
         "/supplier/procurement", false},
        {"Critical lab value", "A patient result needs review today.", "CRITICAL", "Critical", "CLINICAL",
         "Clinical", nullptr, false},
        {"Campaign goal reached", "Spring outreach reached 100% of its target.", "SUCCESS", "Success", "MARKETING",
         "Marketing", "/marketing/campaigns", false},
        {"", "Scheduled maintenance tonight at 23:00.", "INFO", "Information", "SYSTEM", "System", "#", true},
        {"Stock running low", "Amoxicillin 500 mg is below its reorder level.", "WARNING", "Warning", "PHARMACY",
         "Pharmacy", "/ar/partner/pharmacy", false},
        {"Imaging ready", "Two scans were uploaded to PACS.", "INFO", "Information", "LAB_RAD", "Lab & Radiology",
         "/partner/radiology", true},
        {"Emergency alert", "The central hospital requests blood donors.", "DANGER", "Danger", "EMERGENCY",
         "Emergency", nullptr, false},
        {"Visit reminder", "Visit Dr. Salem's clinic before noon.", "INFO", "Information", "MARKETING", "Marketing",
         "/marketing/routing", true},
        {"Order confirmed", "PO-1038 was fulfilled.", "SUCCESS", "Success", "PROCUREMENT", "Procurement", nullptr,
         true},
        {"Profile incomplete", "Add your city to complete your profile.", "INFO", "Information", "SYSTEM", "System",
         "/profile/edit", false},
        {"New registrations", "Five new users registered in your area.", "INFO", "Information", "MARKETING",
         "Marketing", "/marketing/users/follow-up", false},
        {"Weekly summary", "Your weekly performance report is ready.", "INFO", "Information", "MARKETING",
         "Marketing", "/marketing/performance", true},
    };
    return rows;
}

// Ids come from one counter shared by all accounts: the first account seen gets 1 to 13 and the
// second 14 to 26. An id therefore belongs to one account only.
struct NotificationStore {
    std::map<qint64, std::vector<ordered_json>> byAccount;
    qint64 nextId = 1;

    // Returns the account's own list, seeding it on first use. The reference allows changes in
    // place and stays valid when other accounts are added, because a std::map does not move its
    // elements on insertion.
    std::vector<ordered_json>& of(const DevAccount& account) {
        auto it = byAccount.find(account.id);
        if (it != byAccount.end()) return it->second;
        std::vector<ordered_json> list;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        int minutesAgo = 5;
        for (const auto& row : seedNotifications()) {
            // A missing link has to become an explicit JSON null, as a string cannot be built from
            // a null pointer. Rows seeded as read still start with a null read_at.
            list.push_back({
                {"id", nextId++},
                {"title", row.title},
                {"message", row.message},
                {"notification_type", row.type},
                {"notification_type_display", row.typeDisplay},
                {"category", row.category},
                {"category_display", row.categoryDisplay},
                {"priority", "NORMAL"},
                {"link", row.link ? ordered_json(row.link) : ordered_json(nullptr)},
                {"metadata", ordered_json::object()},
                {"is_read", row.read},
                {"read_at", nullptr},
                {"created_at", now.addSecs(-60 * minutesAgo).toString(Qt::ISODate).toStdString()},
                {"sender_name", "System"},
            });
            // Each row is 47 minutes older than the one before, from 5 minutes to 5 + 12 * 47 =
            // 569, which makes the stored order newest first. The list route relies on this and
            // does not sort.
            minutesAgo += 47;
        }
        return byAccount.emplace(account.id, std::move(list)).first->second;
    }

    // Counts by looking at each entry, so no separate counter has to be kept in step. Each entry
    // must hold a boolean is_read.
    static int unread(const std::vector<ordered_json>& list) {
        int count = 0;
        for (const auto& n : list) count += n["is_read"].get<bool>() ? 0 : 1;
        return count;
    }
};

}  // namespace

// The notification handlers each hold a shared pointer to the store, which keeps it alive after
// this function returns.
void registerShellRoutes(DevBackend& backend) {
    auto store = std::make_shared<NotificationStore>();

    // The background pull of the offline cache: this backend keeps no patients or appointments.
    backend.route("GET", "mobile/sync/pull/", [&backend](const DevRequest& request) {
        if (!backend.requireAccount(request)) return DevBackend::unauthorized();
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        return DevReply::json(200, DevBackend::envelope({{"patients", ordered_json::array()},
                                                         {"appointments", ordered_json::array()},
                                                         {"server_timestamp", now.toStdString()}}));
    });

    backend.route("GET", "marketing/notifications/unread-count/", [&backend, store](const DevRequest& request) {
        const DevAccount* account = backend.requireAccount(request);
        if (!account) return DevBackend::unauthorized();
        return DevReply::json(200, DevBackend::envelope({{"unread_count", NotificationStore::unread(store->of(*account))}}));
    });

    backend.route("POST", "marketing/notifications/mark-all-read/", [&backend, store](const DevRequest& request) {
        const DevAccount* account = backend.requireAccount(request);
        if (!account) return DevBackend::unauthorized();
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        // Entries already read keep their earlier read_at. The flag has to be tested before it is
        // set, or no entry would get a time.
        for (auto& n : store->of(*account)) {
            if (!n["is_read"].get<bool>()) n["read_at"] = now.toStdString();
            n["is_read"] = true;
        }
        return DevReply::json(200, DevBackend::envelope(nullptr, QStringLiteral("All notifications marked as read.")));
    });

    backend.route("POST", "marketing/notifications/:id/mark-read/", [&backend, store](const DevRequest& request) {
        const DevAccount* account = backend.requireAccount(request);
        if (!account) return DevBackend::unauthorized();
        bool ok = false;
        const qint64 id = request.param(QStringLiteral("id")).toLongLong(&ok);
        // An id that is not a number gets the same 404 as one that is not in the caller's list,
        // which includes ids of other accounts.
        if (!ok) return DevBackend::failure(404, QStringLiteral("Notification not found."));
        for (auto& n : store->of(*account)) {
            if (n["id"].get<qint64>() != id) continue;
            // Marking an entry a second time still succeeds but leaves the first read time as it
            // was.
            if (!n["is_read"].get<bool>())
                n["read_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
            n["is_read"] = true;
            return DevReply::json(200, DevBackend::envelope(n, QStringLiteral("Notification marked as read.")));
        }
        return DevBackend::failure(404, QStringLiteral("Notification not found."));
    });

    backend.route("GET", "marketing/notifications/", [&backend, store](const DevRequest& request) {
        const DevAccount* account = backend.requireAccount(request);
        if (!account) return DevBackend::unauthorized();
        const QString category = request.query.queryItemValue(QStringLiteral("category"));
        const bool unreadOnly = request.query.queryItemValue(QStringLiteral("unread_only")) == QLatin1String("true");
        // A missing or non-numeric page converts to 0 and a negative one stays negative; both are
        // raised to 1.
        const int page = qMax(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
        const auto& all = store->of(*account);
        std::vector<ordered_json> matching;
        for (const auto& n : all) {
            // An empty category means no filter. Filtering comes before paging, so pages are cut
            // from the matching rows only.
            if (!category.isEmpty() && QString::fromStdString(n["category"].get<std::string>()) != category) continue;
            if (unreadOnly && n["is_read"].get<bool>()) continue;
            matching.push_back(n);
        }
        ordered_json items = ordered_json::array();
        // The cast comes before the multiplication, so a huge page number does not overflow int.
        // Page 2 starts at index 10; a page past the end gives an empty list and has_more false.
        const std::size_t first = static_cast<std::size_t>(page - 1) * kNotificationsPageSize;
        for (std::size_t i = first; i < matching.size() && i < first + kNotificationsPageSize; ++i) items.push_back(matching[i]);
        // The unread count covers the account's whole list, whatever the filters, while has_more
        // refers to the filtered rows.
        return DevReply::json(200, DevBackend::envelope({{"notifications", items},
                                                         {"unread_count", NotificationStore::unread(all)},
                                                         {"has_more", first + kNotificationsPageSize < matching.size()},
                                                         {"page", page}}));
    });
}
