/*
 * Edits a private copy of the workspace's lead filters and hands it back as one JSON object. The
 * constructor copies leadFilters into m_choices, builds the widgets from that copy and then fills
 * the campaign box, and this order matters because each step reads what the one before it made.
 * From then on the widgets' handlers write to m_choices and not to the workspace. choices() reads
 * m_choices rather than the widgets, so a value that no box can show still survives. The workspace
 * receives the result in apply(), which the button and the Enter keys share.
 */
#include "features/marketing/ui/lead_filters_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/route_filters.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// value is stored as the item's data and becomes the filter value; the two labels are display text
// for tr2(). An empty value stands for no restriction and equals what textChoice() returns for a
// missing key, so an unset filter selects the first entry.
struct Option {
    QString value;
    QString english;
    QString arabic;
};

// The order here is the order of the items in the box. relabel() finds the label by position, so a
// box has to be relabelled from the same list it was made from.
const std::vector<Option> kLeadTypes = {
    {"", "All Audiences", "جميع الجماهير"},      {"CLINIC", "Clinics", "العيادات"},
    {"PHARMACY", "Pharmacies", "الصيدليات"},     {"HOSPITAL", "Hospitals", "المستشفيات"},
    {"LABORATORY", "Laboratory", "مختبر مرجعي"}, {"RADIOLOGY", "Radiology", "مركز أشعة"},
};

const std::vector<Option> kClasses = {
    {"", "All Classes", "جميع الفئات"},
    {"A", "Class A (VIP)", "فئة A (كبار العملاء)"},
    {"B", "Class B (Medium)", "فئة B (متوسط)"},
    {"C", "Class C (Standard)", "فئة C (عادي)"},
};

const std::vector<Option> kStages = {
    {"", "All Stages", "جميع المراحل"},
    {"new", "New / Untouched", "جديد / لم يتم التواصل"},
    {"contacted", "Contacted / Qualified", "تم التواصل / مؤهل"},
    {"demo", "Demo Scheduled", "مجدول للعرض (Demo)"},
    {"negotiating", "Negotiating", "في مرحلة التفاوض"},
    {"won", "Won (Converted)", "مكتمل (تم التحويل)"},
    {"lost", "Closed Lost", "مغلق (مرفوض)"},
};

// The route's specialty list, English in both languages.
const std::vector<Option> kSpecialties = [] {
    // Copied once, while the file's constants are initialised, so makeCombo() and relabel() walk
    // the same entries in the same order.
    std::vector<Option> made;
    for (const RouteFilterOption& option : routeSpecialtyOptions())
        made.push_back({option.value, option.english, option.arabic});
    return made;
}();

// "yes" and "no" are plain text and not booleans: the value is kept as a QString and sent as a
// JSON string, with "" for both kinds together.
const std::vector<Option> kMaps = {
    {"", "Map Status (All)", "حالة الخريطة (الكل)"},
    {"yes", "Available", "متوفر"},
    {"no", "Missing", "مقدود"},
};

const std::vector<Option> kConverted = {
    {"", "Platform Sync (All)", "مزامنة المنصة (الكل)"},
    {"yes", "Converted & Active", "محول ونشط"},
    {"no", "Static Targets", "أهداف ثابتة"},
};

// Adds the items with empty text and their values as data; relabel() supplies the text. Keeping
// the two apart lets a language change rewrite the labels without touching the selection or the
// values. The box has no parent here, and the caller places it in a FormField.
QComboBox* makeCombo(const std::vector<Option>& options) {
    auto* combo = new QComboBox;
    for (const Option& option : options) combo->addItem(QString(), option.value);
    return combo;
}

// Pairs item i with option i and stops at the shorter of the two, so a mismatch in length cannot
// index past either.
void relabel(QComboBox* combo, const std::vector<Option>& options) {
    for (int i = 0; i < combo->count() && i < static_cast<int>(options.size()); ++i)
        combo->setItemText(i, tr2(options[i].english, options[i].arabic));
}

// A value that is not among the options shows no entry; it is still what the sheet applies.
void showChoice(QComboBox* combo, const QString& value) { combo->setCurrentIndex(combo->findData(value)); }

// A key without text reads as "", the value of the "all" entry, so findData() then selects index
// 0.
QString textChoice(const Json& filters, const char* key) {
    return jsonio::textOf(jsonio::member(filters, key)).value_or(QString());
}

// Reads the id by way of its text; a key without text gives none, which later goes out as null.
std::optional<qint64> idChoice(const Json& filters, const char* key) {
    const auto text = jsonio::textOf(jsonio::member(filters, key));
    if (!text) return std::nullopt;
    return jsonio::parseInteger(text->toStdString());
}

// The geography ids are held as int, while the filters may carry 64-bit numbers. A value out of
// range becomes none instead of being cut down by the cast to some other id: 2147483647 passes,
// 2147483648 does not.
std::optional<int> smallId(std::optional<qint64> id) {
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*id);
}

// None becomes an explicit null, so the key stays in the object and the filter reads as cleared,
// not as left out.
Json idJson(std::optional<qint64> id) { return id ? Json(*id) : Json(nullptr); }

QIcon funnelIcon(const QColor& color) {
    QPixmap pixmap(48, 48);
    // 48 device pixels at a ratio of 2 make a canvas of 24 by 24 logical units, which is why the
    // points below run from 3 to 21. The ratio has to be set before the painter opens on the
    // pixmap, or the funnel would fill only a quarter of it.
    pixmap.setDevicePixelRatio(2.0);
    // A new QPixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath funnel;
    funnel.moveTo(3, 5);
    funnel.lineTo(21, 5);
    funnel.lineTo(14, 13);
    funnel.lineTo(14, 19);
    funnel.lineTo(10, 21);
    funnel.lineTo(10, 13);
    funnel.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(funnel);
    return QIcon(pixmap);
}

}  // namespace

// A null workspace, which is what open() passes by default, is replaced by
// marketingWorkspaceEntry().
LeadFiltersSheet::LeadFiltersSheet(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : QWidget(parent), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    // The choices come from the filters as they stand at opening; later changes of the map do not reach them.
    takeChoices(m_workspace->state().leadFilters);
    // Needs m_choices filled, since the boxes and the geography selector take their first entries
    // from it.
    buildLayout();
    fillCampaigns(m_workspace->state());
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                // Other state changes pass by, so the campaign box is not rebuilt while the list
                // stays the same.
                if (!(previous.campaigns == current.campaigns)) fillCampaigns(current);
            });
    // retranslate() writes to widgets that buildLayout() creates, so it is bound after them.
    bindRetranslate(this, [this] { retranslate(); });
}

LeadFiltersSheet::~LeadFiltersSheet() = default;

BottomSheet* LeadFiltersSheet::open(QWidget* anchor, std::shared_ptr<MarketingWorkspaceController> workspace) {
    auto* sheet = new LeadFiltersSheet(std::move(workspace));
    // Multiplies before dividing to stay in whole numbers: a window 800 high gives a sheet of 720,
    // while 9 / 10 on its own would be 0. Without an anchor no height is fixed.
    if (QWidget* window = anchor ? anchor->window() : nullptr) sheet->setFixedHeight(window->height() * 9 / 10);
    return BottomSheet::open(anchor, sheet, BottomSheet::Options{.fullHeight = true});
}

// The keys must match those written by choices(); a key renamed on one side only would lose its
// choice the next time the sheet opens. The three geography ids pass through smallId(), while the
// campaign keeps its 64 bits.
void LeadFiltersSheet::takeChoices(const Json& filters) {
    m_choices.leadType = textChoice(filters, "lead_type");
    m_choices.stage = textChoice(filters, "stage");
    m_choices.priorityClass = textChoice(filters, "class");
    m_choices.specialty = textChoice(filters, "specialty_category");
    m_choices.maps = textChoice(filters, "has_maps");
    m_choices.converted = textChoice(filters, "is_converted");
    m_choices.campaign = idChoice(filters, "campaign");
    m_choices.governorate = smallId(idChoice(filters, "governorate"));
    m_choices.region = smallId(idChoice(filters, "region"));
    m_choices.subRegion = smallId(idChoice(filters, "sub_region"));
}

void LeadFiltersSheet::buildLayout() {
    const ColorScheme& colors = appTheme().colors;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setFont(appFont(20, 700));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colors.primary.name()));
    m_close = new QToolButton;
    m_close->setIcon(kitIcon(KitIcon::close, colors.onSurfaceVariant));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] { closeSheet(); });
    header->addWidget(m_title, 1);
    header->addWidget(m_close);
    column->addLayout(header);

    m_campaign = new QComboBox;
    m_campaignField = new FormField(m_campaign);
    column->addWidget(m_campaignField);
    // activated is emitted for a user's pick and not for setCurrentIndex(), so refilling or
    // preselecting a box does not overwrite m_choices.
    connect(m_campaign, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_campaign->itemData(index);
        // The "All Campaigns" item carries an invalid QVariant, which turns into no campaign here.
        m_choices.campaign = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    });

    // Each drop-down stores the value of the entry chosen.
    auto textBox = [this](const std::vector<Option>& options, QString Choices::*choice, QComboBox*& combo,
                          FormField*& field) {
        combo = makeCombo(options);
        showChoice(combo, m_choices.*choice);
        // combo is a reference to the caller's member pointer and ends with this call, while the
        // handler lives on. The handler therefore captures a copy of the pointer, together with
        // the member pointer that says which choice to write.
        QComboBox* box = combo;
        connect(box, &QComboBox::activated, this,
                [this, box, choice](int index) { m_choices.*choice = box->itemData(index).toString(); });
        field = new FormField(combo);
        return field;
    };
    auto pair = [column](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        column->addLayout(row);
    };
    // The compiler may run the two textBox() calls in either order. Each one touches only its own
    // box, field and choice, and the argument position decides which side it takes.
    pair(textBox(kLeadTypes, &Choices::leadType, m_leadType, m_leadTypeField),
         textBox(kClasses, &Choices::priorityClass, m_class, m_classField));
    pair(textBox(kStages, &Choices::stage, m_stage, m_stageField),
         textBox(kSpecialties, &Choices::specialty, m_specialty, m_specialtyField));
    pair(textBox(kMaps, &Choices::maps, m_maps, m_mapsField),
         textBox(kConverted, &Choices::converted, m_converted, m_convertedField));

    m_geoHeading = new QLabel;
    m_geoHeading->setFont(appFont(15, 700));
    column->addWidget(m_geoHeading);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colors.outlineVariant.name()));
    column->addWidget(divider);
    // A higher level reports the levels below it as none, which clears their choices here too.
    m_geography = new GeographySelector(GeographySelector::Options{
        .initialGovernorateId = m_choices.governorate,
        .initialRegionId = m_choices.region,
        .initialSubRegionId = m_choices.subRegion,
        .onGovernorateChanged = [this](std::optional<int> id) { m_choices.governorate = id; },
        .onRegionChanged = [this](std::optional<int> id) { m_choices.region = id; },
        .onSubRegionChanged = [this](std::optional<int> id) { m_choices.subRegion = id; },
    });
    column->addWidget(m_geography);
    // Takes up the spare height, so the button sits at the bottom when the form is shorter than
    // the sheet.
    column->addStretch(1);

    m_apply = new QPushButton;
    m_apply->setFixedHeight(56);
    m_apply->setIcon(funnelIcon(colors.onPrimary));
    m_apply->setDefault(true);
    m_apply->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                                          " font-weight: 700; }")
                               .arg(colors.primary.name(), colors.onPrimary.name()));
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    column->addWidget(m_apply);

    auto* scroll = new QScrollArea;
    // Lets the body grow to the size of the viewport; otherwise the stretch above the button would
    // have no height to fill.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form scrolls up and down only; its columns take the sheet's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void LeadFiltersSheet::fillCampaigns(const MarketingWorkspaceState& state) {
    // clear() and addItem() move the current index; with signals blocked nobody takes that for a
    // choice.
    const QSignalBlocker block(m_campaign);
    m_campaign->clear();
    // This entry must stay at index 0: the fallback below and retranslate() both address it by
    // that position.
    m_campaign->addItem(tr2("All Campaigns", "جميع الحملات"), QVariant());
    for (const Campaign& campaign : state.campaigns)
        m_campaign->addItem(campaign.name, QVariant::fromValue(campaign.id));
    // findData() gives -1 for a campaign that is not in the list, which leaves the box blank while
    // m_choices keeps the id. With campaign 7 chosen and no campaigns loaded, choices() still
    // sends 7, and a later fill that contains 7 selects it.
    m_campaign->setCurrentIndex(m_choices.campaign ? m_campaign->findData(QVariant::fromValue(*m_choices.campaign))
                                                   : 0);
}

void LeadFiltersSheet::retranslate() {
    m_title->setText(tr2("Advanced Filters", "تصفية متقدمة"));
    m_close->setToolTip(tr2("Close", "إغلاق"));
    m_campaignField->setLabel(tr2("Filter by Campaign", "تصفية حسب الحملة"));
    // Only the first item is interface text; the others are campaign names and stay as they are.
    if (m_campaign->count() > 0) m_campaign->setItemText(0, tr2("All Campaigns", "جميع الحملات"));
    m_leadTypeField->setLabel(tr2("Audience Type", "نوع الجمهور"));
    m_classField->setLabel(tr2("Priority Class", "فئة الأولوية"));
    m_stageField->setLabel(tr2("Visit Status", "حالة الزيارة"));
    m_specialtyField->setLabel(QStringLiteral("Specialty"));
    m_mapsField->setLabel(QStringLiteral("Google Maps Link"));
    m_convertedField->setLabel(QStringLiteral("Platform Integration"));
    relabel(m_leadType, kLeadTypes);
    relabel(m_class, kClasses);
    relabel(m_stage, kStages);
    relabel(m_specialty, kSpecialties);
    relabel(m_maps, kMaps);
    relabel(m_converted, kConverted);
    m_geoHeading->setText(tr2("Geographic Filters", "الفلاتر الجغرافية"));
    // Upper case changes the English text; Arabic has no letter case.
    m_apply->setText(tr2("Apply Filters", "تطبيق الفلترة").toUpper());
}

// ordered_json keeps the order of insertion, so the order of these assignments is the order of the
// entries sent.
Json LeadFiltersSheet::choices() const {
    Json entries = Json::object();
    entries["lead_type"] = m_choices.leadType.toStdString();
    entries["stage"] = m_choices.stage.toStdString();
    entries["class"] = m_choices.priorityClass.toStdString();
    entries["specialty_category"] = m_choices.specialty.toStdString();
    entries["has_maps"] = m_choices.maps.toStdString();
    entries["is_converted"] = m_choices.converted.toStdString();
    entries["campaign"] = idJson(m_choices.campaign);
    entries["governorate"] = idJson(m_choices.governorate);
    entries["region"] = idJson(m_choices.region);
    entries["sub_region"] = idJson(m_choices.subRegion);
    return entries;
}

void LeadFiltersSheet::apply() {
    // The reload runs on without the sheet; its failure reaches the board as the workspace's error text.
    m_workspace->applyLeadFilters(choices());
    closeSheet();
}

void LeadFiltersSheet::closeSheet() {
    // Outside a bottom sheet there is nothing to close, and apply() still hands over the choices.
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
}

void LeadFiltersSheet::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main key and Key_Enter the one on the keypad. They arrive here when the
    // focused child has not used them, and returning without the base call keeps the event
    // accepted, so it goes no further up.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        return;
    }
    QWidget::keyPressEvent(event);
}
