/*
 * Plays a partner network from memory: the distributor dashboard, the agent tree, the supervisor
 * matrix and the forms that change them. registerDistributionRoutes seeds one Network and gives
 * the handlers a shared pointer to it, so a write through one endpoint shows in the next read of
 * another, and the data lasts as long as the routes do. There is a single network for whoever is
 * signed in. The seed uses index arithmetic in place of random numbers, so each start gives the
 * same records and ids.
 */
#include "tools/dev-backend/distribution_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QDate>
#include <QRandomGenerator>

#include <functional>
#include <memory>

using nlohmann::ordered_json;

namespace {

// The arithmetic below relies on the lengths of these lists: 16 first names, 10 last names and 8
// territories. The moduli are written out as numbers, so a shortened list without a matching
// change there would be read past its end.
const char* const kFirst[] = {"Ahmed", "Fatima", "Mohammed", "Amal", "Khaled", "Huda", "Salem", "Nora", "Yahya",
                              "Mariam", "Abdullah", "Samira", "Tareq", "Reem", "Nabil", "Lina"};
const char* const kLast[] = {"Al-Hamdani", "Saleh", "Al-Aghbari", "Qasem", "Al-Sharabi", "Ba-Wazir", "Al-Eryani",
                             "Noman", "Al-Maqtari", "Shamsan"};
const char* const kTerritories[] = {"Sanaa", "Aden", "Taiz", "Hadramawt", "Ibb", "Hodeidah", "Marib", "Dhamar"};

// The state behind the endpoints. Both counters hold the next unused id and go on from the seed
// into later hires and payout claims. Clinics and partners have no counter: their new ids come
// from the list's size, which stays unique only as long as entries are appended and not removed.
struct Network {
    ordered_json agreement;
    ordered_json clinics = ordered_json::array();
    ordered_json partners = ordered_json::array();
    ordered_json ledger = ordered_json::array();
    ordered_json tree;
    qint64 nextAgentId = 1;
    qint64 nextPayoutId = 1;
};

// Builds one agent without children and uses up an id, from which most of its values follow. Below
// the root the cut falls by 5 per level and by 1.5 per place among siblings, starting over after
// three: depth 1 gives 30, 28.5, 27 and 30 again. team_sales is a multiple of the agent's own
// direct sales, not a sum over the children.
ordered_json agentNode(Network& n, int depth, int index) {
    const qint64 id = n.nextAgentId++;
    const double cut = depth == 0 ? 40.0 : std::max(2.0, 35.0 - depth * 5 - (index % 3) * 1.5);
    // For the root, id 1, this is 15000 + 7919 = 22919, hence team sales of 137514 and override
    // earnings of 22919 * 40 / 400 = 2291.9. The remainder keeps direct sales between 15000 and
    // 104999.
    const double direct = 15000.0 + (id * 7919 % 90000);
    return {{"id", id},
            {"name", depth == 0 ? std::string("Fares Al-Hakimi")
                                : std::string(kFirst[id % 16]) + " " + kLast[(id / 3) % 10]},
            {"phone", "+96777" + std::to_string(1000000 + id * 37)},
            {"territory", kTerritories[(id + depth) % 8]},
            {"is_active", id % 11 != 0},
            {"cut_percentage", cut},
            {"direct_sales", direct},
            {"team_sales", direct * (6 - depth)},
            {"override_earnings", direct * cut / 400.0},
            {"children", ordered_json::array()}};
}

// About 300 agents over six levels: four under the root, then three, three, three and one or two.
void grow(Network& n, ordered_json& node, int depth) {
    static const int fanOut[] = {4, 3, 3, 3, 0};
    // Depth 5 is the last level; returning here also keeps the index within fanOut.
    if (depth >= 5) return;
    int count = fanOut[depth];
    // Replaces the 0 that fanOut holds for this level: an agent whose id divides by 3 gets two
    // children, so id 9 has two and id 5 has one.
    if (depth == 4) count = node["id"].get<qint64>() % 3 == 0 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        ordered_json child = agentNode(n, depth + 1, i);
        // The child's whole branch grows before its next sibling is made, so ids run depth first:
        // the root is 1, its first child 2, that one's first child 3. The branch is grown on the
        // local object, which is why moving it into the parent comes last.
        grow(n, child, depth + 1);
        node["children"].push_back(std::move(child));
    }
}

// Searches depth first, a node before its children, and gives nullptr when no agent has the id.
// The pointer leads into the tree itself, so the caller can change the agent in place, but it must
// not be kept across an insertion, which may move the nodes.
ordered_json* findAgent(ordered_json& node, qint64 id) {
    if (node["id"].get<qint64>() == id) return &node;
    for (auto& child : node["children"]) {
        if (ordered_json* found = findAgent(child, id)) return found;
    }
    return nullptr;
}

std::shared_ptr<Network> seed() {
    auto n = std::make_shared<Network>();
    n->agreement = {{"saas_commission_percent", 40.0},
                    {"supplier_commission_percent", 5.5},
                    {"pos_commission_percent", 2.0},
                    {"total_withdrawn", 185000},
                    {"is_active", true}};
    const char* clinicNames[] = {"Al-Noor Clinic", "Al-Amal Hospital", "Al-Shifa Medical Center", "Ibn Sina Clinic",
                                 "Al-Razi Polyclinic", "Al-Hayat Hospital", "Al-Salam Dental", "Al-Kawthar Clinic",
                                 "Dar Al-Hekma Hospital", "Al-Rahma Clinic", "Al-Mustaqbal Eye Center",
                                 "Al-Yaman Al-Saeed Hospital", "مستوصف الأمل التخصصي", "Saba Children's Clinic",
                                 "Aden Heart Clinic"};
    // The bound has to equal the number of names above. Ids run from clinic-100 to clinic-114.
    for (int i = 0; i < 15; ++i) {
        const int patients = (i * 23 + 11) % 130;
        const int pos = (i * 7 + 3) % 34;
        // Index 0 has 11 patients and 3 days, so its progress is 5.5 + 4.8 = 10.3. Index 4 has 103
        // and 31, which would give 101.1 and is capped at 100; it is also the one seeded facility
        // that reaches both limits of is_qualified.
        const double progress = std::min(100.0, patients * 0.5 + pos * 1.6);
        n->clinics.push_back({{"id", "clinic-" + std::to_string(100 + i)},
                              {"name", clinicNames[i]},
                              {"phone", "+96773" + std::to_string(4100000 + i * 191)},
                              {"facility_type", i % 4 == 1 ? "hospital" : "clinic"},
                              {"patient_count", patients},
                              {"pos_days", pos},
                              {"is_qualified", patients >= 100 && pos >= 30},
                              {"progress", progress},
                              {"is_active", i % 5 != 3},
                              {"subdomain", "facility" + std::to_string(100 + i)}});
    }
    const struct {
        const char* type;
        const char* name;
    } partners[] = {{"supplier", "Yemen Pharma Supply"}, {"supplier", "Arabian Medical Trading"},
                    {"pharmacy", "Al-Dawaa Pharmacy"},   {"pharmacy", "صيدلية الشفاء"},
                    {"laboratory", "Al-Borg Laboratories"}, {"radiology", "Scan Plus Radiology"},
                    {"hospital", "Saudi German Hospital B2B"}, {"insurance", "Tadamon Insurance"},
                    {"aggregator", "Tabibi Booking App"}};
    // Partner ids are numbers, unlike the facilities' text ids, and run from 501 to 509. Those
    // divisible by 4, 504 and 508, start inactive.
    qint64 partnerId = 501;
    for (const auto& p : partners) {
        n->partners.push_back({{"id", partnerId},
                               {"name", p.name},
                               {"contact_person", std::string(kFirst[partnerId % 16]) + " " + kLast[partnerId % 10]},
                               {"phone", "+96771" + std::to_string(2200000 + partnerId)},
                               {"is_active", partnerId % 4 != 0},
                               {"partner_type", p.type}});
        ++partnerId;
    }
    // The pattern repeats four times over the twenty rows, which makes twelve approved, four
    // pending and four rejected.
    const char* statuses[] = {"approved", "approved", "pending", "rejected", "approved"};
    // A fixed date keeps the seed the same whenever it is run. Each row lies six days before the
    // previous one, so the ledger is newest first although its ids count up from 1.
    QDate date(2026, 11, 30);
    for (int i = 0; i < 20; ++i) {
        n->ledger.push_back({{"id", n->nextPayoutId++},
                             {"amount", 15000.0 + (i * 3571 % 60000)},
                             {"currency", "YER"},
                             {"date", date.addDays(-i * 6).toString(Qt::ISODate).toStdString()},
                             {"status", statuses[i % 5]},
                             {"justification", "Bank transfer - CAC Bank"}});
    }
    // The root takes id 1 here, before grow numbers the rest; later hires continue the same count.
    n->tree = agentNode(*n, 0, 0);
    grow(*n, n->tree, 0);
    return n;
}

// Copies the matching partners in their order; with no match the result is an empty array, not
// null.
ordered_json partnersOfType(const Network& n, const char* type) {
    ordered_json list = ordered_json::array();
    for (const auto& p : n.partners) {
        if (p["partner_type"] == type) list.push_back(p);
    }
    return list;
}

double sumOf(const ordered_json& ledger, const char* status) {
    double total = 0;
    for (const auto& row : ledger) {
        if (row["status"] == status) total += row["amount"].get<double>();
    }
    return total;
}

// Built anew for each request, so a toggled partner shows at once both in the full list and in the
// one for its type. The three commission figures are constants; the balance moves only with the
// ledger.
ordered_json dashboard(const Network& n) {
    const double saas = 412500.75, sup = 96400.0, pos = 38250.5;
    const double gross = saas + sup + pos;
    // With the seeded ledger, pending is 135698 and approved 512810. The balance takes off pending
    // claims in full and approved ones by half: 547151.25 - 135698 - 256405 = 155048.25. It stops
    // at 0 when the deductions exceed the commission.
    const double pending = sumOf(n.ledger, "pending");
    const double paid = sumOf(n.ledger, "approved");
    return {{"agreement", n.agreement},
            {"clinics_data", n.clinics},
            {"my_partners", n.partners},
            {"my_suppliers", partnersOfType(n, "supplier")},
            {"my_pharmacies", partnersOfType(n, "pharmacy")},
            {"my_labs", partnersOfType(n, "laboratory")},
            {"my_rads", partnersOfType(n, "radiology")},
            {"sub_distributors", ordered_json::array()},
            {"payouts_ledger", n.ledger},
            {"saas_comm", saas},
            {"pos_comm", pos},
            {"sup_comm", sup},
            {"gross_commission", gross},
            {"pending_payout_total", pending},
            {"available_balance", std::max(0.0, gross - pending - paid * 0.5)}};
}

// Ten governorates, the last one never named by the server.
ordered_json matrixGeography() {
    const struct {
        const char* en;
        const char* ar;
        int clinics;
    } zones[] = {{"Amanat Al Asimah", "أمانة العاصمة", 38}, {"Aden", "عدن", 27},      {"Taiz", "تعز", 22},
                 {"Hadramawt", "حضرموت", 17},               {"Ibb", "إب", 14},        {"Al Hudaydah", "الحديدة", 11},
                 {"Marib", "مأرب", 8},                      {"Dhamar", "ذمار", 6},    {"Al Mahrah", "المهرة", 2}};
    ordered_json list = ordered_json::array();
    for (const auto& z : zones)
        list.push_back({{"governorate__name_en", z.en}, {"governorate__name_ar", z.ar}, {"clinic_count", z.clinics}});
    // Both names are present as JSON null and not left out, so the row has the same keys as the
    // others.
    list.push_back({{"governorate__name_en", nullptr}, {"governorate__name_ar", nullptr}, {"clinic_count", 5}});
    return list;
}

// Twelve specialties with doctors in the network, "Other" among them.
ordered_json matrixSpecialties() {
    // The counts add up to 214, the figure the matrix endpoint gives as total_doctors_reached; a
    // change here needs the same change there.
    const struct {
        const char* key;
        const char* display;
        int count;
    } rows[] = {{"general_surgery", "General Surgery", 41}, {"pediatrics", "Pediatrics & Neonatology", 33},
                {"internal_medicine", "Internal Medicine", 29}, {"obgyn", "OB/GYN", 24},
                {"cardiology", "Cardiology", 18},           {"orthopedics", "Orthopedics & Traumatology", 15},
                {"dermatology", "Dermatology", 12},         {"ophthalmology", "Ophthalmology", 9},
                {"dentistry_orthodontics", "Dentistry", 8}, {"ent_otolaryngology", "ENT", 6},
                {"neurology", "Neurology", 4},              {"other", "Other", 15}};
    ordered_json list = ordered_json::array();
    for (const auto& r : rows) list.push_back({{"specialization", r.key}, {"specialty_display", r.display}, {"count", r.count}});
    return list;
}

// Draws ten characters from the operating system's random source. The alphabet leaves out
// characters that are easily mistaken for each other, such as 0 and O or 1, l and I.
QString generatedPassword() {
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    // sizeof counts the closing NUL of the literal and bounded() excludes its upper limit, so with
    // 1 subtracted the last digit can be drawn but the NUL cannot.
    for (int i = 0; i < 10; ++i)
        password.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]));
    return password;
}

}  // namespace

// The network is kept alive by the shared pointers the handlers copy. The backend is held as a
// plain pointer, so it must stay at the same address for as long as its routes can be called.
void registerDistributionRoutes(DevBackend& backend) {
    auto n = seed();
    DevBackend* b = &backend;
    // Wraps a handler so that it runs only when the request belongs to a signed-in account;
    // otherwise the reply is unauthorized() and the network stays untouched.
    auto guarded = [b](DevBackend::Handler handler) {
        return [b, handler = std::move(handler)](const DevRequest& request) {
            if (!b->requireAccount(request)) return DevBackend::unauthorized();
            return handler(request);
        };
    };
    // The forms report refused input with status 200 too and put "error" in the body's status
    // field, so a client has to read that field. An unknown id, by contrast, answers 404.
    auto ok = [](ordered_json body) { return DevReply::json(200, body); };

    backend.route("GET", "partners/distributor/dashboard/",
                  guarded([n, ok](const DevRequest&) { return ok(DevBackend::envelope(dashboard(*n))); }));
    backend.route("POST", "partners/distributor/ajax/toggle-supplier/:id/", guarded([n, ok](const DevRequest& r) {
                      for (auto& p : n->partners) {
                          // The id is a number in the record and text in the path, so both are
                          // compared as text; 0501 does not match 501.
                          if (std::to_string(p["id"].get<qint64>()) == r.param("id").toStdString()) {
                              // This switches the state instead of setting it: the same request
                              // sent twice restores the first state.
                              p["is_active"] = !p["is_active"].get<bool>();
                              return ok({{"status", "success"}, {"message", "Partner status updated."}});
                          }
                      }
                      return DevBackend::failure(404, QStringLiteral("Partner not found."));
                  }));
    backend.route("POST", "partners/distributor/ajax/toggle-clinic/:id/", guarded([n, ok](const DevRequest& r) {
                      for (auto& c : n->clinics) {
                          // Facility ids are text already, such as clinic-104, and compare
                          // directly.
                          if (c["id"] == r.param("id").toStdString()) {
                              c["is_active"] = !c["is_active"].get<bool>();
                              return ok({{"status", "success"}, {"message", "Facility status updated."}});
                          }
                      }
                      return DevBackend::failure(404, QStringLiteral("Facility not found."));
                  }));
    backend.route("POST", "partners/distributor/ajax/request-payout/", guarded([n, ok](const DevRequest& r) {
                      const ordered_json body = r.json();
                      // A missing amount reads as 0 and is refused along with zero and negative
                      // ones.
                      const double amount = body.value("amount", 0.0);
                      if (amount <= 0) return ok({{"status", "error"}, {"message", "Invalid amount."}});
                      // The first claim after the seed gets id 21. Being pending, it lowers the
                      // dashboard's balance by its full amount at once, down to 0 at the lowest.
                      const ordered_json claim = {{"id", n->nextPayoutId++},
                                                  {"amount", amount},
                                                  {"currency", "YER"},
                                                  {"date", QDate::currentDate().toString(Qt::ISODate).toStdString()},
                                                  {"status", "pending"},
                                                  {"justification", body.value("justification", std::string())}};
                      // The front is the place for the latest entry, as in the seeded rows.
                      n->ledger.insert(n->ledger.begin(), claim);
                      return ok({{"status", "success"}, {"message", "Claim received."}});
                  }));
    backend.route("GET", "partners/franchise/endless-tree/",
                  guarded([n, ok](const DevRequest&) { return ok(DevBackend::envelope(n->tree)); }));
    // The facility count, the partners and the tree follow the live network, so onboarding,
    // toggles and hires show here; the other figures are constants.
    backend.route("GET", "partners/supervisor/matrix/", guarded([n, ok](const DevRequest&) {
                      return ok(DevBackend::envelope({{"kpis", {{"saas_commission_percent", 40},
                                                                {"total_override_profit_yer", 248000},
                                                                {"total_network_revenue_yer", 3120000},
                                                                {"total_clinics_hospitals", n->clinics.size()},
                                                                {"total_doctors_reached", 214}}},
                                                      {"geography", matrixGeography()},
                                                      {"specialty_matrix", matrixSpecialties()},
                                                      {"partners", n->partners},
                                                      {"root_tree", n->tree}}));
                  }));
    backend.route("POST", "partners/franchise/endless-manage/:id/", guarded([n, ok](const DevRequest& r) {
                      // Text that is no number becomes 0, which no agent has since ids start at 1,
                      // so it ends in the 404 as well.
                      ordered_json* agent = findAgent(n->tree, r.param("id").toLongLong());
                      if (!agent) return DevBackend::failure(404, QStringLiteral("Agent not found."));
                      const ordered_json body = r.json();
                      // update_cut is the one action told apart; any other, or none, switches
                      // is_active. A cut left out of the body is stored as 0.
                      if (body.value("action", std::string()) == "update_cut") {
                          (*agent)["cut_percentage"] = body.value("commission_cut", 0.0);
                          return ok({{"status", "success"}, {"message", "Commission cut updated."}});
                      }
                      (*agent)["is_active"] = !(*agent)["is_active"].get<bool>();
                      // The message is chosen after the switch and so names the new state.
                      return ok({{"status", "success"},
                                 {"message", (*agent)["is_active"].get<bool>() ? "Agent activated." : "Agent suspended."}});
                  }));
    // The onboarding forms: the required fields are checked, the logo kept beside the facility, and a hospital's
    // reply words its administrator's one-time login into the message.
    backend.route("POST", "partners/distributor/onboard-clinic/", guarded([n, ok](const DevRequest& r) {
                      const auto fields = r.formFields();
                      // A missing field and one of blanks both come back as an empty string, so
                      // the check below needs a single test for each.
                      auto field = [&](const char* key) {
                          const auto found = fields.find(QString::fromLatin1(key));
                          return found == fields.end() ? QString() : found->second.trimmed();
                      };
                      // The type decides which owner field is required: director_name for a
                      // hospital, doc_first_name for anything else, which is stored as a clinic.
                      const bool hospital = field("facility_type") == QLatin1String("hospital");
                      if (field("name").isEmpty() || field("phone").isEmpty() ||
                          field(hospital ? "director_name" : "doc_first_name").isEmpty())
                          return ok({{"status", "error"}, {"message", "Facility name, phone and owner are required."}});
                      // Of the logo only the file name goes into the record; the picture's bytes
                      // are not kept. Without an upload the value is an empty string.
                      const auto files = r.formFiles();
                      const auto logo = files.find(QStringLiteral("logo"));
                      // Read before the facility is appended: with the 15 seeded ones the first
                      // new id is clinic-115.
                      const std::string id = "clinic-" + std::to_string(100 + n->clinics.size());
                      n->clinics.push_back({{"id", id},
                                            {"name", field("name").toStdString()},
                                            {"phone", ("+967" + field("phone")).toStdString()},
                                            {"facility_type", hospital ? "hospital" : "clinic"},
                                            {"patient_count", 0},
                                            {"pos_days", 0},
                                            {"is_qualified", false},
                                            {"progress", 0},
                                            {"is_active", true},
                                            {"subdomain", field("subdomain").toStdString()},
                                            {"logo", logo == files.end() ? std::string() : logo->second.fileName.toStdString()}});
                      if (!hospital) return ok({{"status", "success"}, {"message", "Clinic workspace provisioned."}});
                      // Taken from the raw fields and not through field(), so blanks around a
                      // chosen password are kept. A missing or empty one is replaced by a
                      // generated password. The login appears in this reply only and is not stored
                      // in the network.
                      const QString password = fields.count(QStringLiteral("password")) && !fields.at(QStringLiteral("password")).isEmpty()
                                                   ? fields.at(QStringLiteral("password"))
                                                   : generatedPassword();
                      return ok({{"status", "success"},
                                 {"message", ("Hospital workspace provisioned.\nUser: " + field("phone") + "\nPass: " + password)
                                                 .toStdString()}});
                  }));
    backend.route("POST", "partners/distributor/onboard-supplier/", guarded([n, ok](const DevRequest& r) {
                      const auto fields = r.formFields();
                      auto field = [&](const char* key) {
                          const auto found = fields.find(QString::fromLatin1(key));
                          return found == fields.end() ? QString() : found->second.trimmed();
                      };
                      if (field("name").isEmpty() || field("phone").isEmpty() || field("partner_type").isEmpty())
                          return ok({{"status", "error"}, {"message", "Partner name, phone and type are required."}});
                      // The list still has its old size here, so the nine seeded partners give
                      // 510. The type is stored as sent; the dashboard's separate lists pick out
                      // supplier, pharmacy, laboratory and radiology, and other types show in the
                      // full list only.
                      n->partners.push_back({{"id", 501 + qint64(n->partners.size())},
                                             {"name", field("name").toStdString()},
                                             {"contact_person", field("contact_person").toStdString()},
                                             {"phone", ("+967" + field("phone")).toStdString()},
                                             {"is_active", true},
                                             {"partner_type", field("partner_type").toStdString()}});
                      return ok({{"status", "success"}, {"message", "Partner registered in the network."}});
                  }));
    backend.route("POST", "partners/franchise/endless-hire/", guarded([n, ok](const DevRequest& r) {
                      const ordered_json body = r.json();
                      const std::string name = body.value("name", std::string());
                      const std::string phone = body.value("phone", std::string());
                      // Checked before agentNode runs, since that call uses up an agent id.
                      if (name.empty() || phone.empty())
                          return ok({{"status", "error"}, {"message", "Name and phone are required."}});
                      // Depth 1 because the agent goes directly under the root. The node supplies
                      // the id, territory and empty children; its invented figures are then
                      // overwritten, and so is is_active, which agentNode sets to false for ids
                      // divisible by 11.
                      ordered_json agent = agentNode(*n, 1, 0);
                      agent["name"] = name;
                      agent["phone"] = "+967" + phone;
                      agent["cut_percentage"] = body.value("commission_cut", 0.0);
                      agent["direct_sales"] = 0;
                      agent["team_sales"] = 0;
                      agent["override_earnings"] = 0;
                      agent["is_active"] = true;
                      n->tree["children"].push_back(agent);
                      // Unlike the other writes here, this one answers in an envelope. The user
                      // name is the phone as sent, while the agent's record holds it with +967 in
                      // front.
                      return ok(DevBackend::envelope({{"credentials", {{"name", name},
                                                                       {"role", "Sub-Distributor Agent"},
                                                                       {"username", phone},
                                                                       {"password", generatedPassword().toStdString()}}}},
                                                     QStringLiteral("Team member hired.")));
                  }));
}
