#include "shell/home/shell_sheets.h"

#include "core/logging/logging.h"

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

bool openWith(const ShellSheetOpener& opener, QWidget* anchor, const char* what) {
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
    if (!agentPortfolio()) {
        logWarning(QStringLiteral("No agent portfolio sheet is registered."));
        return false;
    }
    agentPortfolio()(anchor, agentId, agentName);
    return true;
}
