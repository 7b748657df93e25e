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

// The drilldowns of the marketing and supervision libraries, for screens of other libraries (the command matrix).
// Their arguments are named, as the sheets themselves take them in different orders.
struct AudienceDrilldownArgs {
    QString sectorKey;  // "clinics", "hospitals", "doctors", "pharmacies", "wholesalers"
    QString title;
};
struct GeographyDrilldownArgs {
    QString title;
    QString geographyKey;
};
struct SpecialtyDrilldownArgs {
    QString specialtyKey;
    QString title;
};
using AudienceDrilldownOpener = std::function<void(QWidget* anchor, const AudienceDrilldownArgs& args)>;
using GeographyDrilldownOpener = std::function<void(QWidget* anchor, const GeographyDrilldownArgs& args)>;
using SpecialtyDrilldownOpener = std::function<void(QWidget* anchor, const SpecialtyDrilldownArgs& args)>;
void setAudienceDrilldownOpener(AudienceDrilldownOpener opener);
void setGeographyDrilldownOpener(GeographyDrilldownOpener opener);
void setSpecialtyDrilldownOpener(SpecialtyDrilldownOpener opener);
bool openAudienceDrilldownSheet(QWidget* anchor, const AudienceDrilldownArgs& args);
bool openGeographyDrilldownSheet(QWidget* anchor, const GeographyDrilldownArgs& args);
bool openSpecialtyDrilldownSheet(QWidget* anchor, const SpecialtyDrilldownArgs& args);

// Registers an opener when the library that holds the sheet is loaded:
//   TRELLON_SHEET_OPENER(setAgentPortfolioOpener([](QWidget* a, qint64 id, const QString& n) { ... }));
#define TRELLON_SHEET_OPENER_JOIN2(a, b) a##b
#define TRELLON_SHEET_OPENER_JOIN(a, b) TRELLON_SHEET_OPENER_JOIN2(a, b)
#define TRELLON_SHEET_OPENER(...)                                                                    \
    namespace {                                                                                      \
    [[maybe_unused]] const bool TRELLON_SHEET_OPENER_JOIN(trellonSheetOpener_, __COUNTER__) = [] { \
        __VA_ARGS__;                                                                                 \
        return true;                                                                                 \
    }();                                                                                             \
    }
