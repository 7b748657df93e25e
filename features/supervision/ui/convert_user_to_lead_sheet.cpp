/*
 * Lays out a form that turns one user into a target lead and sends the choice when it is
 * confirmed. The constructor shows the user's name over a role and contact line, takes the
 * campaign, priority and confirm controls from addLeadConversionFields, and binds their texts to
 * the language. A press on the confirm button runs confirm(), which reads the menus, starts the
 * creation through the controller and closes the sheet, leaving the outcome to be told elsewhere.
 */
#include "features/supervision/ui/convert_user_to_lead_sheet.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/supervision/state/users_outreach_controller.h"
#include "features/supervision/ui/lead_conversion_fields.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "features/supervision/ui/role_accent_color.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/literal_text.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConvertUserToLeadSheet::ConvertUserToLeadSheet(std::shared_ptr<UsersOutreachController> controller, FollowUpUser user,
                                               QList<Campaign> campaigns, QWidget* parent)
    : QWidget(parent), m_controller(operationRef(controller)), m_user(std::move(user)) {
    setObjectName(QStringLiteral("ConvertUserToLeadSheet"));
    auto* column = outreachSheetColumn(this);
    m_title = outreachSheetTitle(this);
    column->addWidget(m_title);

    QVBoxLayout* infoColumn = nullptr;
    column->addWidget(outreachInfoBox(this, &infoColumn));
    auto* name = new QLabel(m_user.fullName, this);
    name->setFont(appFont(15, 700));
    name->setWordWrap(true);
    infoColumn->addWidget(name);
    m_detail = new QLabel(this);
    m_detail->setFont(appFont(13, 400));
    m_detail->setWordWrap(true);
    m_detail->setStyleSheet(QStringLiteral("color: #616161;"));
    infoColumn->addWidget(m_detail);

    const LeadConversionFields fields = addLeadConversionFields(this, column, campaigns, m_controller);
    m_campaign = fields.campaign;
    m_priority = fields.priority;
    m_confirm = fields.confirm;
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });

    // The two form fields are captured by value because the class keeps only the menus inside
    // them, not the labelled wrappers.
    bindRetranslate(this, [this, campaignField = fields.campaignField, priorityField = fields.priorityField] {
        m_title->setText(tr2("Convert User to Target Lead", "إدراج المستخدم كهدف تسويقي (Target Lead)"));
        m_detail->setText(m_user.roleDisplay + QStringLiteral(" • ") + ltr(m_user.contactNumber()));
        // The campaign field can be null, so it is checked; the priority field is used
        // unconditionally.
        if (campaignField) campaignField->setLabel(tr2("Assign to Campaign", "ربط بالحملة التسويقية"));
        priorityField->setLabel(tr2("Priority Class", "فئة الأولوية (Classification)"));
        // The options are refilled so their labels follow the language. The menu's present value
        // is read first and passed back in, so a choice already made is handed on, with "B" as the
        // fallback.
        fillOutreachMenu(m_priority, convertPriorityClassOptions(), outreachMenuValue(m_priority, QStringLiteral("B")));
        setLiteralText(m_confirm, tr2("Confirm & Make Target Lead", "تأكيد وإدراج كهدف في المسار"));
    });
}

void ConvertUserToLeadSheet::confirm() {
    const auto controller = operationRef(m_controller);
    const qint64 id = m_user.id;
    const std::optional<qint64> campaign = chosenLeadCampaign(m_campaign);
    const QString classification = outreachMenuValue(m_priority, QStringLiteral("B"));
    // Told on the page beneath while it is there, else where the user is, once the sheet has gone.
    BottomSheet* sheet = BottomSheet::of(this);
    QWidget* page = sheet && sheet->anchor() ? sheet->anchor() : this;
    tellOutcomeWhenDone(page, controller.get(),
                        [&] { return controller->createLeadForUser(id, campaign, classification); });
    // Closing comes last because the page was looked up through this sheet. Outside a bottom sheet
    // there is nothing to close and the form itself serves as the page.
    if (sheet) sheet->close();
}
