/*
 * Plays the partner side of a backend from memory: order books, a shared catalog and field teams.
 * The handlers hold one SupplierDevWorld together, and forAccount turns a request into the
 * signed-in account's book, seeding it on first use. The catalog has to be filled before the first
 * book is made, because a new book copies its size into the headline numbers. Fulfilling and
 * ordering change the stored lists and adjust the pending count by hand, so the two must move
 * together. Refusals from the handlers come back with status 200 and an error in the body.
 */
#include "tools/dev-backend/supplier_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QDate>
#include <QRandomGenerator>

#include <map>
#include <memory>

using nlohmann::ordered_json;

namespace {

const char* const kSupplierDevBuyers[] = {
    "Al-Noor Clinic", "Al-Amal Hospital", "Al-Shifa Medical Center", "Ibn Sina Clinic", "Al-Razi Polyclinic",
    "Al-Hayat Hospital", "مستشفى الثورة العام", "Saba Children's Clinic", "Aden Heart Clinic", "صيدلية الشفاء",
    "Dar Al-Hekma Hospital", "Al-Kawthar Clinic"};
const char* const kSupplierDevMedicines[][3] = {
    {"Amoxicillin", "500mg", "Capsule"}, {"Paracetamol", "500mg", "Tablet"}, {"Ibuprofen", "400mg", "Tablet"},
    {"Metformin", "850mg", "Tablet"},    {"Omeprazole", "20mg", "Capsule"},  {"Azithromycin", "250mg", "Tablet"},
    {"Insulin Glargine", "100IU/ml", "Injection"}, {"Salbutamol", "100mcg", "Inhaler"},
    {"Ceftriaxone", "1g", "Vial"},       {"Amlodipine", "5mg", "Tablet"},    {"Atorvastatin", "20mg", "Tablet"},
    {"Ciprofloxacin", "500mg", "Tablet"}};
const char* const kSupplierDevCompanies[] = {"Yemen Pharma Supply", "Arabian Medical Trading", "Basha Pharma Supplies",
                                             "Qasem Wholesale Warehouse", "Global Med Distributors"};
const char* const kSupplierDevRepNames[] = {"Hamza Al-Wesabi", "Sara Ba-Abbad", "Fahd Al-Ansi",   "Mona Al-Haddad",
                                            "Waleed Al-Kibsi", "Rania Shamsan", "Ayman Al-Absi", "هدى المقطري"};

// An amount as a decimal field of the server writes it: text with two places ("6.00", "1560.50").
std::string supplierDevMoney(double amount) { return QString::number(amount, 'f', 2).toStdString(); }

// What one account sees and changes. kpis holds stored numbers, not live counts, so code that adds
// or fulfils a purchase order must also adjust pending_orders. nextPo is the offset of the next
// order number above 10000.
struct SupplierDevBook {
    ordered_json kpis;
    ordered_json recentOrders = ordered_json::array();
    ordered_json purchaseOrders = ordered_json::array();
    ordered_json team = ordered_json::array();
    int nextPo = 1;
};

struct SupplierDevWorld {
    // A std::map leaves its books in place when another is added, so a handler's reference stays
    // valid while an order opens the books of other accounts.
    std::map<qint64, SupplierDevBook> books;
    ordered_json catalog = ordered_json::array();
    // One counter for all accounts, so two reps never share an id. Which ids a seeded team gets
    // depends on the books opened before it.
    qint64 nextRepId = 9001;
};

ordered_json supplierDevRep(SupplierDevWorld& world, const std::string& name, const std::string& phone, bool salesRep,
                            bool active, int visits) {
    return {{"id", world.nextRepId++},
            {"name", name},
            {"phone", phone},
            {"role", salesRep ? "SALES_REP" : "MED_REP"},
            {"role_display", salesRep ? "Field Sales Rep" : "Medical Rep"},
            {"is_active", active},
            {"visits_done", visits}};
}

// Seeded once per account from its id, so that every run shows the same book.
SupplierDevBook& supplierDevBookFor(SupplierDevWorld& world, const DevAccount& account) {
    // An existing book is returned untouched; seeding it again would wipe the orders and reps
    // written since.
    auto it = world.books.find(account.id);
    if (it != world.books.end()) return it->second;
    SupplierDevBook& book = world.books[account.id];
    // Other roles get no orders and a team of 3, in the same layout, so the dashboards answer them
    // with empty lists.
    const bool supplier = account.role == QLatin1String("SUPPLIER") || account.role == QLatin1String("WHOLESALER");
    const int orders = supplier ? 3000 : 0;
    // A fixed day keeps the seeded dates equal from run to run. Twelve orders share a day, so the
    // last one, 2999, lies 249 days back.
    const QDate today(2026, 12, 16);
    for (int i = 0; i < orders; ++i) {
        // Both spellings of the fulfilled state occur: order 3 is "FULFILLED", order 7
        // "fulfilled", order 5 "sent" and order 6 "pending". Code that tests the state has to
        // accept both.
        const bool fulfilled = i % 4 == 3;
        ordered_json po = {{"po_number", "PO-" + std::to_string(account.id) + "-" + std::to_string(10000 + i)},
                           {"date", today.addDays(-(i / 12)).toString(Qt::ISODate).toStdString()},
                           {"status", fulfilled ? (i % 8 == 3 ? "FULFILLED" : "fulfilled") : (i % 5 == 0 ? "sent" : "pending")}};
        // Partners order too; their orders carry the buyer's name instead of a clinic's.
        if (i % 6 == 5) {
            po["buyer_name"] = kSupplierDevBuyers[(i + 9) % 12];
        } else {
            po["clinic_name"] = kSupplierDevBuyers[i % 12];
        }
        book.purchaseOrders.push_back(std::move(po));
    }
    // A supplier's seeded numbers end at 10000 + 2999, so its next order takes 13000 and repeats
    // none.
    book.nextPo = orders;
    // Odd and even rows use different sums: row 1 costs 1250.5 + 310 = "1560.50" and row 2 costs
    // 900 + 150 = "1050.00".
    for (int i = 0; i < (supplier ? 10 : 0); ++i) {
        ordered_json order = {{"po_number", "B2B-" + std::to_string(account.id) + "-" + std::to_string(500 + i)},
                              {"status", i == 0 ? "sent" : (i % 3 == 0 ? "delivered" : "approved")},
                              {"total_estimated_cost", supplierDevMoney(i % 2 ? 1250.5 + i * 310 : 900 + i * 75)}};
        if (i % 4 == 2) {
            order["buyer_partner__name"] = kSupplierDevBuyers[(i + 3) % 12];
        } else {
            order["clinic__name"] = kSupplierDevBuyers[i % 12];
        }
        book.recentOrders.push_back(std::move(order));
    }
    // One seeded order in four is fulfilled, which leaves a supplier with 2250 of 3000 pending.
    int pending = 0;
    for (const auto& po : book.purchaseOrders) pending += po["status"] != "fulfilled" && po["status"] != "FULFILLED";
    book.kpis = {{"pending_orders", pending},
                 {"total_revenue", "184,250.75"},
                 {"total_prescriptions", 1342},
                 {"catalog_size", world.catalog.size()}};
    const int reps = supplier ? 8 : 3;
    for (int i = 0; i < reps; ++i) {
        // The account id shifts the names and spaces the phone numbers 100 apart: account 7, rep 2
        // gets "77" followed by 1200702. With at most 8 seeded reps, the ranges of two accounts do
        // not meet.
        book.team.push_back(supplierDevRep(world, kSupplierDevRepNames[(i + account.id) % 8],
                                           "77" + std::to_string(1200000 + account.id * 100 + i), i % 3 == 2, i != 4,
                                           (i * 17 + 5) % 60));
    }
    return book;
}

void seedSupplierDevCatalog(SupplierDevWorld& world) {
    // 12 medicines and 5 companies share no factor, so the 60 products hold each pairing of the
    // two exactly once.
    for (int i = 0; i < 60; ++i) {
        const auto& medicine = kSupplierDevMedicines[i % 12];
        ordered_json product = {{"id", 3000 + i},
                                {"name", medicine[0]},
                                {"strength", medicine[1]},
                                {"form", medicine[2]},
                                {"supplier_name", kSupplierDevCompanies[i % 5]},
                                {"is_promoted", i % 7 == 0}};
        // Prices come as the server's decimal text, always with two places; a few products have none yet.
        if (i % 3 == 0) {
            // Product 3 costs 4 + 3 + 0.5 = "7.50"; product 1 takes the other branch with 3.5 +
            // 1.25 = "4.75". Products 10, 32 and 43 reach neither and carry no price key at all.
            product["price"] = supplierDevMoney(4 + i % 9 + (i % 2 ? 0.5 : 0.25));
        } else if (i % 11 != 10) {
            product["price"] = supplierDevMoney(3.5 + (i % 13) * 1.25);
        }
        world.catalog.push_back(std::move(product));
    }
}

// Searches one account's team, so a rep of another account is not found. The pointer reaches into
// the team array and is valid until a rep is added.
ordered_json* supplierDevFindRep(SupplierDevBook& book, qint64 id) {
    for (auto& rep : book.team) {
        if (rep["id"].get<qint64>() == id) return &rep;
    }
    return nullptr;
}

}  // namespace

void registerSupplierRoutes(DevBackend& backend) {
    auto world = std::make_shared<SupplierDevWorld>();
    seedSupplierDevCatalog(*world);
    DevBackend* b = &backend;
    // Every handler runs for the signed-in account only.
    auto forAccount = [b, world](std::function<DevReply(SupplierDevBook&, const DevRequest&)> handler) {
        return [b, world, handler = std::move(handler)](const DevRequest& request) {
            // Checked before the book is looked up, so a request without an account seeds nothing.
            // The handler then gets a reference to the stored book, and its changes last for later
            // requests.
            const DevAccount* account = b->requireAccount(request);
            if (!account) return DevBackend::unauthorized();
            return handler(supplierDevBookFor(*world, *account), request);
        };
    };
    auto ok = [](ordered_json body) { return DevReply::json(200, body); };

    backend.route("GET", "marketing/supplier/dashboard/", forAccount([ok](SupplierDevBook& book, const DevRequest&) {
                      return ok(DevBackend::envelope({{"kpis", book.kpis}, {"recent_orders", book.recentOrders}}));
                  }));
    // The list goes out whole, fulfilled orders included; the status of a row tells them apart.
    backend.route("GET", "partners/supplier/dashboard/", forAccount([ok](SupplierDevBook& book, const DevRequest&) {
                      return ok(DevBackend::envelope({{"pending_purchase_orders", book.purchaseOrders}}));
                  }));
    backend.route("POST", "partners/supplier/po/:po/fulfill/",
                  forAccount([ok](SupplierDevBook& book, const DevRequest& r) {
                      const std::string po = r.param("po").toStdString();
                      for (auto& order : book.purchaseOrders) {
                          if (!order.is_object() || order.value("po_number", std::string()) != po) continue;
                          // Tested before the write so that a repeated request cannot lower the
                          // pending count twice: 2250 becomes 2249 once, and the repeat gets an
                          // error.
                          if (order["status"] == "fulfilled" || order["status"] == "FULFILLED")
                              return ok({{"status", "error"}, {"message", "Order already fulfilled."}});
                          order["status"] = "fulfilled";
                          book.kpis["pending_orders"] = book.kpis["pending_orders"].get<int>() - 1;
                          return ok({{"status", "success"}, {"message", "Order fulfilled."}});
                      }
                      return ok({{"status", "error"}, {"message", "Purchase order not found."}});
                  }));
    backend.route("GET", "marketing/supplier/b2b-catalog/", forAccount([ok, world](SupplierDevBook&, const DevRequest&) {
                      return ok(DevBackend::envelope(world->catalog));
                  }));
    backend.route("POST", "marketing/supplier/b2b-catalog/",
                  forAccount([ok, world, b](SupplierDevBook&, const DevRequest& r) {
                      const ordered_json body = r.json();
                      // A body that is not an object has no keys to search, so end() stands in and
                      // the check below leaves before the iterator is read.
                      const auto items = body.is_object() ? body.find("items") : body.end();
                      if (!body.is_object() || items == body.end() || !items->is_array() || items->empty())
                          return ok({{"status", "error"}, {"message", "No items in the order."}});
                      double total = 0;
                      // The whole list is checked before a book is touched, so one malformed item
                      // leaves no part of an order behind. A missing key reads as null and fails
                      // the integer test.
                      for (const auto& item : *items) {
                          if (!item.is_object() || !item.value("medication_id", ordered_json()).is_number_integer() ||
                              !item.value("quantity", ordered_json()).is_number_integer())
                              return ok({{"status", "error"}, {"message", "Malformed order item."}});
                          // A flat 5.0 per unit whatever the product: quantities 3 and 4 give
                          // "35.00".
                          total += 5.0 * item["quantity"].get<int>();
                      }
                      // The order lands with every supplier account, as the first of its purchase orders.
                      const DevAccount* buyer = b->requireAccount(r);
                      for (const DevAccount& account : b->accounts()) {
                          if (account.role != QLatin1String("SUPPLIER") && account.role != QLatin1String("WHOLESALER"))
                              continue;
                          // Opens and seeds the supplier's book if it has not been used yet, so
                          // the new order lands on top of the seeded ones. A buyer who is a
                          // supplier finds it in its own book as well.
                          SupplierDevBook& supplier = supplierDevBookFor(*world, account);
                          const std::string po = "PO-" + std::to_string(account.id) + "-" + std::to_string(10000 + supplier.nextPo++);
                          const std::string buyerName = buyer && buyer->partnerName ? buyer->partnerName->toStdString()
                                                                                    : std::string("B2B Buyer");
                          // Each order is one object: handed to insert as a brace list, its pairs would land
                          // as separate array elements, which the fulfilment's lookup cannot read.
                          const ordered_json purchaseOrder = {
                              {"po_number", po},
                              {"buyer_name", buyerName},
                              {"date", QDate::currentDate().toString(Qt::ISODate).toStdString()},
                              {"status", "sent"}};
                          const ordered_json recentOrder = {{"po_number", po},
                                                            {"buyer_partner__name", buyerName},
                                                            {"status", "sent"},
                                                            {"total_estimated_cost", supplierDevMoney(total)}};
                          // The dashboards show the lists in stored order, so inserting at the
                          // front makes this the first row. A "sent" order counts as pending,
                          // hence the raised count below.
                          supplier.purchaseOrders.insert(supplier.purchaseOrders.begin(), purchaseOrder);
                          supplier.recentOrders.insert(supplier.recentOrders.begin(), recentOrder);
                          supplier.kpis["pending_orders"] = supplier.kpis["pending_orders"].get<int>() + 1;
                      }
                      return ok({{"status", "success"}, {"message", "Purchase order created."}});
                  }));
    backend.route("GET", "marketing/supplier/team/", forAccount([ok](SupplierDevBook& book, const DevRequest&) {
                      return ok(DevBackend::envelope(book.team));
                  }));
    backend.route("POST", "marketing/supplier/team/", forAccount([ok, world](SupplierDevBook& book, const DevRequest& r) {
                      const ordered_json body = r.json();
                      // A body that is not an object leaves these texts empty and fails the check
                      // below. An object without a role counts as MED_REP.
                      const std::string name = body.is_object() ? body.value("name", std::string()) : std::string();
                      const std::string phone = body.is_object() ? body.value("phone", std::string()) : std::string();
                      const std::string password = body.is_object() ? body.value("password", std::string()) : std::string();
                      const std::string role = body.is_object() ? body.value("role", std::string("MED_REP")) : std::string();
                      if (name.empty() || phone.empty() || password.size() < 8)
                          return ok({{"status", "error"}, {"error", "Name, phone and a password are required."}});
                      // The phone doubles as the username in the reply, so it must be unique
                      // within this team; the teams of other accounts are not searched.
                      for (const auto& rep : book.team) {
                          if (rep["phone"] == phone)
                              return ok({{"status", "error"}, {"error", "This phone number is already registered."}});
                      }
                      // A role other than SALES_REP is stored as MED_REP. A new rep starts active
                      // with no visits.
                      ordered_json rep = supplierDevRep(*world, name, phone, role == "SALES_REP", true, 0);
                      book.team.push_back(rep);
                      return ok({{"status", "success"},
                                 {"message", "Representative created."},
                                 {"credentials", {{"name", name}, {"username", phone}, {"password", password}, {"role", role}}}});
                  }));
    backend.route("POST", "marketing/supplier/team/:id/toggle/", forAccount([ok](SupplierDevBook& book, const DevRequest& r) {
                      // Text that is not a number parses to 0, below the first rep id of 9001, and
                      // so ends as not found.
                      ordered_json* rep = supplierDevFindRep(book, r.param("id").toLongLong());
                      if (!rep) return ok({{"status", "error"}, {"message", "Representative not found."}});
                      (*rep)["is_active"] = !(*rep)["is_active"].get<bool>();
                      return ok({{"status", "success"}, {"message", "Representative updated."}});
                  }));
}
