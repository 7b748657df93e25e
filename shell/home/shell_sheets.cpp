#include "shell/home/shell_sheets.h"

#include "core/logging/logging.h"
#include "shell/router/feature_library.h"

namespace {

ShellSheetOpener& quickAddLead() {
    static ShellSheetOpener opener;
    return opener;
}

ShellSheetOpener& dispatchDirective() {
    static ShellSheetOpener opener;
    return opener;
}

AgentPortfolioOpener& agentPortfolio() {
    static AgentPortfolioOpener opener;
    return opener;
}

AudienceDrilldownOpener& audienceDrilldown() {
    static AudienceDrilldownOpener opener;
    return opener;
}

GeographyDrilldownOpener& geographyDrilldown() {
    static GeographyDrilldownOpener opener;
    return opener;
}

SpecialtyDrilldownOpener& specialtyDrilldown() {
    static SpecialtyDrilldownOpener opener;
    return opener;
}

template <class Opener, class Args>
bool openDrilldownWith(const Opener& opener, QWidget* anchor, const Args& args, const char* what) {
    openFeatureLibrary();
    if (!opener) {
        logWarning(QStringLiteral("No %1 drilldown sheet is registered.").arg(QLatin1String(what)));
        return false;
    }
    opener(anchor, args);
    return true;
}

bool openWith(const ShellSheetOpener& opener, QWidget* anchor, const char* what) {
    openFeatureLibrary();
    if (!opener) {
        logWarning(QStringLiteral("No %1 sheet is registered.").arg(QLatin1String(what)));
        return false;
    }
    opener(anchor);
    return true;
}

}  // namespace

void setQuickAddLeadOpener(ShellSheetOpener opener) { quickAddLead() = std::move(opener); }
void setDispatchDirectiveOpener(ShellSheetOpener opener) { dispatchDirective() = std::move(opener); }

bool openQuickAddLeadSheet(QWidget* anchor) { return openWith(quickAddLead(), anchor, "quick add lead"); }
bool openDispatchDirectiveSheet(QWidget* anchor) { return openWith(dispatchDirective(), anchor, "dispatch directive"); }

void setAgentPortfolioOpener(AgentPortfolioOpener opener) { agentPortfolio() = std::move(opener); }

bool openAgentPortfolioSheet(QWidget* anchor, qint64 agentId, const QString& agentName) {
    openFeatureLibrary();
    if (!agentPortfolio()) {
        logWarning(QStringLiteral("No agent portfolio sheet is registered."));
        return false;
    }
    agentPortfolio()(anchor, agentId, agentName);
    return true;
}

void setAudienceDrilldownOpener(AudienceDrilldownOpener opener) { audienceDrilldown() = std::move(opener); }
void setGeographyDrilldownOpener(GeographyDrilldownOpener opener) { geographyDrilldown() = std::move(opener); }
void setSpecialtyDrilldownOpener(SpecialtyDrilldownOpener opener) { specialtyDrilldown() = std::move(opener); }

bool openAudienceDrilldownSheet(QWidget* anchor, const AudienceDrilldownArgs& args) {
    return openDrilldownWith(audienceDrilldown(), anchor, args, "audience");
}

bool openGeographyDrilldownSheet(QWidget* anchor, const GeographyDrilldownArgs& args) {
    return openDrilldownWith(geographyDrilldown(), anchor, args, "geography");
}

bool openSpecialtyDrilldownSheet(QWidget* anchor, const SpecialtyDrilldownArgs& args) {
    return openDrilldownWith(specialtyDrilldown(), anchor, args, "specialty");
}
