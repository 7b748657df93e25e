/*
 * Lists the doctors of one specialty inside the shared drilldown frame. startLoad asks the
 * controller for the key's data, and showOwnState turns a state into an error, an empty message or
 * rows. Presses reach whatsAppDoctor and openDossier by two routes, the delegate's signals and
 * CardButtons, and both methods look the row up in the model again before acting.
 */
#include "features/supervision/ui/specialty_drilldown_sheet.h"

#include "shell/home/shell_sheets.h"

#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "features/supervision/ui/doctor_portfolio_list.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/whatsapp.h"

#include <QListView>

// The key is copied into the base and then into m_key. Bases are initialised before members, so
// moving it into the base could leave m_key empty. The title is not used again and can be moved.
SpecialtyDrilldownSheet::SpecialtyDrilldownSheet(QString key, QString title, QWidget* anchor, QWidget* parent)
    : DrilldownSheetFrame(std::move(title), DrilldownDimension::specialty, key, anchor, parent), m_key(key) {
    setObjectName(QStringLiteral("SpecialtyDrilldownSheet"));
    setSubtitle([] {
        return tr2("Specialist Network & Clinical Output Telemetry", "أطباء التخصص، النشاط السريري، ونسب الوصفات");
    });
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("DoctorList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The view may measure one item and reuse its size for the rest, so the delegate must give the
    // rows equal heights.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->setSpacing(0);
    m_list->setContentsMargins(0, 12, 0, 12);
    m_model = new DoctorPortfolioModel(m_list);
    m_delegate = new DoctorPortfolioDelegate(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &DoctorPortfolioDelegate::whatsAppPressed, this, &SpecialtyDrilldownSheet::whatsAppDoctor);
    connect(m_delegate, &DoctorPortfolioDelegate::dossierPressed, this, &SpecialtyDrilldownSheet::openDossier);
    // Reports where a row's two controls lie and what they are called, using the delegate's own
    // rectangles for the list's layout direction. The order is a contract with the pressed handler
    // below: button 0 is WhatsApp, the other is the dossier. A row without a doctor has no
    // buttons.
    m_buttons = new CardButtons(m_list, [this](int row, const QRect& item) {
        std::vector<CardButtons::Button> buttons;
        if (!m_model->rowAt(row)) return buttons;
        const Qt::LayoutDirection dir = m_list->layoutDirection();
        buttons.push_back({DoctorPortfolioDelegate::whatsAppRect(item, dir), tr2("WhatsApp Doctor", "واتساب الطبيب")});
        buttons.push_back({DoctorPortfolioDelegate::dossierRect(item, dir), tr2("Dossier", "فتح الملف")});
        return buttons;
    });
    connect(m_buttons, &CardButtons::pressed, this, [this](int row, int button) {
        if (button == 0) whatsAppDoctor(row);
        else openDossier(row);
    });
    setContent(m_list);
    bindRetranslate(this, [this] {
        m_list->viewport()->update();
        refresh();
    });
}

void SpecialtyDrilldownSheet::startLoad() { controller()->loadSpecialty(m_key); }

// The error is tested first, so doctors is dereferenced only without one. A state with no error
// must therefore carry a doctors list, even if it is empty.
void SpecialtyDrilldownSheet::showOwnState(const SupervisorDrilldownState& state) {
    if (state.errorMessage) {
        showMessage(*state.errorMessage, true);
    } else if (state.doctors->empty()) {
        showMessage(tr2("No doctors mapped to this specialty.", "لا يوجد أطباء مسجلين في هذا التخصص حالياً."), false);
    } else {
        m_model->setRows(state.doctors);
        showContent();
    }
}

void SpecialtyDrilldownSheet::whatsAppDoctor(int row) {
    const DoctorPortfolioRow* doctor = m_model->rowAt(row);
    if (!doctor) return;
    openWhatsApp(doctor->phone, DoctorPortfolioDelegate::whatsAppGreeting(*doctor));
}

void SpecialtyDrilldownSheet::openDossier(int row) {
    const DoctorPortfolioRow* doctor = m_model->rowAt(row);
    if (!doctor) return;
    // Copied because the callback belongs to the closing of the sheet, when a pointer into the
    // model may no longer hold.
    const QString leadId = doctor->leadId;
    closeThen([leadId](QWidget* anchor) {
        if (!leadId.isEmpty()) {
            // Encoding keeps a special character in the id, such as a slash, from changing the
            // route's path.
            AppRouter::of(anchor)->push(QStringLiteral("/marketing/lead/") + encodePathSegment(leadId));
        } else {
            SnackBar::show(
                anchor,
                tr2("Doctor registered directly on the cloud tenant.", "هذا الطبيب مسجل مباشرة عبر المنظومة السحابية."),
                SnackBar::Kind::primary);
        }
    });
}

BottomSheet* showSpecialtyDrilldownSheet(QWidget* anchor, const QString& key, const QString& title) {
    return BottomSheet::open(anchor, new SpecialtyDrilldownSheet(key, title, anchor),
                             {.fullHeight = true, .transparent = true});
}

TRELLON_SHEET_OPENER(setSpecialtyDrilldownOpener([](QWidget* anchor, const SpecialtyDrilldownArgs& args) {
    showSpecialtyDrilldownSheet(anchor, args.specialtyKey, args.title);
}));
