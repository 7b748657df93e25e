// Every record the app reads from a reply, over the same document: a record takes any value and either reads
// or refuses it with the shape error its readers throw, never with another fault. The reply envelope too.
#include "core/models/app_user.h"
#include "core/models/campaign.h"
#include "core/models/campaign_history_entry.h"
#include "core/models/field_visit_record.h"
#include "core/models/lead.h"
#include "core/models/rep_brief.h"
#include "features/distribution/data/distributor_agreement.h"
#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/data/geography_bucket.h"
#include "features/distribution/data/issued_credentials.h"
#include "features/distribution/data/network_partner.h"
#include "features/distribution/data/onboarded_facility.h"
#include "features/distribution/data/payout_record.h"
#include "features/distribution/data/specialty_bucket.h"
#include "features/distribution/data/sub_distributor.h"
#include "features/distribution/data/supervisor_matrix.h"
#include "features/distribution/data/supplier_rep.h"
#include "features/marketing/data/collateral_item.h"
#include "features/marketing/data/directive.h"
#include "features/marketing/data/discussion_comment.h"
#include "features/marketing/data/facility_summary.h"
#include "features/marketing/data/inventory_item.h"
#include "features/marketing/data/sample_request.h"
#include "features/marketing/data/territory_intelligence.h"
#include "features/partners/data/aggregator_dashboard.h"
#include "features/partners/data/deployed_facility.h"
#include "features/partners/data/doctor_dashboard.h"
#include "features/partners/data/facility_department.h"
#include "features/partners/data/facility_staff_member.h"
#include "features/partners/data/facility_ward.h"
#include "features/partners/data/hospital_dashboard.h"
#include "features/partners/data/laboratory_dashboard.h"
#include "features/partners/data/monthly_trend_point.h"
#include "features/partners/data/pharmacy_dashboard.h"
#include "features/partners/data/radiology_dashboard.h"
#include "features/partners/data/referral_doctor.h"
#include "features/partners/data/referring_clinic.h"
#include "features/partners/data/target_lead_summary.h"
#include "features/partners/ui/b2b_catalog_product.h"
#include "features/supervision/data/adoption_metrics.h"
#include "features/supervision/data/agent_portfolio.h"
#include "features/supervision/data/doctor_portfolio_row.h"
#include "features/supervision/data/field_visit_dossier.h"
#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/data/outreach_note.h"
#include "features/supervision/data/team_activity_kpis.h"
#include "features/supervision/data/team_activity_page.h"
#include "features/supervision/data/tenant_facility_row.h"
#include "features/supervision/data/user_outreach_dossier.h"
#include "features/supervision/data/whatsapp_outreach_payload.h"
#include "shell/notifications/app_notification.h"
#include "shell/ui/geography/geo_area.h"
#include "core/models/json_io.h"
#include "core/network/api_response.h"
#include "core/network/reply_decoder.h"
#include "tests/fuzz/fuzz_support.h"

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;
using Reader = void (*)(const Json&);

// Gives each record's static fromJson the one signature Reader names, so that functions with
// different return types fit in a single table. The cast to void drops the record: what counts is
// whether the read returns or throws, not what it read.
template <class T>
void readAs(const Json& json) {
    (void)T::fromJson(json);
}

// A record type is fuzzed only when it has an entry here; including its header is not enough.
// Types such as RxTelemetry and LiveFieldRep have entries of their own, so their readers meet the
// document root directly as well. The entries share no state and get the same const document, so
// their order carries no meaning.
const Reader kRecordKinds[] = {
    readAs<CampaignHistoryEntry>,
    readAs<Campaign>,
    readAs<Lead>,
    readAs<AppUser>,
    readAs<FieldVisitRecord>,
    readAs<RepBrief>,
    readAs<GeoArea>,
    readAs<AppNotification>,
    readAs<TenantFacilityRow>,
    readAs<TeamActivityPage>,
    readAs<OutreachNote>,
    readAs<FollowUpUser>,
    readAs<TeamActivityKpis>,
    readAs<RxTelemetry>,
    readAs<FieldVisitDossier>,
    readAs<AdoptionMetrics>,
    readAs<AgentVisitRow>,
    readAs<AgentPortfolio>,
    readAs<DoctorPortfolioRow>,
    readAs<WhatsAppOutreachPayload>,
    readAs<UserOutreachDossier>,
    readAs<CollateralItem>,
    readAs<DiscussionComment>,
    readAs<LiveFieldRep>,
    readAs<TerritoryMetrics>,
    readAs<TerritoryIntelligence>,
    readAs<SampleRequest>,
    readAs<FacilitySummary>,
    readAs<Directive>,
    readAs<InventoryItem>,
    readAs<B2bCatalogProduct>,
    readAs<HospitalDashboard>,
    readAs<DoctorDashboard>,
    readAs<FacilityDepartment>,
    readAs<TargetLeadSummary>,
    readAs<LaboratoryDashboard>,
    readAs<DeployedFacility>,
    readAs<PharmacyDashboard>,
    readAs<ReferralDoctor>,
    readAs<AggregatorDashboard>,
    readAs<ReferringClinic>,
    readAs<FacilityWard>,
    readAs<FacilityStaffMember>,
    readAs<MonthlyTrendPoint>,
    readAs<RadiologyDashboard>,
    readAs<SubDistributor>,
    readAs<NetworkPartner>,
    readAs<FranchiseAgentNode>,
    readAs<SpecialtyBucket>,
    readAs<SupervisorMatrix>,
    readAs<PayoutRecord>,
    readAs<SupplierRep>,
    readAs<GeographyBucket>,
    readAs<DistributorAgreement>,
    readAs<OnboardedFacility>,
    readAs<IssuedCredentials>,
};

}  // namespace

// Takes one input through the decoder once, then through the record readers and last through the
// envelope. There is no FUZZ_CHECK: a find is an exception that none of the catch clauses names,
// which leaves this function and ends the process, or a fault inside a reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The content type is fixed to JSON because under a text type the decoder may keep a malformed
    // body as a string. With this type such a body comes back as a problem instead, and the
    // readers get parsed documents.
    const DecodedBody decoded = replyDecoder::decode(fuzzBytes(data, size), "application/json");
    // A body with a problem carries a null value, so going on would only run the readers on null
    // again for each malformed input.
    if (!decoded.problem.isEmpty()) return 0;
    // A reference into decoded, which lives until the function returns. It is const, so what one
    // reader does cannot change the document the next one gets.
    const Json& value = decoded.value;
    for (const Reader read : kRecordKinds) {
        // The try stands inside the loop so that a refusal ends one reader only; around the loop,
        // the first refusal would keep the later readers from running. The catches are narrow on
        // purpose: a raw nlohmann type_error or a std::out_of_range matches neither of them and
        // counts as a find.
        try {
            read(value);
        } catch (const jsonio::JsonShapeError&) {
        } catch (const std::invalid_argument&) {
            // An area that is not an object.
        }
    }
    // The lambda takes any data as it stands, so a refusal can come only from reading the envelope
    // itself. Here a type_error is the accepted refusal, unlike in the loop above; nlohmann's
    // out_of_range, which at() throws for a missing key, is a sibling class and would still
    // escape. The exception is named through nlohmann::json although Json is the ordered form,
    // since both name the same class.
    try {
        (void)ApiResponse<Json>::fromJson(value, [](const Json& data) { return std::optional<Json>(data); });
    } catch (const nlohmann::json::type_error&) {
        // No envelope: the failure mapping reports it.
    }
    // Accepted and refused documents both end here. Zero lets libFuzzer keep the input in its
    // corpus when it reached new code.
    return 0;
}
