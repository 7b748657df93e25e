#pragma once

#include <QString>

#include <functional>

class QWidget;

// Sheets that the drawer and the quick actions open but whose code lives in the feature libraries, which the
// shell cannot link. Each feature registers its opener once (at start-up or when its library loads); until one
// is registered the row or tile does nothing but log.
//
//   setQuickAddLeadOpener([](QWidget* anchor) { showQuickAddLeadSheet(anchor); });
using ShellSheetOpener = std::function<void(QWidget* anchor)>;

void setQuickAddLeadOpener(ShellSheetOpener opener);
void setDispatchDirectiveOpener(ShellSheetOpener opener);

// Open the sheet over anchor's window; false when no opener is registered.
bool openQuickAddLeadSheet(QWidget* anchor);
bool openDispatchDirectiveSheet(QWidget* anchor);

// The field portfolio of one agent (its doctors, leads and recent visits), opened from an agent's menu in the
// franchise tree; the supervision library registers it.
using AgentPortfolioOpener = std::function<void(QWidget* anchor, qint64 agentId, const QString& agentName)>;
void setAgentPortfolioOpener(AgentPortfolioOpener opener);
bool openAgentPortfolioSheet(QWidget* anchor, qint64 agentId, const QString& agentName);
