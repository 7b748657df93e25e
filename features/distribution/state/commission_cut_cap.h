#pragma once

struct DistributorDashboardState;
struct FranchiseState;

// The highest cut, in percent, that the signed-in recruiter may give a new downline agent: the matrix's
// "saas_commission_percent" when the matrix names one (40.0 when it does not read as a number), else the
// agreement's SaaS percent, else 40.0. Screens compute it anew on every render.
double commissionCutCap(const FranchiseState& franchise, const DistributorDashboardState& distributor);
