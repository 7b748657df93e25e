/*
 * Answers the turnkey endpoints from memory: each account has its own list of tenants, which the
 * handlers read and change. A request is tied to an account first, then, on the proxy routes, to
 * one of that account's tenants by id, and only then does the handler run. An account's list is
 * built by the first call that needs it, seeded or empty depending on the role, and lives as long
 * as the registered handlers. Two counters shared by all accounts number the tenants and their
 * records, and both seeding and later additions draw on them.
 */
#include "tools/dev-backend/turnkey_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QRandomGenerator>

#include <map>
#include <memory>
#include <vector>

using nlohmann::ordered_json;

namespace {

// The network list sends clinic alone, while the dashboard sends every member. The lists start as
// empty JSON arrays rather than null, so a tenant without staff or wards is sent as [].
struct DevTenant {
    ordered_json clinic;
    ordered_json staff = ordered_json::array();
    ordered_json departments = ordered_json::array();
    ordered_json wards = ordered_json::array();
    // Set once when the tenant is built; hiring and adding departments or wards leave it alone.
    qint64 totalPatients = 0;
};

// A std::map keeps references to its values valid when another account is inserted, which
// turnkeyTenantsOf relies on. The vectors inside give no such promise once a tenant is added.
struct TurnkeyData {
    std::map<qint64, std::vector<DevTenant>> byAccount;
    // Departments, staff and wards draw on the same counter, so no id repeats across kinds,
    // tenants or accounts. T-101 takes 9001 and 9002 for its departments, then 9003 and 9004 for
    // its staff.
    qint64 nextRecordId = 9001;
    // Seeding one network of twelve moves this from 200 to 212, so if that account then deploys a
    // facility before anything else happens, the new tenant is T-212.
    int nextTenant = 200;
};

// The result is UTF-8, the encoding the JSON library expects in its strings, so Arabic names pass
// through intact.
std::string turnkeyStd(const QString& text) { return text.toStdString(); }

// Leaves out I, O, l, o, 0 and 1, which are easily mistaken for each other when a password is read
// aloud or copied by hand.
QString turnkeyPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    // The bound must equal the alphabet's length: 24 capitals, 24 small letters and 8 digits make
    // 56, so the index runs from 0 to 55 and never reaches the terminating zero.
    for (int i = 0; i < 10; ++i) password += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(56)]);
    return password;
}

// Builds the seeded tenants and the newly deployed ones alike. The patient count decides the
// content: zero gives a bare tenant with no departments, staff or wards, which is how a deployment
// starts.
DevTenant seededTenant(TurnkeyData& data, const std::string& id, const std::string& name, const std::string& type,
                       const std::string& subdomain, bool active, int patients) {
    DevTenant t;
    // The phone and the date follow from the tenant counter, so a restart gives the same values
    // for the same order of calls. Counter 200 gives +967773107400, month 10 and day 03; the
    // remainders keep the month at 10 or 11 and the day between 1 and 9, so the date is always
    // well formed.
    t.clinic = {{"id", id},
                {"name", name},
                {"facility_type", type},
                {"subdomain", subdomain},
                {"phone", "+96777" + std::to_string(3100000 + data.nextTenant * 37)},
                {"is_active", active},
                {"created_at", "2026-1" + std::to_string(data.nextTenant % 2) + "-0" +
                                   std::to_string(1 + data.nextTenant % 9) + "T09:30:00Z"}};
    // The comparison is case-sensitive: a type of "Hospital", as T-112 has, gets neither this
    // display name nor the ward further down.
    if (type == "hospital") t.clinic["facility_type_display"] = "Hospital";
    // Moves on only after the phone and date are built, so they use the same number that the
    // deploy handler has just put in the id.
    ++data.nextTenant;
    t.totalPatients = patients;
    if (patients > 0) {
        const qint64 dept = data.nextRecordId++;
        t.departments.push_back({{"id", dept}, {"name", "General Medicine"}, {"code", "GEN"}, {"is_clinical", true}});
        t.departments.push_back(
            {{"id", data.nextRecordId++}, {"name", "Front Office"}, {"code", "ADM"}, {"is_clinical", false}});
        t.staff.push_back({{"id", data.nextRecordId++},
                           {"first_name", "Huda"},
                           {"last_name", "Saleh"},
                           {"full_name", "Huda Saleh"},
                           {"phone", "+967771200345"},
                           {"role", "RECEPTIONIST"},
                           {"role_display", "Receptionist"},
                           {"department_name", "Front Office"},
                           {"is_active", true}});
        // The doctor is active only for an even patient count, so the seeds hold both states: 84
        // gives an active doctor, 17 an inactive one.
        t.staff.push_back({{"id", data.nextRecordId++},
                           {"first_name", "Khaled"},
                           {"last_name", "Al-Eryani"},
                           {"full_name", "Dr. Khaled Al-Eryani"},
                           {"phone", "+967733410982"},
                           {"role", "DOCTOR"},
                           {"role_display", "Doctor"},
                           {"department_name", "General Medicine"},
                           {"is_active", patients % 2 == 0}});
        if (type == "hospital") {
            t.wards.push_back({{"id", data.nextRecordId++},
                               {"name", "ICU Wing A"},
                               {"ward_type", "icu"},
                               {"floor", "2nd Floor"},
                               {"daily_rate", "45000.00"},
                               {"total_capacity", 20},
                               {"total_beds", 12},
                               {"department_name", "General Medicine"}});
        }
    }
    return t;
}

std::vector<DevTenant> seedTurnkeyNetwork(TurnkeyData& data) {
    struct Seed {
        const char* id;
        const char* name;
        const char* type;
        const char* subdomain;
        bool active;
        int patients;
    };
    // The rows cover the cases a client has to cope with: an inactive tenant, an empty subdomain,
    // tenants without patients, a long Arabic name, a type in different case, and an id holding
    // "/" and "?", which must be percent-encoded to fit in one path segment.
    const Seed seeds[] = {
        {"T-101", "Al-Noor Family Clinic", "clinic", "alnoor", true, 84},
        {"T-102", "Al-Amal General Hospital", "hospital", "alamal", true, 1260},
        {"T-103", "Ibn Sina Dental Studio", "clinic", "ibnsina", false, 36},
        {"T-104", "Saba Children's Clinic", "clinic", "", true, 0},
        {"T/12?x", "Aden Heart Centre", "clinic", "adenheart", true, 52},
        {"T-106", "مستشفى الشفاء التخصصي للأمراض الباطنية والجراحة العامة", "hospital", "alshifa", true, 930},
        {"T-107", "Al-Razi Polyclinic", "clinic", "alrazi", true, 17},
        {"T-108", "Taiz Eye Centre", "clinic", "taizeye", true, 0},
        {"T-109", "Hadramawt Women's Hospital", "hospital", "hadramawt", true, 410},
        {"T-110", "Dr. Nabil Orthopaedic Clinic", "clinic", "drnabil", true, 63},
        {"T-111", "Marib Field Clinic", "clinic", "marib", true, 8},
        {"T-112", "Ibb Kidney Care", "Hospital", "ibbkidney", true, 140},
    };
    std::vector<DevTenant> tenants;
    for (const Seed& s : seeds) tenants.push_back(seededTenant(data, s.id, s.name, s.type, s.subdomain, s.active, s.patients));
    return tenants;
}

// Builds the list on first use and returns a reference into the map, so changes made through it
// last for later requests.
std::vector<DevTenant>& turnkeyTenantsOf(TurnkeyData& data, const DevAccount& account) {
    auto it = data.byAccount.find(account.id);
    if (it == data.byAccount.end()) {
        // Any other role starts with an empty network, which is stored too, so later deployments
        // have a list to go into.
        const bool seeded = account.role == QStringLiteral("DISTRIBUTOR") ||
                            account.role == QStringLiteral("HOSPITAL_ADMIN");
        it = data.byAccount.emplace(account.id, seeded ? seedTurnkeyNetwork(data) : std::vector<DevTenant>{}).first;
    }
    return it->second;
}

// Returns null when the id is not in this list. The pointer goes into the vector, so it must not
// be kept past an insertion; the handlers use it within one request only.
DevTenant* turnkeyTenant(std::vector<DevTenant>& tenants, const QString& id) {
    for (DevTenant& t : tenants) {
        if (t.clinic["id"] == turnkeyStd(id)) return &t;
    }
    return nullptr;
}

// A missing field and one holding only spaces both come back empty, so callers need a single
// check.
std::string turnkeyField(const std::map<QString, QString>& fields, const char* name) {
    const auto it = fields.find(QString::fromLatin1(name));
    return it == fields.end() ? std::string() : turnkeyStd(it->second.trimmed());
}

// Missing keys, values that are not strings and bodies that are not objects all give an empty
// string. Unlike the form fields, the text is not trimmed.
std::string turnkeyJsonText(const ordered_json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The pointer refers to the name inside the tenant's own JSON, so it must be copied before the
// departments change. Ids are compared as JSON values: the number 9001 matches, while the string
// "9001" or null falls back to "General".
const char* turnkeyDepartmentName(const DevTenant& tenant, const ordered_json& departmentId) {
    for (const auto& d : tenant.departments) {
        if (d["id"] == departmentId) return d["name"].get_ref<const std::string&>().c_str();
    }
    return "General";
}

}  // namespace

void registerTurnkeyRoutes(DevBackend& backend) {
    // Each handler holds a copy of this pointer, so the state outlives this function. The backend
    // itself is held by plain pointer and must outlive its handlers.
    auto data = std::make_shared<TurnkeyData>();
    DevBackend* b = &backend;

    backend.route("GET", "b2b/turnkey/network/", [b, data](const DevRequest& request) {
        const DevAccount* account = b->requireAccount(request);
        if (!account) return DevBackend::unauthorized();
        ordered_json list = ordered_json::array();
        for (const DevTenant& t : turnkeyTenantsOf(*data, *account)) list.push_back(t.clinic);
        return DevReply::json(200, DevBackend::envelope(std::move(list)));
    });

    // Makes one handler for each facility kind; the flag picks the form's field names, the
    // facility type and whose name goes into the credentials.
    const auto deploy = [b, data](bool hospital) {
        return [b, data, hospital](const DevRequest& request) {
            const DevAccount* account = b->requireAccount(request);
            if (!account) return DevBackend::unauthorized();
            const auto fields = request.formFields();
            const std::string name = turnkeyField(fields, hospital ? "hospital_name" : "clinic_name");
            if (name.empty()) return DevBackend::failure(400, QStringLiteral("A facility name is required."));
            // Fetched before the counter is read, because a first call may seed twelve tenants and
            // move the counter on.
            std::vector<DevTenant>& tenants = turnkeyTenantsOf(*data, *account);
            const std::string id = "T-" + std::to_string(data->nextTenant);
            DevTenant t = seededTenant(*data, id, name, hospital ? "hospital" : "clinic",
                                       turnkeyField(fields, "subdomain"), true, 0);
            // The form sends the number and its country code apart; the tenant keeps them as one number.
            const std::string number = turnkeyField(fields, "phone_number");
            const std::string code = turnkeyField(fields, "phone_code");
            // An empty number stays empty and replaces the generated phone, and testing for it
            // first keeps front() off an empty string. A number starting with "+" is kept whole;
            // otherwise 771234567 with no code becomes +967771234567.
            t.clinic["phone"] = number.empty() || number.front() == '+' ? number : (code.empty() ? "+967" : code) + number;
            // Only the presence of the upload is recorded; the picture itself is not kept.
            if (request.formFiles().count(QStringLiteral("logo"))) t.clinic["has_logo"] = true;
            // New tenants go to the front, so the network list shows the latest first. The tenant
            // is moved away here, so the reply uses the separate id.
            tenants.insert(tenants.begin(), std::move(t));
            const std::string owner = hospital ? turnkeyField(fields, "director_name")
                                               : turnkeyField(fields, "doctor_first_name") + " " +
                                                     turnkeyField(fields, "doctor_last_name");
            const std::string phone = turnkeyField(fields, "phone_number");
            return DevReply::json(201, DevBackend::envelope({{"clinic_id", id},
                                                              {"credentials",
                                                               {{"name", owner},
                                                                {"username", phone.empty() ? id : phone},
                                                                {"password", turnkeyStd(turnkeyPassword())}}}},
                                                             QStringLiteral("Workspace deployed.")));
        };
    };
    backend.route("POST", "b2b/turnkey/deploy/hospital/", deploy(true));
    backend.route("POST", "b2b/turnkey/deploy/solo-clinic/", deploy(false));

    // Wraps a handler so that it runs only with a tenant found: no account answers first, then
    // 404, then the handler's own checks. The lookup covers the caller's list alone, so an id
    // deployed by another account is not found.
    const auto withTenant = [b, data](auto handler) {
        return [b, data, handler](const DevRequest& request) {
            const DevAccount* account = b->requireAccount(request);
            if (!account) return DevBackend::unauthorized();
            DevTenant* tenant = turnkeyTenant(turnkeyTenantsOf(*data, *account), request.param(QStringLiteral("id")));
            if (!tenant) return DevBackend::failure(404, QStringLiteral("Tenant not found."));
            return handler(*tenant, request.json());
        };
    };

    backend.route("GET", "b2b/turnkey/proxy/:id/dashboard/", withTenant([](DevTenant& t, const ordered_json&) {
                      return DevReply::json(200, DevBackend::envelope({{"clinic", t.clinic},
                                                                        {"staff", t.staff},
                                                                        {"departments", t.departments},
                                                                        {"wards", t.wards},
                                                                        {"total_patients", t.totalPatients}}));
                  }));
    backend.route("POST", "b2b/turnkey/proxy/:id/department/add/",
                  withTenant([data](DevTenant& t, const ordered_json& body) {
                      const std::string name = turnkeyJsonText(body, "name");
                      // This check also guards the value() call below, which throws on a body that
                      // is not an object; such a body has already given an empty name here.
                      if (name.empty()) return DevBackend::failure(400, QStringLiteral("A department name is required."));
                      t.departments.push_back({{"id", data->nextRecordId++},
                                               {"name", name},
                                               {"code", turnkeyJsonText(body, "code")},
                                               {"is_clinical", body.value("is_clinical", true)}});
                      return DevReply::json(201, DevBackend::envelope(t.departments.back()));
                  }));
    backend.route("POST", "b2b/turnkey/proxy/:id/ward/add/", withTenant([data](DevTenant& t, const ordered_json& body) {
                      const std::string name = turnkeyJsonText(body, "name");
                      if (name.empty()) return DevBackend::failure(400, QStringLiteral("A ward name is required."));
                      // Kept as raw JSON, so an id of any type can be compared; a missing one
                      // becomes null and ends up as "General".
                      const ordered_json department = body.value("department_id", ordered_json(nullptr));
                      // The defaults apply only when a key is missing. The department is stored by
                      // name, and the request's bed_count is stored as total_beds.
                      t.wards.push_back({{"id", data->nextRecordId++},
                                         {"name", name},
                                         {"ward_type", turnkeyJsonText(body, "ward_type")},
                                         {"floor", turnkeyJsonText(body, "floor")},
                                         {"daily_rate", body.value("daily_rate", 0.0)},
                                         {"total_capacity", body.value("total_capacity", 10)},
                                         {"total_beds", body.value("bed_count", 5)},
                                         {"department_name", turnkeyDepartmentName(t, department)}});
                      return DevReply::json(201, DevBackend::envelope(t.wards.back()));
                  }));
    backend.route("POST", "b2b/turnkey/proxy/:id/staff/hire/", withTenant([data](DevTenant& t, const ordered_json& body) {
                      const std::string first = turnkeyJsonText(body, "first_name");
                      const std::string phone = turnkeyJsonText(body, "phone_number");
                      if (first.empty() || phone.empty())
                          return DevBackend::failure(400, QStringLiteral("A first name and a phone are required."));
                      const std::string last = turnkeyJsonText(body, "last_name");
                      const std::string role = turnkeyJsonText(body, "role");
                      // A role of "lab_technician" is stored as LAB_TECHNICIAN and displayed as
                      // "Lab technician": underscores become spaces and only the first letter is
                      // raised.
                      QString upper = QString::fromStdString(role).toUpper();
                      QString display = QString::fromStdString(role).replace(QLatin1Char('_'), QLatin1Char(' '));
                      // Role is optional, and indexing an empty string is not allowed.
                      if (!display.isEmpty()) display[0] = display[0].toUpper();
                      const std::string full = last.empty() ? first : first + " " + last;
                      t.staff.push_back({{"id", data->nextRecordId++},
                                         {"first_name", first},
                                         {"last_name", last},
                                         {"full_name", full},
                                         {"phone", turnkeyJsonText(body, "phone_code") + phone},
                                         {"role", turnkeyStd(upper)},
                                         {"role_display", turnkeyStd(display)},
                                         {"department_name",
                                          turnkeyDepartmentName(t, body.value("department_id", ordered_json(nullptr)))},
                                         {"is_active", true}});
                      // A password sent with the request wins over a generated one. Either way it
                      // appears only in the reply and is not stored with the staff record.
                      std::string password = turnkeyJsonText(body, "password");
                      if (password.empty()) password = turnkeyStd(turnkeyPassword());
                      return DevReply::json(201, DevBackend::envelope({{"staff", t.staff.back()},
                                                                        {"credentials",
                                                                         {{"name", full},
                                                                          {"username", phone},
                                                                          {"password", password}}}}));
                  }));
}
