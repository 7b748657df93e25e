/*
 * Keeps one replaceable callback per sheet and calls it when a screen asks for that sheet, so the
 * shell can open widgets it does not link. A setter moves an opener into its slot; the matching
 * open function passes that slot to openWith, which opens the feature library, checks the slot and
 * calls it. The result tells the caller whether an opener was called.
 */
#include "shell/home/shell_sheets.h"

#include "core/logging/logging.h"
#include "shell/router/feature_library.h"

namespace {

// A function-local static is built on first use, so an opener registered while a library's own
// globals are being initialised finds its slot ready, whatever the initialisation order. The other
// slots below work the same way.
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

// Every sheet of a feature opens through here: the feature library first (opened at once when it is not yet), then
// the opener it registered, or the warning when none is.
template <class Opener, class... Args>
bool openWith(const Opener& opener, const char* what, QWidget* anchor, const Args&... args) {
    openFeatureLibrary();
    // opener refers to the slot itself and not to a copy, so one registered during the call above
    // is seen here. Taken by value, it would still be the slot as it was before the library
    // opened.
    if (!opener) {
        logWarning(QStringLiteral("No %1 sheet is registered.").arg(QLatin1String(what)));
        return false;
    }
    opener(anchor, args...);
    return true;
}

}  // namespace

// Registering again replaces the earlier opener.
void setQuickAddLeadOpener(ShellSheetOpener opener) { quickAddLead() = std::move(opener); }
void setDispatchDirectiveOpener(ShellSheetOpener opener) { dispatchDirective() = std::move(opener); }

bool openQuickAddLeadSheet(QWidget* anchor) { return openWith(quickAddLead(), "quick add lead", anchor); }
bool openDispatchDirectiveSheet(QWidget* anchor) { return openWith(dispatchDirective(), "dispatch directive", anchor); }

void setAgentPortfolioOpener(AgentPortfolioOpener opener) { agentPortfolio() = std::move(opener); }

bool openAgentPortfolioSheet(QWidget* anchor, qint64 agentId, const QString& agentName) {
    return openWith(agentPortfolio(), "agent portfolio", anchor, agentId, agentName);
}

void setAudienceDrilldownOpener(AudienceDrilldownOpener opener) { audienceDrilldown() = std::move(opener); }
void setGeographyDrilldownOpener(GeographyDrilldownOpener opener) { geographyDrilldown() = std::move(opener); }
void setSpecialtyDrilldownOpener(SpecialtyDrilldownOpener opener) { specialtyDrilldown() = std::move(opener); }

bool openAudienceDrilldownSheet(QWidget* anchor, const AudienceDrilldownArgs& args) {
    return openWith(audienceDrilldown(), "audience drilldown", anchor, args);
}

bool openGeographyDrilldownSheet(QWidget* anchor, const GeographyDrilldownArgs& args) {
    return openWith(geographyDrilldown(), "geography drilldown", anchor, args);
}

bool openSpecialtyDrilldownSheet(QWidget* anchor, const SpecialtyDrilldownArgs& args) {
    return openWith(specialtyDrilldown(), "specialty drilldown", anchor, args);
}
