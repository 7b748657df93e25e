/*
 * Collects a new lead, checks it and has the workspace create it. The boxes and the geography
 * selector write their choices into members, while the text fields are read when payload() builds
 * the JSON. Two coroutines run beside the user interface: captureGpsCoordinates() starts with the
 * page and again at each press of its button, and submit() saves. Both can outlive the page, so
 * they look at a QPointer before touching it after a wait. m_saving ties the save together: it
 * blocks a second submit, keeps the button busy and makes the leave guard refuse.
 */
#include "features/marketing/ui/lead_form_screen.h"

#include "core/storage/session_generation.h"
#include "features/marketing/ui/back_bar_column.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/platform/geolocation.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_field_blocks.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/lead_save_button.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/card.h"
#include "shell/ui/form_field.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// Colours the border and text of the GPS box once coordinates are held.
const QColor kGreenLeadFormScreen(0x16, 0xC6, 0x0C);

// Takes the white space off both ends and converts to UTF-8, the form in which the JSON holds its
// text.
std::string trimmed(const QString& text) { return text.trimmed().toStdString(); }

}  // namespace

LeadFormScreen::LeadFormScreen(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : Page(parent), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("LeadFormScreen"));
    buildLayout();
    // Gives the box its first item before retranslate() runs, which relabels that item by its
    // index.
    fillCampaigns(m_workspace->state());
    retranslate();
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                // Only a changed list rebuilds the campaign box, but the save button follows
                // isLoading and is therefore refreshed on each state change.
                if (!(previous.campaigns == current.campaigns)) fillCampaigns(current);
                updateSaveButton();
            });
    updateSaveButton();
    // A refused save hands the input back to this form only: it stays until the answer.
    new LeaveGuard(this, [this] { return !m_saving; });
    // The fix is asked for at once; the campaigns after the first frame.
    captureGpsCoordinates();
    // A zero timer fires once control is back in the event loop. With this as its context, the
    // call is dropped if the page is destroyed first. The loaded campaigns reach the box through
    // stateChanged.
    QTimer::singleShot(0, this, [this] { m_workspace->loadCampaigns(); });
}

LeadFormScreen::~LeadFormScreen() = default;

void LeadFormScreen::buildLayout() {
    const BackBarColumn frame = backBarColumn(this);
    QVBoxLayout* outer = frame.outer;
    m_bar = frame.bar;
    m_bar->addAction(ShellDrawer::menuButton(this, Qt::white));

    QScrollArea* scroll = verticalScrollArea(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 32);
    column->setSpacing(14);
    column->addWidget(buildHeaderCard());

    m_section1 = sectionLabel();
    column->addWidget(m_section1);
    m_campaign = leadCampaignBox();
    m_campaignField = new FormField(m_campaign);
    column->addWidget(m_campaignField);
    // The id is kept in m_campaignId, so it outlasts a refill of the box.
    connect(m_campaign, &QComboBox::activated, this,
            [this](int index) { m_campaignId = leadCampaignAt(m_campaign, index); });

    m_section2 = sectionLabel();
    column->addWidget(m_section2);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    // The box opens on the current m_typeKey, so the member and the display agree before the user
    // picks anything.
    m_type = leadChoiceBox(LeadType::formChoices(), m_typeKey);
    m_typeField = new FormField(m_type);
    m_class = leadChoiceBox(PriorityClass::formChoices(), m_classKey);
    m_classField = new FormField(m_class);
    pair->addWidget(m_typeField, 1);
    pair->addWidget(m_classField, 1);
    column->addLayout(pair);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        m_typeKey = m_type->itemData(index).toString();
        // m_specialtyField is created further down, which is fine because this runs on a user's
        // pick, after the layout is complete. Hiding the field leaves m_specialtyKey alone, so a
        // return to CLINIC shows the earlier specialty.
        m_specialtyField->setVisible(m_typeKey == QLatin1String("CLINIC"));
    });
    connect(m_class, &QComboBox::activated, this,
            [this](int index) { m_classKey = m_class->itemData(index).toString(); });

    m_section3 = sectionLabel();
    column->addWidget(m_section3);
    m_contact = leadIconEdit(QStringLiteral("person"));
    m_contactField = new FormField(m_contact);
    m_facility = leadIconEdit(QStringLiteral("apartment"));
    m_facilityField = new FormField(m_facility);
    column->addWidget(m_contactField);
    column->addWidget(m_facilityField);
    auto* contactPair = new QHBoxLayout;
    contactPair->setSpacing(12);
    m_phone = leadIconEdit(QStringLiteral("phone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phoneField = new FormField(m_phone);
    m_email = leadIconEdit(QStringLiteral("email"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailField = new FormField(m_email);
    contactPair->addWidget(m_phoneField, 1);
    contactPair->addWidget(m_emailField, 1);
    column->addLayout(contactPair);

    m_specialty = leadChoiceBox(LeadFormSpecialties(), m_specialtyKey);
    m_specialtyField = new FormField(m_specialty);
    column->addWidget(m_specialtyField);
    connect(m_specialty, &QComboBox::activated, this,
            [this](int index) { m_specialtyKey = m_specialty->itemData(index).toString(); });

    m_section4 = sectionLabel();
    column->addWidget(m_section4);
    // No initial ids are given, as a new lead has no place yet. The callbacks keep the three
    // members in step with the selector, and payload() reads those.
    m_geography = new GeographySelector(GeographySelector::Options{
        .onGovernorateChanged = [this](std::optional<int> id) { m_governorate = id; },
        .onRegionChanged = [this](std::optional<int> id) { m_region = id; },
        .onSubRegionChanged = [this](std::optional<int> id) { m_subRegion = id; },
    });
    column->addWidget(m_geography);
    m_address = leadIconTextBox(QStringLiteral("location_on"));
    m_address->setFixedHeight(72);
    m_addressField = new FormField(m_address);
    column->addWidget(m_addressField);
    m_maps = leadIconEdit(QStringLiteral("link"));
    m_maps->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_mapsField = new FormField(m_maps);
    column->addWidget(m_mapsField);

    auto* gpsRow = new QHBoxLayout;
    gpsRow->setSpacing(12);
    m_gpsText = new QLabel;
    m_gpsText->setObjectName(QStringLiteral("GpsText"));
    m_gpsText->setMinimumHeight(52);
    m_gpsText->setContentsMargins(14, 0, 14, 0);
    m_gpsText->setWordWrap(true);
    m_gpsButton = new QToolButton;
    m_gpsButton->setObjectName(QStringLiteral("GpsButton"));
    m_gpsButton->setFixedSize(52, 52);
    m_gpsButton->setIcon(leadIcon(QStringLiteral("my_location"), 24, Qt::white));
    m_gpsButton->setIconSize(QSize(24, 24));
    m_gpsButton->setCursor(Qt::PointingHandCursor);
    m_gpsButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 14px; }")
                                   .arg(appTheme().colors.primary.name()));
    m_gpsRing = new ProgressRing(24, m_gpsButton);
    m_gpsRing->setColor(Qt::white);
    // Centres the ring in its parent button: (52 - 24) / 2 = 14 on each axis.
    m_gpsRing->move(14, 14);
    m_gpsRing->hide();
    // A capture may start while another runs; each stores its own fix.
    connect(m_gpsButton, &QToolButton::clicked, this, [this] { captureGpsCoordinates(); });
    gpsRow->addWidget(m_gpsText, 1);
    gpsRow->addWidget(m_gpsButton);
    column->addLayout(gpsRow);

    column->addSpacing(8);
    m_save = new LeadSaveButton(leadIcon(QStringLiteral("save"), 20, Qt::white));
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_save);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // Sets the first text and colours of the GPS row, and so has to come after its label, button
    // and ring exist.
    updateGps();
}

// Builds the card with empty labels; retranslate() fills m_heading and m_headingLine. The card
// gets its parent when the caller adds it to the column.
QWidget* LeadFormScreen::buildHeaderCard() {
    auto* card = new Card;
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(leadIconPixmap(QStringLiteral("person_add"), 40, appTheme().colors.primary));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    m_heading = new QLabel;
    m_heading->setFont(appFont(17, 800));
    m_heading->setWordWrap(true);
    m_headingLine = new QLabel;
    m_headingLine->setWordWrap(true);
    m_headingLine->setStyleSheet(QStringLiteral("color: #616161;"));
    texts->addWidget(m_heading);
    texts->addWidget(m_headingLine);
    row->addLayout(texts, 1);
    card->contentLayout()->addLayout(row);
    return card;
}

QLabel* LeadFormScreen::sectionLabel() {
    auto* label = new QLabel;
    label->setFont(appFont(15, 800));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.primary.name()));
    // Adds 8 above the text to the column's spacing of 14, which sets each section off from the
    // fields before it.
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

void LeadFormScreen::retranslate() {
    m_bar->setTitle(tr2("Add New Target Lead", "إضافة هدف ميداني جديد"));
    m_heading->setText(tr2("Target Identity & Location", "بيانات العميل أو المنشأة المستهدفة"));
    m_headingLine->setText(tr2("The target will be registered into your active campaign pipeline.",
                               "سيتم إدراج العميل تلقائياً في خطة الزيارات والمسار الذكي."));
    m_section1->setText(tr2("1. Campaign Association", "1. ربط بالحملة التسويقية"));
    m_campaignField->setLabel(tr2("Select Campaign (Optional)", "اختر الحملة (اختياري)"));
    // Item 0 is the "no campaign" entry; the items after it are campaign names and are not
    // translated.
    if (m_campaign->count() > 0) m_campaign->setItemText(0, tr2("Default Auto Campaign", "حملة افتراضية تلقائية"));
    m_section2->setText(tr2("2. Target Type & Priority", "2. نوع الهدف والتصنيف"));
    m_typeField->setLabel(tr2("Target Type", "تصنيف المنشأة"));
    m_classField->setLabel(tr2("Priority Class", "الأولوية (Class)"));
    relabelLeadChoices(m_type, LeadType::formChoices());
    relabelLeadChoices(m_class, PriorityClass::formChoices());
    m_section3->setText(tr2("3. Contact Identity", "3. بيانات التواصل والاسم"));
    m_contactField->setLabel(tr2("Contact Person / Doctor Name *", "اسم الطبيب / مسؤول التواصل *"));
    m_facilityField->setLabel(tr2("Facility Brand Name", "اسم المنشأة / العيادة"));
    m_phoneField->setLabel(tr2("Phone Number *", "رقم الهاتف *"));
    m_emailField->setLabel(tr2("Email Address", "البريد الإلكتروني"));
    m_specialtyField->setLabel(tr2("Medical Specialty", "التخصص الطبي السريري"));
    m_section4->setText(tr2("4. Geofenced Address & Location", "4. الموقع الجغرافي والإحداثيات"));
    m_addressField->setLabel(tr2("Street Address", "العنوان السكني / الشارع"));
    m_mapsField->setLabel(tr2("Google Maps Link", "رابط خرائط جوجل (Google Maps)"));
    m_save->setLabel(tr2("SAVE TARGET LEAD", "حفظ وإدراج العميل في المسار"));
    // While no coordinates are held the GPS box shows a translated prompt, so it has to be
    // rewritten too.
    updateGps();
}

void LeadFormScreen::fillCampaigns(const MarketingWorkspaceState& state) {
    // Passes the chosen id along with the new list so that the refill can select it again. The
    // default text must equal the one in retranslate(), or the first item would change its wording
    // with each refill.
    fillLeadCampaigns(m_campaign, state, m_campaignId, tr2("Default Auto Campaign", "حملة افتراضية تلقائية"));
}

// Busy for either reason: the workspace is loading or this form is saving. submit() refuses under
// the same two conditions, so the look of the button and its effect agree.
void LeadFormScreen::updateSaveButton() { m_save->setBusy(m_workspace->state().isLoading || m_saving); }

// Shows two independent things: whether coordinates are held (text and colours) and whether a
// capture runs (ring and icon). During a second capture the earlier coordinates stay visible while
// the ring turns.
void LeadFormScreen::updateGps() {
    const bool held = !m_coordinates.isEmpty();
    m_gpsText->setText(held ? QStringLiteral("GPS: ") + m_coordinates
                            : tr2("Acquire GPS Coordinates", "التقاط إحداثيات الموقع (GPS)"));
    m_gpsText->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 14px;"
                                            " color: %3; font-weight: 600; }")
                                 .arg(held ? QStringLiteral("#E8FCE5") : QStringLiteral("#F5F7FA"),
                                      held ? kGreenLeadFormScreen.name() : QStringLiteral("#E0E0E0"),
                                      held ? kGreenLeadFormScreen.name() : QStringLiteral("#616161")));
    const bool busy = m_gpsBusy > 0;
    m_gpsRing->setVisible(busy);
    // The icon is taken away while busy because the ring occupies the same spot on the button.
    m_gpsButton->setIcon(busy ? QIcon() : leadIcon(QStringLiteral("my_location"), 24, Qt::white));
}

// Fetches a position step by step: service enabled, permission, then the fix. A step that fails
// leaves m_coordinates as it was, so an earlier fix is not lost. The task starts running at the
// call, and the callers do not wait for it.
QCoro::Task<void> LeadFormScreen::captureGpsCoordinates() {
    // Becomes null when the page is destroyed during one of the waits below.
    QPointer<LeadFormScreen> self(this);
    // Counted before the first wait, so the ring shows at once. With two captures running the
    // count is 2; the first to end sets it to 0 and hides the ring, and the second still stores
    // its fix when it arrives.
    ++m_gpsBusy;
    updateGps();
    try {
        // The shared pointer lives in the coroutine's frame and keeps the service alive across the
        // waits.
        std::shared_ptr<Geolocation> location = Geolocation::installed();
        // The null test comes first, so on a platform with no service installed nothing is awaited
        // and the capture ends quietly.
        if (location && co_await location->isLocationServiceEnabled()) {
            LocationPermission permission = co_await location->checkPermission();
            // The user is asked only if permission is denied so far; the test after it looks at
            // the new answer.
            if (permission == LocationPermission::denied) permission = co_await location->requestPermission();
            if (permission != LocationPermission::denied) {
                const GeoPosition fix = co_await location->currentPosition(std::nullopt);
                if (self) m_coordinates = coordinatesText(fix.latitude, fix.longitude);
            }
        }
    } catch (...) {
        // No fix, no permission, a platform failure: the lead can be saved without coordinates.
    }
    // Reached after success and failure alike, so this check covers a page that went away during
    // any of the waits.
    if (!self) co_return;
    // The mark clears as the first of overlapping captures ends.
    m_gpsBusy = 0;
    updateGps();
}

// Works out both results before marking anything, so one press flags both missing fields, and a
// field that has since been filled loses its old error. A name of blanks counts as empty, in line
// with the trimming in payload().
bool LeadFormScreen::validate() {
    const QString required = QStringLiteral("Required");
    const bool contact = !m_contact->text().trimmed().isEmpty();
    const bool phone = !m_phone->text().trimmed().isEmpty();
    m_contactField->setError(contact ? QString() : required);
    m_phoneField->setError(phone ? QString() : required);
    return contact && phone;
}

// The text entries are present even when empty, while the four ids are left out if nothing was
// chosen. An untouched campaign box therefore sends no "campaign" key at all, unlike the filter
// sheet, which sends null.
Json LeadFormScreen::payload() const {
    Json fields = Json::object();
    fields["lead_type"] = m_typeKey.toStdString();
    fields["facility_name"] = trimmed(m_facility->text());
    fields["phy_name"] = trimmed(m_contact->text());
    fields["phone_number"] = trimmed(m_phone->text());
    fields["email"] = trimmed(m_email->text());
    fields["classification"] = m_classKey.toStdString();
    fields["specialty_category"] = m_specialtyKey.toStdString();
    fields["address"] = trimmed(m_address->toPlainText());
    fields["google_maps_url"] = trimmed(m_maps->text());
    // Empty until a capture succeeds; the lead is valid without it.
    fields["gps_coordinates"] = m_coordinates.toStdString();
    if (m_campaignId) fields["campaign"] = *m_campaignId;
    if (m_governorate) fields["governorate"] = *m_governorate;
    if (m_region) fields["region"] = *m_region;
    if (m_subRegion) fields["sub_region"] = *m_subRegion;
    return fields;
}

QCoro::Task<void> LeadFormScreen::submit() {
    // Stops a second press from creating the lead twice, and holds back while the workspace is
    // loading.
    if (m_saving || m_workspace->state().isLoading) co_return;
    if (!validate()) {
        revealFirstRefused(this);
        co_return;
    }
    // The text of the language at the moment of saving, whatever happens meanwhile.
    const QString saved = tr2("Target Lead Created Successfully!", "تم إضافة الهدف بنجاح!");
    QPointer<LeadFormScreen> self(this);
    // A reference of its own keeps the workspace alive for the save even if the page is destroyed
    // during the wait.
    auto workspace = m_workspace;
    // Set before the wait begins: from here a further submit() returns at once and the leave guard
    // refuses to let the page go.
    m_saving = true;
    updateSaveButton();
    // Told where the user is when the save answers; nowhere once the account has signed out.
    const Outcome created = co_await tellingOutcome(this, workspace.get(), [&] {
        // This inner lambda captures nothing and takes its data as parameters on purpose. A
        // coroutine copies its parameters into its own frame, but captures stay in the lambda
        // object, which is gone by the time the save answers.
        return [](std::shared_ptr<MarketingWorkspaceController> workspace, Json fields,
                  QString saved) -> QCoro::Task<Outcome> {
            Outcome created = co_await workspace->createLead(std::move(fields));
            // Success takes the text prepared before the wait. A failure keeps its own message if
            // it has one and gets the general sentence only when it is empty.
            if (created) {
                created.message = saved;
            } else if (created.message.isEmpty()) {
                created.message = tr2("The lead was not saved.", "لم يتم حفظ الهدف.");
            }
            co_return created;
        }(workspace, payload(), saved);
    });
    // A destroyed page must not be touched, and a superseded answer no longer concerns this form.
    if (!self || created.superseded) co_return;
    // Cleared before closePage() below, since the leave guard refuses as long as m_saving is set.
    m_saving = false;
    updateSaveButton();
    // After a failure the page stays open with all its input, and the button is free for another
    // try.
    if (created) {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    }
}

// The route's arguments are not used; each call makes a new form.
TRELLON_ROUTE("/marketing/leads/create", [](const RouteArgs&) { return new LeadFormScreen; })
