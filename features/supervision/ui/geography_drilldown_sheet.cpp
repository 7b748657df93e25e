/*
 * Lists the facilities stored under one geography key and acts on presses in their rows. The
 * frame's controller loads them by key, and the resulting state ends up as an error, an empty note
 * or rows in the model. Presses arrive by two routes, the delegate's signals and CardButtons, and
 * both lead to the same two row handlers. Those look the facility up by row at the time of the
 * press and do nothing when the row has none.
 */
#include "features/supervision/ui/geography_drilldown_sheet.h"

#include "shell/home/shell_sheets.h"

#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "features/supervision/ui/facility_list.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/whatsapp.h"

#include <QListView>

GeographyDrilldownSheet::GeographyDrilldownSheet(QString title, QString key, QWidget* anchor, QWidget* parent)
    : DrilldownSheetFrame(std::move(title), DrilldownDimension::geography, key, anchor, parent), m_key(key) {
    setObjectName(QStringLiteral("GeographyDrilldownSheet"));
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("FacilityList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_model = new TenantFacilityModel(m_list);
    m_delegate = new TenantFacilityDelegate(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &TenantFacilityDelegate::whatsAppPressed, this, &GeographyDrilldownSheet::whatsAppFacility);
    connect(m_delegate, &TenantFacilityDelegate::tilePressed, this, &GeographyDrilldownSheet::openFacility);
    // The order of this vector is a contract with the pressed handler below: button 0 is the tile
    // and button 1 is WhatsApp. The rectangles come from the delegate's own static functions with
    // the list's layout direction, so they follow a switch between left-to-right and
    // right-to-left. A row without a facility gets no buttons.
    m_buttons = new CardButtons(m_list, [this](int row, const QRect& item) {
        std::vector<CardButtons::Button> buttons;
        const TenantFacilityRow* facility = m_model->rowAt(row);
        if (!facility) return buttons;
        const Qt::LayoutDirection dir = m_list->layoutDirection();
        buttons.push_back({TenantFacilityDelegate::tileRect(item, dir), facility->facilityName});
        buttons.push_back({TenantFacilityDelegate::whatsAppRect(item, dir), tr2("WhatsApp", "واتساب")});
        return buttons;
    });
    connect(m_buttons, &CardButtons::pressed, this, [this](int row, int button) {
        if (button == 0) openFacility(row);
        else whatsAppFacility(row);
    });
    setContent(m_list);
    bindRetranslate(this, [this] { refresh(); });
}

void GeographyDrilldownSheet::startLoad() { controller()->loadGeography(m_key); }

// The error is tested first because facilities is dereferenced straight after: a state that comes
// here without an error must carry a list, even an empty one.
void GeographyDrilldownSheet::showOwnState(const SupervisorDrilldownState& state) {
    if (state.errorMessage) {
        showMessage(*state.errorMessage, true);
    } else if (state.facilities->empty()) {
        showMessage(tr2("No facilities mapped.", "لا توجد منشآت مسجلة في هذا النطاق."), false);
    } else {
        m_model->setRows(state.facilities);
        showContent();
    }
}

void GeographyDrilldownSheet::whatsAppFacility(int row) {
    if (const TenantFacilityRow* facility = m_model->rowAt(row)) openWhatsApp(facility->phone);
}

void GeographyDrilldownSheet::openFacility(int row) {
    const TenantFacilityRow* facility = m_model->rowAt(row);
    if (!facility) return;
    // The id is copied out because the facility pointer refers to a row of the model, which is
    // owned by the list inside this sheet. The callback captures neither the row nor the sheet and
    // works from the anchor it is handed, so it can run once the sheet is gone.
    const QString leadId = facility->leadId;
    closeThen([leadId](QWidget* anchor) {
        if (!leadId.isEmpty()) {
            AppRouter::of(anchor)->push(QStringLiteral("/marketing/lead/") + encodePathSegment(leadId));
        } else {
            SnackBar::show(anchor,
                           tr2("Facility registered directly on the cloud tenant.",
                               "هذه المنشأة مسجلة مباشرة عبر المنظومة السحابية."),
                           SnackBar::Kind::primary);
        }
    });
}

BottomSheet* showGeographyDrilldownSheet(QWidget* anchor, const QString& title, const QString& key) {
    return BottomSheet::open(anchor, new GeographyDrilldownSheet(title, key, anchor),
                             {.fullHeight = true, .transparent = true});
}

// Registers the opener with the shell, so a caller there needs only an anchor and the arguments,
// not this class.
TRELLON_SHEET_OPENER(setGeographyDrilldownOpener([](QWidget* anchor, const GeographyDrilldownArgs& args) {
    showGeographyDrilldownSheet(anchor, args.title, args.geographyKey);
}));
