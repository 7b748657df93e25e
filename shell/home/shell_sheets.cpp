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
