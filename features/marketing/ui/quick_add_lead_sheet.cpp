/*
 * Offers a short form for a new lead and saves it through the marketing workspace controller. The
 * combo boxes write the chosen campaign, type and class into members as the user picks them, while
 * the texts stay in their edits until payload gathers everything. submit checks the name, sends
 * the payload and closes the sheet once the save succeeds. Meanwhile the controller's state
 * changes refill the campaign list and keep the Save button's busy look up to date.
 */
#include "features/marketing/ui/quick_add_lead_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_field_blocks.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/lead_save_button.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/accessible_name.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// The shell's drawer and quick actions reach the sheet through this opener.
[[maybe_unused]] const bool kOpenerRegistered = [] {
    // Runs as the program starts, while its static objects are set up; no sheet is built until the
    // opener is called.
    setQuickAddLeadOpener([](QWidget* anchor) { QuickAddLeadSheet::open(anchor); });
    return true;
}();

}  // namespace

// Without a controller, the sheet takes the one from marketingWorkspaceEntry(). Holding it as a
// shared pointer keeps it alive as long as the sheet.
QuickAddLeadSheet::QuickAddLeadSheet(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : QWidget(parent), m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("QuickAddLeadSheet"));
    // Comes first, because filling the campaigns, setting the texts and updating the button all
    // work on the widgets made here.
    buildLayout();
    fillCampaigns(m_workspace->state());
    bindRetranslate(this, [this] { retranslate(); });
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) {
                // State changes also come for other reasons, such as loading; the box is refilled
                // only when the campaigns differ, so it is not rebuilt under the user's hand.
                if (!(previous.campaigns == current.campaigns)) fillCampaigns(current);
                updateSaveButton();
            });
    updateSaveButton();
    // The load starts from the event loop, after the constructor has returned and the caller could
    // put the sheet in place. With the sheet as context, one deleted before then starts no load.
    QTimer::singleShot(0, this, [this] { m_workspace->loadCampaigns(); });
}

BottomSheet* QuickAddLeadSheet::open(QWidget* anchor, std::shared_ptr<MarketingWorkspaceController> workspace) {
    // The sheet fits its form; on a short window the fields scroll and the title and Save stay in view.
    return BottomSheet::open(anchor, new QuickAddLeadSheet(std::move(workspace)));
}

void QuickAddLeadSheet::buildLayout() {
    m_header = new QWidget;
    auto* header = new QHBoxLayout(m_header);
    // 24 from the sheet's top edge to the title, counting the handle's strip above it.
    header->setContentsMargins(24, 2, 16, 4);
    auto* icon = new QLabel;
    icon->setPixmap(leadIconPixmap(QStringLiteral("person_add"), 26, appTheme().colors.primary));
    m_title = new QLabel;
    m_title->setFont(appFont(20, 800));
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("QuickAddClose"));
    m_close->setIcon(leadIcon(QStringLiteral("close"), 22, appTheme().colors.onSurfaceVariant));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    nameIconButton(m_close, QStringLiteral("Close"), QStringLiteral("إغلاق"));
    connect(m_close, &QToolButton::clicked, this, [this] {
        // Looked up at the click, because the form is built before any sheet holds it; outside a
        // sheet the button does nothing.
        if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    });
    header->addWidget(icon);
    header->addWidget(m_title, 1);
    header->addWidget(m_close);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 8);
    column->setSpacing(14);

    m_campaign = leadCampaignBox();
    m_campaignField = new FormField(m_campaign);
    column->addWidget(m_campaignField);
    // activated fires for the user's choice only, not when code refills or relabels the box, so
    // m_campaignId survives both. The type and class boxes below count on the same.
    connect(m_campaign, &QComboBox::activated, this,
            [this](int index) { m_campaignId = leadCampaignAt(m_campaign, index); });

    auto* pair = new QHBoxLayout;
    pair->setSpacing(12);
    m_type = leadChoiceBox(LeadType::quickChoices(), m_typeKey);
    m_typeField = new FormField(m_type);
    m_class = leadChoiceBox(PriorityClass::quickChoices(), m_classKey);
    m_classField = new FormField(m_class);
    pair->addWidget(m_typeField, 1);
    pair->addWidget(m_classField, 1);
    column->addLayout(pair);
    // The key is kept as item data, apart from the label shown, so the language in use does not
    // reach the payload.
    connect(m_type, &QComboBox::activated, this, [this](int index) { m_typeKey = m_type->itemData(index).toString(); });
    connect(m_class, &QComboBox::activated, this,
            [this](int index) { m_classKey = m_class->itemData(index).toString(); });

    m_name = leadIconEdit(QStringLiteral("person"));
    m_nameField = new FormField(m_name);
    m_facility = leadIconEdit(QStringLiteral("apartment"));
    m_facilityField = new FormField(m_facility);
    m_phone = leadIconEdit(QStringLiteral("phone"));
    // Only a hint for on-screen keyboards: other characters can still be typed and are sent as
    // they stand.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phoneField = new FormField(m_phone);
    column->addWidget(m_nameField);
    column->addWidget(m_facilityField);
    column->addWidget(m_phoneField);

    m_save = new LeadSaveButton(leadIcon(QStringLiteral("check"), 20, Qt::white));
    // The task begins to run at once and goes on by itself after its first wait, so the result can
    // be dropped here.
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    m_footer = new QWidget;
    auto* footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(24, 8, 24, 24);
    footer->addWidget(m_save);

    // Only the fields scroll when the window is shorter than the form.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("QuickAddScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_header);
    outer->addWidget(scroll, 1);
    outer->addWidget(m_footer);
    // Kept for sizeHint, which has to measure the form inside the scroll area.
    m_body = body;
}

QSize QuickAddLeadSheet::sizeHint() const {
    // The whole form, not the scroll box's own guess, so the sheet rises as high as its fields need.
    const int height = m_header->sizeHint().height() + m_body->sizeHint().height() + m_footer->sizeHint().height();
    return {QWidget::sizeHint().width(), height};
}

void QuickAddLeadSheet::retranslate() {
    m_title->setText(tr2("Quick Add Lead", "إضافة عميل سريع"));
    m_campaignField->setLabel(tr2("Target Campaign (Optional)", "الحملة المستهدفة (اختياري)"));
    // The first entry is the default campaign, which is relabelled in place, so the selection
    // stays as it is.
    if (m_campaign->count() > 0) m_campaign->setItemText(0, tr2("Default Campaign", "حملة افتراضية"));
    m_typeField->setLabel(tr2("Type", "النوع"));
    m_classField->setLabel(tr2("Class", "التصنيف"));
    relabelLeadChoices(m_type, LeadType::quickChoices());
    relabelLeadChoices(m_class, PriorityClass::quickChoices());
    m_nameField->setLabel(tr2("Doctor / Director Name *", "اسم الطبيب / المدير *"));
    m_facilityField->setLabel(tr2("Facility Name", "اسم المنشأة"));
    m_phoneField->setLabel(tr2("Phone Number", "رقم الهاتف"));
    m_save->setLabel(tr2("SAVE TARGET LEAD", "حفظ وإضافة الهدف"));
}

void QuickAddLeadSheet::fillCampaigns(const MarketingWorkspaceState& state) {
    // The current choice is handed over from m_campaignId, since the box's own selection cannot be
    // relied on while its entries are replaced.
    fillLeadCampaigns(m_campaign, state, m_campaignId, tr2("Default Campaign", "حملة افتراضية"));
}

// Either one is enough to show the button as busy: work of the controller, or this sheet's own
// save.
void QuickAddLeadSheet::updateSaveButton() { m_save->setBusy(m_workspace->state().isLoading || m_saving); }

// Texts are sent trimmed. A blank facility or phone goes as an empty text, and a new lead starts
// in the "new" stage, the first column of the board.
Json QuickAddLeadSheet::payload() const {
    Json fields = Json::object();
    fields["lead_type"] = m_typeKey.toStdString();
    fields["phy_name"] = m_name->text().trimmed().toStdString();
    fields["facility_name"] = m_facility->text().trimmed().toStdString();
    fields["phone_number"] = m_phone->text().trimmed().toStdString();
    fields["classification"] = m_classKey.toStdString();
    fields["pipeline_stage"] = "new";
    // With no campaign chosen, the key is left out altogether rather than sent empty.
    if (m_campaignId) fields["campaign"] = *m_campaignId;
    return fields;
}

QCoro::Task<void> QuickAddLeadSheet::submit() {
    // Checked here as well as shown on the button, because the Enter key calls submit without
    // going through the button.
    if (m_saving || m_workspace->state().isLoading) co_return;
    const bool named = !m_name->text().trimmed().isEmpty();
    // A name of spaces alone counts as missing. A valid name also clears the error left by an
    // earlier try.
    m_nameField->setError(named ? QString() : QStringLiteral("Required"));
    if (!named) co_return;
    // The sheet may be closed and deleted while the save is under way. The guarded pointer tells
    // so afterwards, and the local copy of the shared pointer keeps the controller alive until the
    // call has ended.
    QPointer<QuickAddLeadSheet> self(this);
    auto workspace = m_workspace;
    // Set before the wait, so a second Enter or click is turned away at the top.
    m_saving = true;
    updateSaveButton();
    // Told where the user is when the save answers, once (the page beneath leaves the workspace's texts alone);
    // nowhere once the account has signed out.
    const Outcome created = co_await tellingOutcome(this, workspace.get(), [&] { return workspace->createLead(payload()); });
    // The pointer is tested first: no member may be touched once the sheet is gone.
    if (!self || created.superseded) co_return;
    m_saving = false;
    updateSaveButton();
    // After a failed save the sheet stays open with its fields as they were, ready for another
    // try.
    if (created) {
        if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    }
}

void QuickAddLeadSheet::keyPressEvent(QKeyEvent* event) {
    // Reached when the focused field leaves the key unhandled; Key_Enter is the one on the number
    // pad. Returning without the base class ends the key here, so it does not go on to the parent
    // widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        return;
    }
    QWidget::keyPressEvent(event);
}
