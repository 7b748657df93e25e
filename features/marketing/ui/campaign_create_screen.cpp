/*
 * Builds the form page that launches a marketing campaign and sends it through the shared
 * workspace controller. The constructor builds the widgets without captions, then render() applies
 * the controller's state, showDates() fills the date buttons and retranslate() sets the texts, so
 * those three calls need buildForm() to have run. Data flows in two directions: stateChanged
 * brings the loading flag and the supplier list into render(), while submit() checks the form,
 * turns it into JSON with payload() and awaits createCampaign(). The chosen supplier and the two
 * dates live in members and the other inputs are read from their widgets when payload() runs. A
 * successful launch closes the page; a refused one leaves the form as it was filled in.
 */
#include "features/marketing/ui/campaign_create_screen.h"

#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/campaign_figures.h"
#include "features/marketing/ui/campaign_icons.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/choice_box.h"
#include "shell/ui/date_picker.h"
#include "shell/ui/form_field.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/segmented_switch.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The launch confirmation's own green, brighter than the app's usual success colour. Refusals stay failures
// of the app's own kind and red, so that every screen's failures read and queue alike.
const QColor kCreateFormGreen(0x4C, 0xAF, 0x50);
// The form's own red for the supplier warning and the refusal.
const QColor kCreateFormRed(0xF4, 0x43, 0x36);


using Json = nlohmann::ordered_json;

// The key goes to the server as campaign_type and the label is what the box shows. Keys are read
// as Latin-1 and labels as UTF-8, so a key has to stay plain ASCII.
struct TypeOption {
    const char* key;
    const char* label;
};
// The same English labels in both languages.
const TypeOption kTypes[] = {{"field_push", "Field Force Push (MedReps)"},
                             {"digital", "Digital / Social Media"},
                             {"b2b_expo", "B2B Exhibition / Expo"},
                             {"loyalty", "Doctor Loyalty Program"}};

// Marks the supplier side of the form: the second ownership segment, the panel's title and the
// icons in the supplier box.
const QColor kSky(2, 132, 199);
const QColor kLaunchGreen(22, 198, 12);

// Returns a heading without text; retranslate() fills it in, so a new heading needs a line there
// too. The colour is read from the theme once, at creation.
QLabel* sectionTitle(QWidget* parent) {
    auto* title = new QLabel(parent);
    title->setFont(appFont(16, 700));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurface.name()));
    return title;
}

// An untouched field goes out as "0.00". The input hint steers on-screen keyboards only, and
// payload() passes the text on as typed.
QLineEdit* moneyEdit() {
    auto* edit = new QLineEdit(QStringLiteral("0.00"));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->addAction(strokeIcon(campaignicons::kDollar, appTheme().colors.onSurfaceVariant, 18),
                    QLineEdit::LeadingPosition);
    return edit;
}

}  // namespace

// Without a workspace given, as on the route at the end, the page takes the one from
// marketingWorkspaceEntry(). The dates start at today and kEndDaysAhead days later.
CampaignCreateScreen::CampaignCreateScreen(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : Page(parent),
      m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()),
      m_start(QDate::currentDate()),
      m_end(QDate::currentDate().addDays(kEndDaysAhead)) {
    setObjectName(QStringLiteral("CampaignCreateScreen"));
    // A plain QWidget subclass paints its style sheet background only with this attribute; without
    // it the page colour would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#CampaignCreateScreen { background: #F3F9FF; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::back, this);
    // The router lookup can come back empty, so it is tested before use here and again after a
    // launch.
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] {
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    });
    auto* menu = new QPushButton(m_bar);
    menu->setObjectName(QStringLiteral("OpenDrawerButton"));
    menu->setFlat(true);
    menu->setCursor(Qt::PointingHandCursor);
    menu->setIcon(kitIcon(KitIcon::menu, Qt::white));
    menu->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 8px; }"));
    connect(menu, &QPushButton::clicked, this, [this] { ShellDrawer::open(this); });
    m_bar->addAction(menu);
    layout->addWidget(m_bar);

    // The order of the pages matters: index 0 is the form and index 1 the spinner, and both
    // render() and isShowingSpinner() rely on those numbers.
    m_stack = new QStackedWidget(this);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll area and its content widget transparent, so that the page's own background
    // shows behind the form.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(buildForm());
    m_stack->addWidget(scroll);
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new ProgressRing(40, spinnerPage), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);
    layout->addWidget(m_stack, 1);

    // The controller is shared and can outlive the page; passing this as the context ends the
    // connection when the page is destroyed.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) { render(current); });
    // The signal reports later changes only, so the state already in force is drawn once by hand.
    render(m_workspace->state());
    showDates();
    retranslate();
}

// Creates the inputs and stores them in members for the other methods to read. The form stops
// growing at 900 pixels, and the wrapper returned around it takes up whatever width the scroll
// area has beyond that.
QWidget* CampaignCreateScreen::buildForm() {
    const ColorScheme& colors = appTheme().colors;
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("CampaignForm"));
    form->setMaximumWidth(900);
    auto* v = new QVBoxLayout(form);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(16);

    m_ownershipTitle = sectionTitle(form);
    v->addWidget(m_ownershipTitle);
    // The segments must stand in the order of the CampaignOwnership values, because ownership()
    // and setOwnership() cast between index and enum. The two empty labels only fix the number of
    // segments until retranslate() names them.
    m_ownership = new SegmentedSwitch({QString(), QString()}, form);
    m_ownership->setObjectName(QStringLiteral("OwnershipSwitch"));
    m_ownership->setAttribute(Qt::WA_StyledBackground);
    m_ownership->setStyleSheet(
        QStringLiteral("#OwnershipSwitch { background: #EEF1F5; border-radius: 12px; }"
                       "QPushButton { border: none; border-radius: 10px; padding: 10px; color: #6B7280;"
                       " background: transparent; font-weight: 700; }"
                       "QPushButton:checked { color: white; }"));
    // The colours are captured by value because the connection below keeps this lambda after
    // buildForm() has returned. The chosen segment gets its own background and the other an empty
    // sheet, which lets the switch's general rule apply again. With index 1, segment 0 is cleared
    // and segment 1 turns #0284c7.
    auto restyleOwnership = [this, colors] {
        m_ownership->segment(0)->setStyleSheet(
            m_ownership->currentIndex() == 0 ? QStringLiteral("background: %1;").arg(colors.primary.name()) : QString());
        m_ownership->segment(1)->setStyleSheet(
            m_ownership->currentIndex() == 1 ? QStringLiteral("background: %1;").arg(kSky.name()) : QString());
    };
    // Colours the initial segment, since the handler below runs only when the choice changes.
    restyleOwnership();
    connect(m_ownership, &SegmentedSwitch::currentChanged, this, [this, restyleOwnership](int index) {
        restyleOwnership();
        // Hiding the panel leaves m_supplierId alone, so switching to internal and back keeps the
        // supplier picked before.
        m_supplierPanel->setVisible(index == static_cast<int>(CampaignOwnership::b2bSupplier));
    });
    v->addWidget(m_ownership);

    m_supplierPanel = new QWidget(form);
    m_supplierPanel->setObjectName(QStringLiteral("SupplierPanel"));
    m_supplierPanel->setAttribute(Qt::WA_StyledBackground);
    m_supplierPanel->setStyleSheet(
        QStringLiteral("#SupplierPanel { background: #E0F2FE; border: 1px solid #BAE6FD; border-radius: 12px; }"));
    auto* panel = new QVBoxLayout(m_supplierPanel);
    panel->setContentsMargins(16, 14, 16, 16);
    panel->setSpacing(8);
    m_supplierTitle = new QLabel(m_supplierPanel);
    m_supplierTitle->setFont(appFont(14, 700));
    m_supplierTitle->setStyleSheet(QStringLiteral("color: %1;").arg(kSky.name()));
    panel->addWidget(m_supplierTitle);
    m_suppliers = new QComboBox(m_supplierPanel);
    m_suppliers->setObjectName(QStringLiteral("SupplierBox"));
    QFont bold = m_suppliers->font();
    bold.setBold(true);
    m_suppliers->setFont(bold);
    panel->addWidget(m_suppliers);
    // The activated signal comes from a user's pick and not from changes made in code. Rebuilding
    // the box in render() therefore cannot overwrite m_supplierId; currentIndexChanged would fire
    // during clear() as well.
    connect(m_suppliers, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_supplierId = m_suppliers->itemData(index).toLongLong();
    });
    // Starts hidden to match the internal segment; from then on the ownership handler shows and
    // hides it.
    m_supplierPanel->hide();
    v->addWidget(m_supplierPanel);

    m_detailsTitle = sectionTitle(form);
    v->addWidget(m_detailsTitle);
    m_name = new QLineEdit(form);
    m_name->setObjectName(QStringLiteral("CampaignNameEdit"));
    m_nameField = new FormField(m_name, form);
    v->addWidget(m_nameField);
    m_type = new QComboBox(form);
    m_type->setObjectName(QStringLiteral("CampaignTypeBox"));
    // The key travels as item data, so payload() does not depend on the visible label. The first
    // entry added becomes current, which makes "field_push" the type when the user picks nothing.
    for (const TypeOption& option : kTypes)
        // The closing mark keeps the label's last bracket in place on the Arabic page.
        m_type->addItem(QString::fromUtf8(option.label) + QChar(0x200E), QString::fromLatin1(option.key));
    m_typeField = new FormField(m_type, form);
    v->addWidget(m_typeField);

    m_timelinesTitle = sectionTitle(form);
    v->addWidget(m_timelinesTitle);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(16);
    // Builds one captioned date button. The pointers come in by reference so that the lambda fills
    // the members themselves, while the click handler copies start because it runs long after this
    // function has ended.
    auto dateBox = [&](QLabel*& caption, QPushButton*& button, bool start) {
        auto* box = new QWidget(form);
        auto* bv = new QVBoxLayout(box);
        bv->setContentsMargins(0, 0, 0, 0);
        bv->setSpacing(6);
        caption = new QLabel(box);
        caption->setFont(appFont(12, 600));
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
        button = new QPushButton(box);
        button->setObjectName(start ? QStringLiteral("StartDateButton") : QStringLiteral("EndDateButton"));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(strokeIcon(campaignicons::kCalendar, colors.primary, 18));
        button->setFont(appFont(14, 700));
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: "
                                             "12px; padding: 12px; text-align: left; color: %2; }")
                                  .arg(colors.outlineVariant.name(), colors.onSurface.name()));
        connect(button, &QPushButton::clicked, this, [this, start] { pickDate(start); });
        bv->addWidget(caption);
        bv->addWidget(button);
        dates->addWidget(box, 1);
    };
    dateBox(m_startLabel, m_startButton, true);
    dateBox(m_endLabel, m_endButton, false);
    v->addLayout(dates);

    m_moneyTitle = sectionTitle(form);
    v->addWidget(m_moneyTitle);
    auto* money = new QHBoxLayout;
    money->setSpacing(16);
    m_budget = moneyEdit();
    m_budget->setObjectName(QStringLiteral("BudgetEdit"));
    m_budgetField = new FormField(m_budget, form);
    m_revenue = moneyEdit();
    m_revenue->setObjectName(QStringLiteral("RevenueEdit"));
    m_revenueField = new FormField(m_revenue, form);
    money->addWidget(m_budgetField, 1);
    money->addWidget(m_revenueField, 1);
    v->addLayout(money);

    m_notes = new QPlainTextEdit(form);
    m_notes->setObjectName(QStringLiteral("NotesEdit"));
    // Room for three lines of text plus 24 pixels for the frame and margins: a line spacing of 16
    // gives 16 * 3 + 24 = 72.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 3 + 24);
    m_notesField = new FormField(m_notes, form);
    v->addWidget(m_notesField);

    v->addSpacing(8);
    m_launch = new QPushButton(form);
    m_launch->setObjectName(QStringLiteral("LaunchButton"));
    m_launch->setFixedHeight(56);
    m_launch->setCursor(Qt::PointingHandCursor);
    m_launch->setIcon(strokeIcon(campaignicons::kRocket, Qt::white, 22));
    m_launch->setIconSize(QSize(22, 22));
    m_launch->setFont(appFont(16, 800));
    m_launch->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                           "14px; }"
                                           "QPushButton:disabled { background: #9AD897; }")
                                .arg(kLaunchGreen.name()));
    // The returned task is dropped on purpose of the click: a QCoro task starts at once and runs
    // on without its handle. Code that needs the result can await submit() directly.
    connect(m_launch, &QPushButton::clicked, this, [this] { submit(); });
    v->addWidget(m_launch);
    v->addStretch(1);

    auto* centred = new QWidget;
    auto* h = new QHBoxLayout(centred);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(form, 1);
    return centred;
}

// Holds the captions for the whole form, so it can run again at any time without touching what was
// typed or chosen. The type box is left out, as its labels are the same in both languages.
void CampaignCreateScreen::retranslate() {
    m_bar->setTitle(tr2("Launch New Campaign", "إطلاق حملة جديدة"));
    m_ownershipTitle->setText(tr2("Campaign Ownership", "ملكية الحملة"));
    m_ownership->setLabels({QStringLiteral("🏢 ") + tr2("Internal OS Campaign", "حملة داخلية (المنظومة)"),
                            QStringLiteral("🤝 ") + tr2("B2B Supplier Campaign", "حملة شركاء (موردين)")});
    m_supplierTitle->setText(tr2("Select B2B Partner", "اختر الشريك (المورد)"));
    m_suppliers->setPlaceholderText(tr2("Tap to select supplier...", "اضغط لاختيار المورد..."));
    m_detailsTitle->setText(tr2("Campaign Details", "تفاصيل الحملة"));
    m_nameField->setLabel(tr2("Campaign Name *", "اسم الحملة *"));
    if (!m_nameField->error().isEmpty()) m_nameField->setError(*validateName(m_name->text()));
    m_typeField->setLabel(tr2("Strategy / Type", "الاستراتيجية / النوع"));
    m_timelinesTitle->setText(tr2("Timelines", "الجداول الزمنية"));
    m_startLabel->setText(tr2("Start Date", "تاريخ البدء"));
    m_endLabel->setText(tr2("End Date", "تاريخ الانتهاء"));
    m_moneyTitle->setText(tr2("Financial Projections (USD)", "التوقعات المالية (دولار)"));
    m_budgetField->setLabel(tr2("Allocated Budget", "الميزانية المخصصة"));
    m_revenueField->setLabel(tr2("Expected ROI", "العائد المتوقع"));
    m_notesField->setLabel(tr2("Strategy Notes", "ملاحظات الاستراتيجية"));
    m_launch->setText(isArabic() ? QStringLiteral("إطلاق حملة") : QStringLiteral("Launch Campaign").toUpper());
}

// A page can be shown many times, but the suppliers are requested on the first showing only. The
// zero timer puts the request off until the show event has been handled, and having this as its
// context drops it if the page goes first. The lambda holds its own reference to the workspace.
void CampaignCreateScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    if (m_firstShown) return;
    m_firstShown = true;
    QTimer::singleShot(0, this, [workspace = m_workspace] { workspace->loadAvailableSuppliers(); });
}

// Runs for each state change. Loading only switches the stack to the spinner, so the form's
// widgets keep their contents underneath.
void CampaignCreateScreen::render(const MarketingWorkspaceState& state) {
    m_stack->setCurrentIndex(state.isLoading ? 1 : 0);
    // Rebuilds the box only when the list differs from the one last shown; otherwise an unrelated
    // state change would reset it while the user is choosing.
    if (state.availableSuppliers != m_shownSuppliers) {
        m_shownSuppliers = state.availableSuppliers;
        m_suppliers->clear();
        for (const Json& supplier : state.availableSuppliers) {
            // An entry without a usable integer id is left out, since there would be nothing to
            // send as tenant_supplier.
            const auto id = jsonio::optInteger(supplier, "id");
            if (!id) continue;
            m_suppliers->addItem(strokeIcon(campaignicons::kHandshake, kSky, 18), jsonio::text(supplier, "name"),
                                 QVariant::fromValue<qint64>(*id));
        }
        // clear() dropped the box's selection, but m_supplierId still holds the choice, so it is
        // handed over to be shown again in the new list.
        showChosenId(m_suppliers, m_supplierId);
    }
}

bool CampaignCreateScreen::isShowingSpinner() const { return m_stack->currentIndex() == 1; }

// An empty optional means the name is acceptable; otherwise it holds the message in the language
// in force at the call.
std::optional<QString> CampaignCreateScreen::validateName(const QString& name) {
    if (name.isEmpty()) return tr2("Required", "هذا الحقل مطلوب");
    return std::nullopt;
}

// The switch is the only place where the ownership is kept, so its index is read afresh each time.
CampaignOwnership CampaignCreateScreen::ownership() const {
    return static_cast<CampaignOwnership>(m_ownership->currentIndex());
}

void CampaignCreateScreen::setOwnership(CampaignOwnership ownership) {
    m_ownership->setCurrentIndex(static_cast<int>(ownership));
}

// Reads the form as it stands at the call. Amounts go out as text, dates through formatDate(), and
// the status is fixed to "active". The supplier follows the ownership: with supplier 7 remembered,
// a B2B campaign sends 7 and an internal one sends null. Both branches of that choice are wrapped
// in Json because the conditional operator needs one common type.
Json CampaignCreateScreen::payload() const {
    Json fields = Json::object();
    fields["name"] = m_name->text().toStdString();
    fields["campaign_type"] = m_type->currentData().toString().toStdString();
    fields["status"] = "active";
    fields["description"] = m_notes->toPlainText().toStdString();
    fields["budget_allocated"] = m_budget->text().toStdString();
    fields["expected_revenue"] = m_revenue->text().toStdString();
    fields["start_date"] = campaignfigures::formatDate(m_start).toStdString();
    fields["end_date"] = campaignfigures::formatDate(m_end).toStdString();
    // A supplier chosen earlier stays in the form but goes out only with a B2B campaign.
    fields["tenant_supplier"] =
        ownership() == CampaignOwnership::b2bSupplier && m_supplierId ? Json(*m_supplierId) : Json(nullptr);
    return fields;
}

// Checks first and sends afterwards: a launch already under way, a missing name or a B2B campaign
// without a supplier each give false before any request. Otherwise the result is the launch's own
// outcome, even if the page was closed in the meantime.
QCoro::Task<bool> CampaignCreateScreen::submit() {
    // The disabled button stops a second click, while this flag also stops a second call made from
    // code.
    if (m_submitting) co_return false;
    const auto nameError = validateName(m_name->text());
    // Set on each attempt, so a valid name passes an empty string and removes the message of an
    // earlier try.
    m_nameField->setError(nameError.value_or(QString()));
    if (nameError) co_return false;
    if (ownership() == CampaignOwnership::b2bSupplier && !m_supplierId) {
        if (SnackBar* bar = SnackBar::showError(this, QStringLiteral("❌ ") +
                                                          tr2("Please select a Supplier for this B2B Campaign.",
                                                              "يرجى اختيار مورد لهذه الحملة.")))
            bar->setBackground(kCreateFormRed);
        co_return false;
    }
    // The page may be destroyed while the launch is awaited. The QPointer then turns null, and the
    // local copy of the shared pointer keeps the controller alive for the running request.
    QPointer<CampaignCreateScreen> self(this);
    auto workspace = m_workspace;
    m_submitting = true;
    m_launch->setEnabled(false);
    // Told where the user is when the launch answers, in the form's own colours; nowhere after a sign-out.
    const Outcome launched = co_await tellingOutcome(
        this, workspace.get(),
        [&] {
            // This inner coroutine takes its data as parameters and captures nothing. Parameters
            // are copied into the coroutine's frame, but captures would belong to the temporary
            // lambda, which is gone once the coroutine first suspends and returns. Keep it free of
            // captures when adding to it.
            return [](std::shared_ptr<MarketingWorkspaceController> workspace, Json fields) -> QCoro::Task<Outcome> {
                Outcome launched = co_await workspace->createCampaign(std::move(fields));
                if (launched) {
                    launched.message =
                        QStringLiteral("✅ ") + tr2("Campaign Launched Successfully!", "تم إطلاق الحملة بنجاح!");
                } else {
                    // A failure without a message of its own still gets a reason, so the English
                    // text reads "Error: The campaign was not launched." after the mark.
                    const QString reason = launched.message.isEmpty()
                                               ? tr2("The campaign was not launched.", "لم يتم إطلاق الحملة.")
                                               : launched.message;
                    launched.message =
                        QStringLiteral("❌ ") + tr2("Error", "خطأ") + QStringLiteral(": ") + isolate(reason);
                }
                co_return launched;
            }(workspace, payload());
        },
        [](SnackBar& bar, const Outcome& launched) { bar.setBackground(launched ? kCreateFormGreen : kCreateFormRed); });
    // From here on members may be touched only if the page still exists; the outcome is a local
    // and can be returned either way.
    if (!self) co_return launched.ok;
    m_submitting = false;
    m_launch->setEnabled(true);
    if (launched) {
        // Closing may bring the page to its end, so this comes after the flag and button are
        // reset, and only the local outcome is read afterwards.
        if (auto* router = AppRouter::of(this)) router->closePage(this);
    }
    co_return launched.ok;
}

// Opens the picker on the date held now, limited to firstDate() through lastDate(). The callback
// checks its QPointer because the answer comes later, when the page may be gone.
DatePicker* CampaignCreateScreen::pickDate(bool start) {
    QPointer<CampaignCreateScreen> self(this);
    return DatePicker::open(this, start ? m_start : m_end, firstDate(), lastDate(), [self, start](QDate date) {
        if (self) self->setStartOrEnd(start, date);
    });
}

// A start moved past the end pulls the end along. With an end of 10 July, a start of 5 July or 10
// July leaves it alone, while 20 July moves it to kEndAfterLateStart days after 20 July. The
// buttons are redrawn last because both dates may have changed.
void CampaignCreateScreen::setStartOrEnd(bool start, QDate date) {
    if (start) {
        m_start = date;
        if (m_end < m_start) m_end = m_start.addDays(kEndAfterLateStart);
    } else {
        m_end = date;
    }
    showDates();
}

// Uses the same formatDate() as payload(), so the buttons show the dates exactly as they are sent.
void CampaignCreateScreen::showDates() {
    m_startButton->setText(campaignfigures::formatDate(m_start));
    m_endButton->setText(campaignfigures::formatDate(m_end));
}

// The route passes no workspace, so the page it creates falls back to marketingWorkspaceEntry();
// the route's arguments are not used.
TRELLON_ROUTE("/marketing/campaigns/create", [](const RouteArgs&) { return new CampaignCreateScreen; });
