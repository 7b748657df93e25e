/*
 * Builds a two-tab page: the first tab draws the ambassador's figures from the shared workspace
 * state, the second collects an application and sends it through the same controller. The
 * constructor creates the widgets, sets up the message watch, listens for state changes, then
 * fills in texts and figures. The metrics are requested once, just after the first show. Each
 * later state change redraws the figures and the submit button before any message is shown. The
 * order of the tile table ties tiles, labels and metric keys together by index.
 */
#include "features/supervision/ui/ambassador_hub_screen.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/supervision/ui/ambassador_stat_tile.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_routes.h"
#include "shell/ui/form_field.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"
#include "shell/ui/literal_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One row of the tile table. The key serves twice: as the metrics member that render() looks up
// and as the end of the tile's object name, so "clinics" also gives "AmbassadorTile_clinics". Both
// languages are stored because the label is chosen anew at each retranslate().
struct AmbassadorTileKind {
    const char* key;
    const char* english;
    const char* arabic;
    QColor color;
};

// The position in this list is the tile's identity: buildRanksTab() creates tiles in this order,
// and retranslate() and render() find their texts and keys by the same index. Reordering rows here
// is therefore enough to reorder the grid. The list is built on the first call, so the material
// colours are not read during static initialisation.
const std::vector<AmbassadorTileKind>& ambassadorTileKinds() {
    static const std::vector<AmbassadorTileKind> kinds{
        {"clinics", "Clinics Onboarded", "العيادات المستقطبة", material::blue},
        {"hospitals", "Hospitals", "المستشفيات", material::indigo},
        {"pharmacies", "Pharmacies", "الصيدليات", material::teal},
        {"labs", "Labs", "المختبرات", material::purple},
    };
    return kinds;
}

// The scroll area takes ownership of the content and is itself created without a parent, which
// addTab() then provides. Resizable mode lets the content follow the viewport's width, which
// wrapped labels and the stretching columns rely on.
QScrollArea* ambassadorScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// The balance as a whole number grouped with commas; a value that is not a number counts as 0.
QString ambassadorBalanceText(const nlohmann::ordered_json& metrics) {
    const nlohmann::ordered_json* value = jsonio::member(metrics, "balance_available_yer");
    // The pointer is tested before is_number(), so a missing member gives 0 just as a text such as
    // "1500" does. With the default rounding mode, 2.5 is then shown as 2 and 3.5 as 4.
    const double amount = value && value->is_number() ? value->get<double>() : 0.0;
    // Halves go to the even neighbour, as a "#,##0" pattern rounds them.
    return groupedAmountText(std::nearbyint(amount)) + QStringLiteral(" YER");
}

}  // namespace

TRELLON_ROUTE("/marketing/ambassador", [](const RouteArgs&) { return new AmbassadorHubScreen; });

// The steps run in a fixed order: the workspace is fetched first because the watch and the first
// render need it, and the texts come last because they touch widgets from both tabs.
AmbassadorHubScreen::AmbassadorHubScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("AmbassadorHubScreen"));
    m_workspace = marketingWorkspaceEntry();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("AmbassadorTabs"));
    m_tabs->setDocumentMode(true);
    // Tabs are added without text, which retranslate() supplies. Their order matters: index 0 is
    // the figures and index 1 the form, and both retranslate() and submitApplication() use these
    // numbers.
    m_tabs->addTab(ambassadorScroll(buildRanksTab()), QString());
    m_tabs->addTab(ambassadorScroll(buildApplyTab()), QString());
    m_scaffold->setContent(m_tabs);

    // Created before the state connection below, since showMessages() dereferences this optional
    // on each change. The clearing callback holds its own shared pointer, so the controller stays
    // alive for as long as the callback does.
    m_messages.emplace(this, m_workspace.get(), HolderUse::shared, [w = m_workspace] { w->clearMessages(); },
                       MessageOrder::errorFirst);
    // The screen is the connection's context, so the connection ends with the screen even when
    // other holders keep the shared workspace alive.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                render(current);
                showMessages(previous, current);
            });
    // Needs both tabs built, as it writes to their labels, fields and tiles. The virtual call made
    // here, inside the constructor, runs this class's own version.
    retranslate();
    render(m_workspace->state());
}

AmbassadorHubScreen::~AmbassadorHubScreen() = default;

// Creates the balance card and the tiles without any text: captions come from retranslate(), and
// the badge, balance and tile values from render().
QWidget* AmbassadorHubScreen::buildRanksTab() {
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    auto* card = new QWidget(tab);
    card->setObjectName(QStringLiteral("AmbassadorBalanceCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    // The object name selector limits the gradient and the rounded corners to the card. A rule
    // without it would pass down to the labels inside, and each would paint its own gradient.
    card->setStyleSheet(QStringLiteral("#AmbassadorBalanceCard { border-radius: 20px; background: qlineargradient("
                                       "x1:0, y1:0, x2:1, y2:1, stop:0 #071B36, stop:1 #0088FE); }"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(22, 20, 22, 22);
    cardColumn->setSpacing(8);
    auto* badgeRow = new QHBoxLayout;
    m_badge = new QLabel(card);
    m_badge->setObjectName(QStringLiteral("AmbassadorBadge"));
    m_badge->setFont(appFont(12, 700));
    m_badge->setStyleSheet(QStringLiteral("color: #FFD54F; background: rgba(255,213,79,0.15); border-radius: 10px;"
                                          " padding: 4px 12px;"));
    m_verified = new QLabel(card);
    m_verified->setObjectName(QStringLiteral("AmbassadorVerified"));
    m_verified->setPixmap(shellIconPixmap(QStringLiteral("workspace_premium"), 24, QColor(0x69, 0xF0, 0xAE)));
    badgeRow->addWidget(m_badge);
    badgeRow->addWidget(m_verified);
    badgeRow->addStretch(1);
    cardColumn->addLayout(badgeRow);
    m_balanceCaption = new QLabel(card);
    m_balanceCaption->setFont(appFont(13, 500));
    m_balanceCaption->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.75);"));
    cardColumn->addWidget(m_balanceCaption);
    m_balance = new QLabel(card);
    m_balance->setObjectName(QStringLiteral("AmbassadorBalance"));
    m_balance->setFont(appFont(30, 900));
    m_balance->setStyleSheet(QStringLiteral("color: white;"));
    cardColumn->addWidget(m_balance);
    column->addWidget(card);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    int index = 0;
    for (const AmbassadorTileKind& kind : ambassadorTileKinds()) {
        auto* tile = new AmbassadorStatTile(kind.color, tab);
        tile->setObjectName(QStringLiteral("AmbassadorTile_") + QString::fromLatin1(kind.key));
        m_tiles.push_back(tile);
        // Fills two columns row by row: index 2 goes to row 1, column 0 and index 3 to row 1,
        // column 1.
        grid->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    column->addLayout(grid);
    column->addStretch(1);
    return tab;
}

// Creates the form with unlabelled fields; retranslate() names them. Inputs are kept apart from
// the FormField around them because validate() reads the input but puts the error on the wrapper.
QWidget* AmbassadorHubScreen::buildApplyTab() {
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(20, 20, 20, 24);
    column->setSpacing(14);
    m_heading = new QLabel(tab);
    m_heading->setFont(appFont(17, 800));
    m_heading->setWordWrap(true);
    m_heading->setStyleSheet(QStringLiteral("color: #0088FE;"));
    column->addWidget(m_heading);

    m_fullName = new QLineEdit(tab);
    m_fullName->setObjectName(QStringLiteral("AmbassadorFullName"));
    m_fullNameField = new FormField(m_fullName, tab);
    column->addWidget(m_fullNameField);

    auto* phoneBox = new QWidget(tab);
    auto* phoneRow = new QHBoxLayout(phoneBox);
    phoneRow->setContentsMargins(0, 0, 0, 0);
    phoneRow->setSpacing(6);
    // The prefix is only a label beside the input. application() sends what stands in m_phone,
    // without "+967".
    auto* prefix = new QLabel(QStringLiteral("+967 "), phoneBox);
    prefix->setFont(appFont(14, 700));
    prefix->setLayoutDirection(Qt::LeftToRight);
    m_phone = new QLineEdit(phoneBox);
    m_phone->setObjectName(QStringLiteral("AmbassadorPhone"));
    // The hint picks a suitable on-screen keyboard; it does not filter what is typed or pasted.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phoneRow->addWidget(prefix);
    phoneRow->addWidget(m_phone, 1);
    // Holds the prefix to the left of the number when the Arabic interface lays the rest of the
    // form out from right to left.
    phoneBox->setLayoutDirection(Qt::LeftToRight);
    m_phoneField = new FormField(phoneBox, tab);
    column->addWidget(m_phoneField);

    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    m_university = new QLineEdit(tab);
    m_university->setObjectName(QStringLiteral("AmbassadorUniversity"));
    m_universityField = new FormField(m_university, tab);
    m_faculty = new QLineEdit(tab);
    m_faculty->setObjectName(QStringLiteral("AmbassadorFaculty"));
    m_facultyField = new FormField(m_faculty, tab);
    pair->addWidget(m_universityField, 1);
    pair->addWidget(m_facultyField, 1);
    column->addLayout(pair);

    // The selector reports choices through callbacks, and the screen keeps the ids for
    // application(). A new governorate drops the stored region, so a region picked under the
    // previous governorate is not sent with the new one.
    m_geography = new GeographySelector({.onGovernorateChanged =
                                             [this](std::optional<int> id) {
                                                 m_governorate = id;
                                                 m_region.reset();
                                             },
                                         .onRegionChanged = [this](std::optional<int> id) { m_region = id; },
                                         .onSubRegionChanged = {}},
                                        {}, tab);
    // The application names a governorate and a region, never a sub-region.
    m_geography->subRegionBox()->hide();
    column->addWidget(m_geography);

    m_strategy = new QPlainTextEdit(tab);
    m_strategy->setObjectName(QStringLiteral("AmbassadorStrategy"));
    // Room for three lines plus 20 pixels for frame and margins: a line spacing of 17 gives 17 * 3
    // + 20 = 71.
    m_strategy->setFixedHeight(QFontMetrics(m_strategy->font()).lineSpacing() * 3 + 20);
    m_strategyField = new FormField(m_strategy, tab);
    column->addWidget(m_strategyField);

    m_submit = new QPushButton(tab);
    m_submit->setObjectName(QStringLiteral("AmbassadorSubmit"));
    m_submit->setFixedHeight(52);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setIcon(supervisionIcon(QStringLiteral("send"), 20, Qt::white));
    m_submit->setStyleSheet(QStringLiteral("QPushButton { background: #0088FE; color: white; border: none;"
                                           " border-radius: 12px; font-weight: 800; font-size: 15px; padding: 0 16px;"
                                           " min-height: 52px; max-height: 52px; }"
                                           "QPushButton:disabled { background: #BDBDBD; }"));
    // The returned task is dropped and the coroutine runs on by itself, which is why
    // submitApplication() has to cope with the screen going away while it waits.
    connect(m_submit, &QPushButton::clicked, this, [this] { submitApplication(); });
    column->addWidget(m_submit);
    column->addStretch(1);
    // The strategy field is left out because it may stay empty. These are the same four fields
    // that validate() checks, so a new required field has to be added in both places.
    m_required = {m_fullNameField, m_phoneField, m_universityField, m_facultyField};
    return tab;
}

// Sets every fixed text again for the current language. It may run at any time after construction
// and leaves what the user has typed alone.
void AmbassadorHubScreen::retranslate() {
    m_scaffold->setTitle(tr2("Campus ZazazoDadi Ambassador Hub", "برنامج سفراء وموزعي الجامعات الطبية"));
    setLiteralTabText(m_tabs, 0, tr2("My Ranks & Earnings", "لوحة الإنجازات والعمولات"));
    m_tabs->setTabText(1, tr2("Apply for Certification", "تقديم طلب سفير جديد"));
    m_balanceCaption->setText(tr2("Available Commissions", "الرصيد المتاح للسحب"));
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setLabel(tr2(ambassadorTileKinds()[size_t(i)].english, ambassadorTileKinds()[size_t(i)].arabic));
    m_heading->setText(tr2("Campus Ambassador Certification Application", "استمارة الانضمام لفريق سفراء الجامعات"));
    m_fullNameField->setLabel(tr2("Full Name *", "الاسم الكامل *"));
    m_phoneField->setLabel(tr2("WhatsApp Phone *", "رقم الواتساب *"));
    m_universityField->setLabel(tr2("University *", "اسم الجامعة *"));
    m_facultyField->setLabel(tr2("Faculty *", "الكلية / التخصص *"));
    m_strategyField->setLabel(tr2("How will you onboard your first 5 facilities?", "خطتك لاستقطاب أول 5 عيادات/صيدليات"));
    m_submit->setText(tr2("SUBMIT APPLICATION", "إرسال طلب الانضمام والاعتماد"));
    // The fallback badge title is translated inside render(), so the figures have to be redrawn as
    // well when the language changes.
    render(m_workspace->state());
}

void AmbassadorHubScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // A page can be shown many times; only the first show requests the metrics.
    if (m_firstShown) return;
    m_firstShown = true;
    // The zero timer lets the show event finish before loading starts. Since the screen is the
    // timer's context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { m_messages->run([this] { return m_workspace->loadAmbassadorMetrics(); }); });
}

// Also runs before any metrics have arrived, so each value has a fallback: the translated default
// badge, a hidden mark, "0 YER" and "0" on the tiles.
void AmbassadorHubScreen::render(const MarketingWorkspaceState& state) {
    const auto& metrics = state.ambassadorMetrics;
    m_badge->setText(jsonio::optText(metrics, "badge_title")
                         .value_or(tr2("Certified Campus Ambassador", "سفير جامعي معتمد")));
    const auto* certified = jsonio::member(metrics, "is_certified");
    // Only a JSON true shows the mark. A missing member, the number 1 or the text "true" leaves it
    // hidden.
    m_verified->setVisible(certified && certified->is_boolean() && certified->get<bool>());
    m_balance->setText(ltr(ambassadorBalanceText(metrics)));
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setValue(
            ltr(jsonio::optText(metrics, ambassadorTileKinds()[size_t(i)].key).value_or(QStringLiteral("0"))));
    syncSubmit();
}

void AmbassadorHubScreen::showMessages(const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
    // Cleared once shown, so that a second application is confirmed again.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.errorMessage, current.errorMessage});
}

// Two conditions block the button: loading in the shared workspace, which may come from another
// request such as the metrics, and this screen's own pending application. A change of m_submitting
// emits no state change, so submitApplication() calls this itself.
void AmbassadorHubScreen::syncSubmit() { m_submit->setEnabled(!m_workspace->state().isLoading && !m_submitting); }

// Goes through all the fields instead of stopping at the first empty one, so a single pass marks
// each empty field and clears the error of each filled one. Text made of spaces alone counts as
// empty.
bool AmbassadorHubScreen::validate() {
    const std::vector<std::pair<FormField*, QLineEdit*>> fields{{m_fullNameField, m_fullName},
                                                                 {m_phoneField, m_phone},
                                                                 {m_universityField, m_university},
                                                                 {m_facultyField, m_faculty}};
    bool valid = true;
    for (const auto& [field, edit] : fields) {
        const bool empty = edit->text().trimmed().isEmpty();
        field->setError(empty ? QStringLiteral("Required") : QString());
        valid = valid && !empty;
    }
    return valid;
}

nlohmann::ordered_json AmbassadorHubScreen::application() const {
    using Json = nlohmann::ordered_json;
    // The key order holds because ordered_json keeps insertion order, where plain nlohmann::json
    // would sort by name. Texts are trimmed as in validate(). A governorate or region not chosen
    // is sent as null, not left out. Discipline and academic year are fixed values with no input
    // on the form.
    return Json{{"full_name", m_fullName->text().trimmed().toStdString()},
                {"phone_number", m_phone->text().trimmed().toStdString()},
                {"email", m_email.trimmed().toStdString()},
                {"university_name", m_university->text().trimmed().toStdString()},
                {"faculty_college", m_faculty->text().trimmed().toStdString()},
                {"discipline", "MEDICINE"},
                {"academic_year", "INTERNSHIP"},
                {"strategy_pitch", m_strategy->toPlainText().trimmed().toStdString()},
                {"governorate_id", m_governorate ? Json(*m_governorate) : Json(nullptr)},
                {"region_id", m_region ? Json(*m_region) : Json(nullptr)}};
}

// Runs on the form as it stands when called. A refused form returns before anything is sent, and a
// rejected application keeps the typed text for another try.
QCoro::Task<void> AmbassadorHubScreen::submitApplication() {
    // Stops a second call while the first is waiting. This covers direct callers too, who do not
    // go through the disabled button.
    if (m_submitting) co_return;
    if (!validate()) {
        revealFirstRefused(this);
        co_return;
    }
    // The screen may be deleted during the wait. The guarded pointer detects that, and the local
    // shared pointer keeps the controller alive until the call has returned.
    QPointer<AmbassadorHubScreen> self(this);
    const auto workspace = m_workspace;
    m_submitting = true;
    syncSubmit();
    // Taken before sending and kept in the coroutine's frame to its end, so that it spans the
    // whole wait.
    const OwnedOperation owned = m_messages->own();
    const bool accepted = co_await workspace->submitAmbassadorApplication(application());
    // Has to come before any member is touched, since the members no longer exist if the screen
    // was destroyed meanwhile.
    if (!self) co_return;
    m_submitting = false;
    syncSubmit();
    if (!accepted) co_return;
    for (QLineEdit* edit : {m_fullName, m_phone, m_university, m_faculty}) edit->clear();
    m_strategy->clear();
    for (FormField* field : m_required) field->setError({});
    m_tabs->setCurrentIndex(0);
}
