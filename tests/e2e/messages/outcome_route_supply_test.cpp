// The outcome of what a press on a supplier's pages started, with its reply held while the user stays, opens a
// page above, goes Back, picks another tab, signs out, or signs out for another account: told once where the user
// is, never after the session ended.

#include "features/distribution/state/procurement_controller.h"
#include "features/distribution/state/supplier_entries.h"
#include "features/distribution/ui/hire_rep_dialog.h"
#include "features/distribution/ui/procurement_screen.h"
#include "features/distribution/ui/supplier_team_screen.h"
#include "shell/ui/state_messages.h"
#include "tests/support/ui/outcome_table.h"

#include <QLineEdit>


namespace outcome_route_supply {

using outcome_table::Move;
using outcome_table::Row;
using Json = nlohmann::ordered_json;

Json ordersReply() {
    return {{"status", "success"},
            {"data",
             {{"pending_purchase_orders",
               Json::array({{{"po_number", "PO-1"}, {"clinic_name", "Al-Noor Clinic"}, {"status", "sent"}}})}}}};
}

Json teamReply() {
    return {{"status", "success"},
            {"data", Json::array({{{"id", 4}, {"name", "Sara"}, {"phone", "771"}, {"is_active", true}}})}};
}

bool teamIdle() { return !supplierTeamEntry()->state().isLoading && outcomeRoute::inFlight() == 0; }

std::vector<Row> rows() {
    std::vector<Row> all;

    Row fulfil;
    fulfil.name = "procurement_fulfil";
    fulfil.routes = [](FakeRestService& s, FakeResponse reply) {
        s.route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, ordersReply()));
        s.route("POST", "partners/supplier/po/PO-1/fulfill/", std::move(reply));
    };
    fulfil.method = "POST";
    fulfil.path = "partners/supplier/po/PO-1/fulfill/";
    fulfil.role = QStringLiteral("SUPPLIER");
    fulfil.make = [] { return new ProcurementScreen; };
    fulfil.ready = [](QWidget* w) { return !static_cast<ProcurementScreen*>(w)->showsSpinner(); };
    fulfil.press = [](QWidget* w) { static_cast<ProcurementScreen*>(w)->fulfill(QStringLiteral("PO-1")); };
    fulfil.success = ProcurementController::kOrderFulfilled;
    all.push_back(fulfil);

    Row toggle;
    toggle.name = "supplier_rep_toggle";
    toggle.routes = [](FakeRestService& s, FakeResponse reply) {
        s.route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply()));
        s.route("POST", "marketing/supplier/team/4/toggle/", std::move(reply));
    };
    toggle.method = "POST";
    toggle.path = "marketing/supplier/team/4/toggle/";
    toggle.role = QStringLiteral("SUPPLIER");
    toggle.make = [] { return new SupplierTeamScreen; };
    toggle.ready = [](QWidget* w) { return static_cast<SupplierTeamScreen*>(w)->repCards().size() == 1 && teamIdle(); };
    toggle.press = [](QWidget* w) { static_cast<SupplierTeamScreen*>(w)->toggleRep(4); };
    // A toggle's success shows as the switch itself; only a refusal is told.
    toggle.success = std::nullopt;
    all.push_back(toggle);

    Row hire;
    hire.name = "supplier_rep_hire";
    hire.routes = [](FakeRestService& s, FakeResponse reply) {
        s.route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply()));
        s.route("POST", "marketing/supplier/team/", std::move(reply));
    };
    hire.method = "POST";
    hire.path = "marketing/supplier/team/";
    hire.role = QStringLiteral("SUPPLIER");
    hire.make = [] { return new SupplierTeamScreen; };
    hire.ready = toggle.ready;
    hire.press = [](QWidget* w) {
        static_cast<SupplierTeamScreen*>(w)->openHireDialog();
        auto* dialog = w->window()->findChild<HireRepDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->nameField()->setText(QStringLiteral("Sara Ali"));
        dialog->phoneField()->setText(QStringLiteral("771"));
        dialog->submit();
    };
    hire.success = SupplierTeamController::kRepProvisioned;
    // While the hire runs its page holds the user (the reply carries the only copy of the password).
    hire.moves = {Move::stay};
    all.push_back(hire);

    return all;
}

class SupplyOutcomes : public outcome_table::OutcomeTable {
  protected:
    void resetHolders() override { resetSupplierWorkspaceEntryForTesting(); }
};

TEST_P(SupplyOutcomes, TheOutcomeReachesTheUserOnceAndNeverAfterTheSession) { runCase(); }

INSTANTIATE_TEST_SUITE_P(Screens, SupplyOutcomes, ::testing::ValuesIn(outcome_table::casesOf(rows())),
                         outcome_table::caseName);

}  // namespace outcome_route_supply
