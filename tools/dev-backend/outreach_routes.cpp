/*
 * Answers the outreach endpoints of the development backend from a seeded in-memory list of
 * platform users. Registration builds one data set, and the handlers that work on users and
 * threads share it, so outreach logs, notes and conversions stay visible to later requests for as
 * long as the handlers live. A user is linked to a strategy thread through a lead id: conversion
 * sends the user to the shared marketing pipeline and keeps the id that comes back, and the detail
 * endpoint uses that id to find the notes. Conversions yield real pipeline ids only once the
 * marketing routes are registered; until then a local id is used. Visit dossiers come from the
 * marketing data, with some figures computed from the visit id.
 */
#include "tools/dev-backend/outreach_routes.h"

#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/marketing_routes.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using OutreachJson = nlohmann::ordered_json;

// The count is a multiple of the six role seeds, so an unfiltered list holds exactly 50 users of
// each role.
constexpr int outreachUserCount = 300;
constexpr int outreachPageSize = 20;
// User ids run without gaps from here, 7001 to 7300. The detail endpoint depends on that: it
// subtracts this value from an id to get back the seed index.
constexpr qint64 outreachFirstUserId = 7001;

// An empty facilityType marks a role without a workplace; the seeding then leaves the facility
// name empty too.
struct OutreachRoleSeed {
    const char* role;
    const char* display;
    const char* facilityType;
};

// The order matters. A user's role is picked by i % 6, and the seeding also gives the "General
// Surgery" specialization to i % 6 == 0, so the surgeon entry has to stay first and the list six
// long for the two to agree.
const std::vector<OutreachRoleSeed> outreachRoleSeeds = {
    {"SURGEON", "Doctor", "Clinic"},          {"HOSPITAL_ADMIN", "Hospital Admin", "Hospital"},
    {"PHARMACY", "Pharmacy", "Pharmacy"},     {"WHOLESALER", "Wholesaler", "Warehouse"},
    {"SUPPLIER", "Supplier", "Distributor"},  {"PATIENT", "Patient", ""},
};

// The seeding repeats the lengths of these name lists as literal moduli (12, 8 and 6), so removing
// an entry without changing the modulus would read past the end of the array.
const char* const outreachFirstNames[] = {"محمد", "Ahmed", "فاطمة", "Khaled", "عائشة", "Yousef",
                                          "مريم", "Hamza", "سلمى", "Nabil", "عبدالله", "Rania"};
const char* const outreachLastNames[] = {"الحكيمي", "Saleh", "العريقي", "Bamatraf", "الشامي", "Al-Awlaki",
                                         "المقطري", "Haidara"};
// Indexed by i % 6, in step with the roles, so each role with a workplace gets one fixed name:
// every surgeon's facility starts with the first entry, every hospital admin's with the second.
const char* const outreachFacilities[] = {"دار الشفاء", "Al-Amal", "Sana'a Care", "النور", "Aden Gate", "الرحمة"};

// The record is kept in the shape the list endpoint sends, so a field added to it reaches the
// client unchanged. The joining time is held a second time as a QDateTime so that the filters need
// not parse text. An empty leadId means the user has no lead yet, and logs run newest first.
struct OutreachUser {
    OutreachJson record;
    QDateTime joined;
    std::string leadId;
    std::vector<OutreachJson> logs;
};

// The handlers hold this through a shared pointer. The user list does not grow after seeding,
// which keeps the pointers handed out by user() valid while a handler works with them.
struct OutreachData {
    std::vector<OutreachUser> users;
    // Notes are appended, so a thread runs oldest first here and is reversed for display. The key
    // is any lead id, including leads that belong to none of the users.
    std::map<std::string, std::vector<OutreachJson>> threads;  // by lead id
    // Shared by the seeded notes and those added later, so ids stay unique across threads. Seeding
    // uses 90001 to 90030, and the first note added by a request gets 90031.
    qint64 nextNoteId = 90001;

    // A linear search by the record's id; null when there is no such user. Handlers turn path text
    // into a number first, and text that is no number becomes 0, which lies outside the seeded
    // range and so ends here as null.
    OutreachUser* user(qint64 id) {
        for (auto& user : users)
            if (user.record["id"] == id) return &user;
        return nullptr;
    }
};

// Reads a field as text whatever its type: a missing or null field gives "", a string its bare
// content, and anything else its JSON form, so the number 7001 becomes "7001". A string must not
// go through dump(), which would add quotes. A value that is not an object has no fields to find
// and also gives "".
std::string outreachText(const OutreachJson& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Joins the code and the number and drops spaces and dashes, so "+967" with "77 100-7919" gives
// "+967771007919". The leading plus stays; the message link cuts it off itself.
std::string outreachContactNumber(const OutreachJson& user) {
    std::string number = outreachText(user, "phone_code") + outreachText(user, "phone_number");
    std::erase_if(number, [](char c) { return c == ' ' || c == '-'; });
    return number;
}

// Every value derives from the index i, so two runs give the same users, and only the dates move
// with the start time. Other code relies on the patterns, such as i % 10 == 3 for users who start
// with a lead.
std::shared_ptr<OutreachData> seedOutreachData() {
    auto data = std::make_shared<OutreachData>();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < outreachUserCount; ++i) {
        const OutreachRoleSeed& role = outreachRoleSeeds[size_t(i) % outreachRoleSeeds.size()];
        // The factors 7 and 5 share no divisor with 12 and 8, so the steps reach every name in
        // both lists. Pairs repeat after 24 users, so a full name does not identify anyone; the id
        // and username do.
        const std::string first = outreachFirstNames[(i * 7) % 12];
        const std::string last = outreachLastNames[(i * 5) % 8];
        // Goes back i % 60 whole days plus i * 37 seconds, so i = 2 joined two days and 74 seconds
        // before the start. Each timeframe filter therefore finds some users right after the
        // start, and the oldest joined just over 59 days before.
        const QDateTime joined = now.addSecs(-qint64(i % 60) * 86400 - qint64((i * 37) % 86000));
        const std::string facility =
            *role.facilityType ? std::string(outreachFacilities[i % 6]) + " " + role.facilityType : std::string();
        OutreachUser user;
        user.joined = joined;
        // The phone number always has seven digits after "77 ": i = 1 gives 1007919, which
        // insert(3, "-") turns into "100-7919". Every ninth user, beginning with i = 4, is
        // suspended. The last login is a day after joining and never in the future, because the
        // users who joined less than a day ago have i divisible by 60, hence by 4, and so have a
        // null login.
        user.record = {{"id", outreachFirstUserId + i},
                       {"username", "user" + std::to_string(outreachFirstUserId + i)},
                       {"first_name", first},
                       {"last_name", last},
                       {"full_name", first + " " + last},
                       {"email", "user" + std::to_string(outreachFirstUserId + i) + "@example.ye"},
                       {"phone_code", "+967"},
                       {"phone_number", "77 " + std::to_string(1000000 + (i * 7919) % 9000000).insert(3, "-")},
                       {"role", role.role},
                       {"role_display", role.display},
                       {"specialization", i % 6 == 0 ? "General Surgery" : ""},
                       {"facility_name", facility},
                       {"facility_type", role.facilityType},
                       {"is_active", i % 9 != 4},
                       {"date_joined", joined.toString(Qt::ISODate).toStdString()},
                       {"last_login", i % 4 == 0 ? OutreachJson(nullptr)
                                                 : OutreachJson(joined.addDays(1).toString(Qt::ISODate).toStdString())},
                       {"notes", ""}};
        // A few users already have a lead with a strategy thread.
        if (i % 10 == 3) {
            // This has the same form as the fallback id in outreachConvert, so i = 3 gives
            // "U-7004" in both places. The note has to be stored under exactly this id, since the
            // detail endpoint looks it up by the user's leadId.
            user.leadId = "U-" + std::to_string(outreachFirstUserId + i);
            data->threads[user.leadId].push_back({{"id", data->nextNoteId++},
                                                  {"author", "Sara Al-Hakimi"},
                                                  {"interaction_type", "Phone Call"},
                                                  {"content", "Interested in the e-prescription module; asked for a demo."},
                                                  {"next_action", i % 20 == 3 ? "Book the live demo" : ""},
                                                  {"created_at", joined.addDays(1).toString(Qt::ISODate).toStdString()}});
        }
        data->users.push_back(std::move(user));
    }
    return data;
}

// All given filters must hold. An empty filter, or a status or timeframe value not listed here,
// excludes nobody, while an unknown role matches nobody.
bool outreachMatches(const OutreachUser& user, const QUrlQuery& query, const QDateTime& now) {
    const OutreachJson& r = user.record;
    // Full decoding is needed because the search text may hold percent-encoded Arabic or spaces,
    // which must become plain text before the comparison.
    const QString q = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    if (!q.isEmpty()) {
        // The phone is searched in its joined form, so "771007919" finds the number that the
        // record shows as "77 100-7919".
        const QString haystack = QString::fromStdString(outreachText(r, "full_name") + " " + outreachContactNumber(r) +
                                                        " " + outreachText(r, "facility_name"));
        if (!haystack.contains(q, Qt::CaseInsensitive)) return false;
    }
    const QString role = query.queryItemValue(QStringLiteral("role"));
    if (!role.isEmpty() && QString::fromStdString(outreachText(r, "role")) != role) return false;
    const QString status = query.queryItemValue(QStringLiteral("status"));
    if (status == QLatin1String("active") && !r["is_active"].get<bool>()) return false;
    if (status == QLatin1String("suspended") && r["is_active"].get<bool>()) return false;
    const QString timeframe = query.queryItemValue(QStringLiteral("timeframe"));
    // Age is measured in seconds against the time of the request, so a user drops out of a
    // timeframe while the backend keeps running. "today" is different: it compares calendar dates
    // in UTC, so a user who joined an hour ago is left out if midnight UTC has passed since.
    const qint64 age = user.joined.secsTo(now);
    if (timeframe == QLatin1String("today") && user.joined.date() != now.date()) return false;
    if (timeframe == QLatin1String("3days") && age > 3 * 86400) return false;
    if (timeframe == QLatin1String("week") && age > 7 * 86400) return false;
    if (timeframe == QLatin1String("30days") && age > 30 * 86400) return false;
    return true;
}

// Counts whatever list it is given; the caller passes all matches rather than one page, so the
// figures stay the same while paging. Suppliers and patients count only in the total: with no
// filter that is 300, while the four role counts add up to 200.
OutreachJson outreachKpis(const std::vector<const OutreachUser*>& users) {
    int doctors = 0, hospitals = 0, pharmacies = 0, wholesalers = 0;
    for (const OutreachUser* user : users) {
        const std::string role = outreachText(user->record, "role");
        doctors += role == "SURGEON";
        hospitals += role == "HOSPITAL_ADMIN";
        pharmacies += role == "PHARMACY";
        wholesalers += role == "WHOLESALER";
    }
    return {{"total_users_count", users.size()},
            {"doctors_count", doctors},
            {"hospitals_count", hospitals},
            {"pharmacies_count", pharmacies},
            {"wholesalers_count", wholesalers}};
}

// Turns one user into a target lead of the pipeline; answers the lead's id.
std::string outreachConvert(const DevBackend& backend, OutreachUser& user, const OutreachJson& fields) {
    // The const operator[] of the JSON library requires the key to exist, so fields that could be
    // absent are read through outreachText instead.
    const OutreachJson& r = user.record;
    const std::string role = outreachText(r, "role");
    // A user without a facility, such as a patient, appears in the pipeline under the full name,
    // so the lead's title is not blank. A request without a classification gives "B".
    OutreachJson lead = {{"facility_name", outreachText(r, "facility_name").empty() ? outreachText(r, "full_name")
                                                                                   : outreachText(r, "facility_name")},
                         {"phy_name", outreachText(r, "full_name")},
                         {"phone", outreachContactNumber(r)},
                         {"pipeline_stage", "new"},
                         {"classification", outreachText(fields, "classification").empty()
                                                ? "B"
                                                : outreachText(fields, "classification")}};
    // Other roles send no lead_type at all, which leaves the pipeline's own default in place;
    // writing an empty value here would override it.
    if (role == "PHARMACY") lead["lead_type"] = "PHARMACY";
    else if (role == "HOSPITAL_ADMIN") lead["lead_type"] = "HOSPITAL";
    // A campaign id sent as text or null is ignored rather than passed on, so the lead keeps the
    // default campaign value.
    if (fields.contains("campaign_id") && fields["campaign_id"].is_number_integer()) lead["campaign"] = fields["campaign_id"];
    // An empty answer means the pipeline does not exist yet. The user still gets an id built from
    // the user id, so notes and the detail endpoint have a key to work with.
    const QString id = addDevPipelineLead(backend, lead);
    user.leadId = id.isEmpty() ? "U-" + outreachText(r, "id") : id.toStdString();
    return user.leadId;
}

// Fills the user's full name into the chosen text. An unknown kind gives an empty string, which
// the caller takes as the sign to refuse, so a new template must never produce empty text.
QString outreachPreview(const std::string& templateKind, const OutreachJson& user) {
    const QString name = QString::fromStdString(outreachText(user, "full_name"));
    if (templateKind == "welcome")
        return QStringLiteral("مرحباً %1 👋\nWelcome to Trellon! Your account is ready. Reply here and we will help you "
                              "set up your workspace today.")
            .arg(name);
    if (templateKind == "demo_offer")
        return QStringLiteral("Hello %1, we would love to show you the cloud clinic live: appointments, e-prescriptions "
                              "and billing in 20 minutes. Which day suits you?")
            .arg(name);
    if (templateKind == "b2b_catalog")
        return QStringLiteral("Dear %1, this week's wholesale catalogue is out with special prices for new partners. "
                              "Shall I send you the list?")
            .arg(name);
    if (templateKind == "support_check")
        return QStringLiteral("Hi %1, just checking in: is everything working well on your account? Our support team "
                              "is one message away.")
            .arg(name);
    return {};
}

// The adoption figures are computed from the seed index and stay the same between calls. Index 10,
// for example, has 370 patients, hence 740 appointments, 555 prescriptions and, by integer
// division, 123 labs and 61 rads.
OutreachJson outreachDossier(const OutreachUser& user, const std::vector<OutreachJson>& thread, int index) {
    const OutreachJson& r = user.record;
    const bool active = r["is_active"].get<bool>();
    static const char* const grades[] = {"CHAMPION", "ACTIVE", "MODERATE", "DORMANT", "INACTIVE"};
    // Active users cycle through the first four grades, with scores 95, 73, 51 and 29; the last
    // grade is kept for suspended users, whose score is 0. Index 10 gives 10 % 4 = 2, so
    // "MODERATE" with 51.
    const int grade = active ? index % 4 : 4;
    const int patients = active ? (index * 37) % 900 : 0;
    OutreachJson threads = OutreachJson::array();
    // Reverses the thread so the newest note comes first, matching the outreach logs, which are
    // already stored in that order.
    for (auto it = thread.rbegin(); it != thread.rend(); ++it) threads.push_back(*it);
    return {{"id", r["id"]},
            {"username", r["username"]},
            {"full_name", r["full_name"]},
            {"phone", outreachContactNumber(r)},
            {"email", r["email"]},
            {"role", r["role"]},
            {"role_display", r["role_display"]},
            {"facility_display",
             outreachText(r, "facility_name").empty() ? OutreachJson("Independent Practice") : r["facility_name"]},
            {"date_joined", r["date_joined"]},
            {"lead_id", user.leadId.empty() ? OutreachJson(nullptr) : OutreachJson(user.leadId)},
            {"adoption",
             {{"is_active_facility", active},
              {"total_patients", patients},
              {"total_appointments", patients * 2},
              {"monthly_appointments", patients / 5},
              {"total_rx_written", patients * 3 / 2},
              {"monthly_rx_written", patients / 4},
              {"total_labs", patients / 3},
              {"total_rads", patients / 6},
              {"total_labs_rad", patients / 3 + patients / 6},
              {"total_billed_yer", patients * 4500.0},
              {"last_activity_date", active ? r["last_login"] : OutreachJson(nullptr)},
              {"adoption_score", active ? 95 - grade * 22 : 0},
              {"adoption_grade", grades[grade]}}},
            {"threads", threads},
            {"outreach_logs", user.logs}};
}

// Both arguments must be objects with an "id". The defaults of value() stand in only for absent
// keys; a key that holds null passes through as null.
OutreachJson outreachVisitDossier(const OutreachJson& visit, const OutreachJson& lead) {
    const qint64 id = visit["id"].get<qint64>();
    // The representative's details may be absent or something other than an object, and value()
    // throws on a non-object, so the type is checked before the name is read.
    const auto rep = visit.find("rep_details");
    // Figures that are not read from the visit follow from its id and so do not change between
    // calls. Visit 9 gets 15 + 9 = 24 minutes, an empty collaterals list because 9 is divisible by
    // 3, no doctor node because it is odd, and 49 prescriptions. The GPS flag is forced to a
    // boolean: null or text becomes false. The photo link falls back to "photo_proof" when
    // "photo_proof_url" is absent.
    OutreachJson dossier = {
        {"id", id},
        {"lead_id", lead["id"]},
        {"lead_name", visit.value("lead_name", OutreachJson(nullptr))},
        {"lead_facility", visit.value("lead_facility", OutreachJson(nullptr))},
        {"lead_phone", lead.value("phone", OutreachJson(""))},
        {"lead_address", visit.value("lead_address", OutreachJson(nullptr))},
        {"lead_gps", visit.value("lead_gps", OutreachJson(nullptr))},
        {"rep_name", rep != visit.end() && rep->is_object() ? rep->value("full_name", OutreachJson(nullptr))
                                                             : OutreachJson(nullptr)},
        {"rep_phone", "+967771234567"},
        {"visit_type", visit.value("visit_type", OutreachJson(nullptr))},
        {"status", visit.value("status", OutreachJson("completed"))},
        {"scheduled_date", visit.value("scheduled_date", OutreachJson(nullptr))},
        {"check_in_time", visit.value("check_in_time", OutreachJson(nullptr))},
        {"check_out_time", nullptr},
        {"duration_minutes", 15 + id % 40},
        {"notes", visit.value("notes", OutreachJson(""))},
        {"manager_feedback", visit.value("manager_feedback", OutreachJson(""))},
        {"doctor_signature_url", visit.value("doctor_signature_url", OutreachJson(nullptr))},
        {"photo_proof_url", visit.value("photo_proof_url", visit.value("photo_proof", OutreachJson(nullptr)))},
        {"gps_location", visit.value("gps_location", OutreachJson(nullptr))},
        {"is_gps_verified", visit.value("is_gps_verified", OutreachJson(false)).is_boolean()
                                ? visit.value("is_gps_verified", OutreachJson(false))
                                : OutreachJson(false)},
        {"collaterals_given", id % 3 == 0 ? OutreachJson::array()
                                          : OutreachJson::array({{{"name", "Amoxicillin 500mg samples"}, {"quantity", 4}},
                                                                 {{"name", "Clinic brochure"}, {"quantity", 10}}})},
        {"rx_telemetry",
         {{"has_doctor_node", id % 2 == 0},
          {"total_prescriptions", 40 + id % 90},
          {"prescriptions_after_visit", id % 17},
          {"last_prescription_date", nullptr}}}};
    return dossier;
}

// Path parts are percent-decoded here, so a lead id with encoded characters matches the plain text
// used as the key of the threads.
QString outreachParam(const DevRequest& request, const char* name) {
    return QUrl::fromPercentEncoding(request.param(QString::fromLatin1(name)).toUtf8());
}

}  // namespace

void registerOutreachRoutes(DevBackend& backend) {
    // The handlers copy this shared pointer, which keeps the data alive after registration
    // returns. The backend itself is captured as a raw pointer, so it must outlive the handlers
    // and stay at the same address.
    auto data = seedOutreachData();
    DevBackend* b = &backend;
    // Wraps a handler so that it runs only for a request with an account. The account is not
    // passed on, so a handler that needs the author's name calls requireAccount again.
    auto guarded = [b](DevBackend::Handler handler) {
        return [b, handler = std::move(handler)](const DevRequest& request) {
            if (!b->requireAccount(request)) return DevBackend::unauthorized();
            return handler(request);
        };
    };
    auto ok = [](OutreachJson body) { return DevReply::json(200, body); };
    // A refusal is still sent with HTTP 200; the client has to look at "status" to tell it from
    // success. Only a missing account takes the other path, through unauthorized().
    auto refused = [](const char* message) {
        return DevReply::json(200, OutreachJson{{"status", "error"}, {"message", message}});
    };

    backend.route("GET", "marketing/users/follow-up/", guarded([data, ok](const DevRequest& request) {
                      const QDateTime now = QDateTime::currentDateTimeUtc();
                      std::vector<const OutreachUser*> matched;
                      for (const auto& user : data->users)
                          if (outreachMatches(user, request.query, now)) matched.push_back(&user);
                      // A missing, non-numeric or negative page becomes page 1, because toInt()
                      // gives 0 on failure. Without this, from would be computed from a negative
                      // number.
                      const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
                      // Page 2 starts at match 20. With 300 matches, page 15 starts at 280 and
                      // has_more is false since 280 + 20 is not below 300. A page past the end
                      // gives an empty list but keeps the full figures.
                      const size_t from = size_t(page - 1) * outreachPageSize;
                      OutreachJson users = OutreachJson::array();
                      for (size_t i = from; i < matched.size() && i < from + outreachPageSize; ++i)
                          users.push_back(matched[i]->record);
                      return ok({{"status", "success"},
                                 {"data",
                                  {{"users", users},
                                   {"kpis", outreachKpis(matched)},
                                   {"has_more", from + outreachPageSize < matched.size()},
                                   {"page", page}}}});
                  }));

    backend.route("POST", "marketing/users/bulk-create-leads/", guarded([b, data, ok, refused](const DevRequest& request) {
                      const OutreachJson fields = request.json();
                      // find() on a JSON value that is not an object gives end(), so the lookup
                      // may come before the type check in the condition below.
                      const auto ids = fields.find("user_ids");
                      if (!fields.is_object() || ids == fields.end() || !ids->is_array() || ids->empty())
                          return refused("Select at least one user.");
                      int converted = 0;
                      // Entries that are no integers or match no user are skipped, so a partly
                      // outdated selection still converts the rest and the message reports the
                      // number converted. The request's campaign and classification apply to every
                      // user in the selection.
                      for (const auto& id : *ids) {
                          if (!id.is_number_integer()) continue;
                          if (OutreachUser* user = data->user(id.get<qint64>())) {
                              outreachConvert(*b, *user, fields);
                              ++converted;
                          }
                      }
                      if (converted == 0) return refused("None of the selected users exists any more.");
                      return ok({{"status", "success"},
                                 {"message", std::to_string(converted) + " users added to the pipeline as target leads."}});
                  }));

    backend.route("POST", "marketing/users/:id/create-lead/", guarded([b, data, ok, refused](const DevRequest& request) {
                      OutreachUser* user = data->user(outreachParam(request, "id").toLongLong());
                      if (!user) return refused("User not found.");
                      // The body's fields are optional here: without them the lead gets class "B"
                      // and no campaign.
                      outreachConvert(*b, *user, request.json());
                      return ok({{"status", "success"},
                                 {"message", outreachText(user->record, "full_name") + " is now a target lead."}});
                  }));

    backend.route("POST", "marketing/users/:id/log-outreach/", guarded([b, data, ok, refused](const DevRequest& request) {
                      OutreachUser* user = data->user(outreachParam(request, "id").toLongLong());
                      if (!user) return refused("User not found.");
                      const OutreachJson fields = request.json();
                      // Only these exact values are accepted, and the check runs before anything
                      // is stored, so an unknown outcome leaves the log unchanged.
                      static const char* const outcomes[] = {"contacted",      "call_confirmed", "demo_scheduled",
                                                             "no_answer",      "not_interested", "active_onboarded"};
                      const std::string status = outreachText(fields, "status");
                      if (std::none_of(std::begin(outcomes), std::end(outcomes), [&](const char* o) { return status == o; }))
                          return refused("Unknown outreach outcome.");
                      const DevAccount* account = b->requireAccount(request);
                      // Inserting at the front keeps the log newest first, the order in which the
                      // dossier sends it without sorting.
                      user->logs.insert(user->logs.begin(),
                                        {{"status", status},
                                         {"notes", outreachText(fields, "notes")},
                                         {"logged_by", account ? account->fullName().toStdString() : ""},
                                         {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}});
                      return ok({{"status", "success"}, {"message", "Outreach activity saved to the user's log."}});
                  }));

    backend.route("GET", "marketing/users/:id/whatsapp-msg/", guarded([data, ok, refused](const DevRequest& request) {
                      const OutreachUser* user = data->user(outreachParam(request, "id").toLongLong());
                      if (!user) return refused("User not found.");
                      const std::string kind = request.query.queryItemValue(QStringLiteral("template")).toStdString();
                      const QString preview = outreachPreview(kind, user->record);
                      if (preview.isEmpty()) return refused("Unknown message template.");
                      const std::string phone = outreachContactNumber(user->record);
                      // The link takes the number without its plus sign, so "+967771007919"
                      // becomes "967771007919". Dropping the first character is right only while
                      // phone_code begins with a plus, as it does in the seeded records.
                      return ok({{"status", "success"},
                                 {"wa_url", "https://wa.me/" + phone.substr(1)},
                                 {"phone", phone},
                                 {"user_name", user->record["full_name"]},
                                 {"role", user->record["role"]},
                                 {"message_preview", preview.toStdString()}});
                  }));

    backend.route("GET", "marketing/outreach/:userId/detail-api/", guarded([data, ok, refused](const DevRequest& request) {
                      const qint64 id = outreachParam(request, "userId").toLongLong();
                      const OutreachUser* user = data->user(id);
                      if (!user) return refused("User not found.");
                      // A user without a lead has an empty leadId and normally finds no thread;
                      // the dossier then gets the empty list below instead of a dereferenced end
                      // iterator.
                      const auto thread = data->threads.find(user->leadId);
                      static const std::vector<OutreachJson> none;
                      return ok({{"status", "success"},
                                 {"data", outreachDossier(*user, thread == data->threads.end() ? none : thread->second,
                                                          int(id - outreachFirstUserId))}});
                  }));

    backend.route("POST", "marketing/leads/:id/threads/add/", guarded([b, data, ok, refused](const DevRequest& request) {
                      const OutreachJson fields = request.json();
                      const std::string content = outreachText(fields, "content");
                      if (content.empty()) return refused("A note needs its discussion text.");
                      static const std::map<std::string, std::string> labels = {{"whatsapp", "WhatsApp Follow-up"},
                                                                                {"phone_call", "Phone Call"},
                                                                                {"field_meet", "Field Meeting"},
                                                                                {"internal_note", "Internal Strategy Note"}};
                      // An unknown or missing type is not refused; the note is stored with the
                      // general label "Internal Note".
                      const auto label = labels.find(outreachText(fields, "interaction_type"));
                      const DevAccount* account = b->requireAccount(request);
                      OutreachJson note = {{"id", data->nextNoteId++},
                                           {"author", account ? account->fullName().toStdString() : "Representative"},
                                           {"interaction_type", label == labels.end() ? "Internal Note" : label->second},
                                           {"content", content},
                                           {"next_action", outreachText(fields, "next_action_plan")},
                                           {"created_at", QDateTime::currentDateTime().toString(QStringLiteral(
                                                              "yyyy-MM-dd hh:mm")).toStdString()}};
                      // operator[] creates the thread on a lead's first note, and the id is not
                      // checked against the pipeline. The dossier shows the note once some user's
                      // leadId equals this id.
                      data->threads[outreachParam(request, "id").toStdString()].push_back(note);
                      return ok({{"status", "success"}, {"message", "Note added."}, {"thread", note}});
                  }));

    backend.route("GET", "marketing/visits/:visitId/dossier-api/", guarded([b, ok, refused](const DevRequest& request) {
                      // An id that is not a number becomes 0 and goes through the same lookup. The
                      // result pairs the visit with its lead, in the order in which the dossier
                      // takes them.
                      const auto found = findDevVisit(*b, outreachParam(request, "visitId").toLongLong());
                      if (!found) return refused("Visit not found.");
                      return ok({{"status", "success"}, {"data", outreachVisitDossier(found->first, found->second)}});
                  }));
}
