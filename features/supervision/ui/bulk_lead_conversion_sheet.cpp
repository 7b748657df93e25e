/*
 * Lays out a small form for converting a group of users into leads and starts the conversion
 * through the outreach controller. The fields come from a shared helper. Confirming reads the
 * choices, hands the request and its outcome message to the page beneath, then closes the sheet.
 */
#include "features/supervision/ui/bulk_lead_conversion_sheet.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "features/supervision/state/users_outreach_controller.h"
#include "features/supervision/ui/lead_conversion_fields.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BulkLeadConversionSheet::BulkLeadConversionSheet(std::shared_ptr<UsersOutreachController> controller, qsizetype count,
                                                 QList<Campaign> campaigns, QWidget* parent)
    : QWidget(parent), m_controller(operationRef(controller)) {
    setObjectName(QStringLiteral("BulkLeadConversionSheet"));
    auto* column = outreachSheetColumn(this);
    m_title = outreachSheetTitle(this);
    column->addWidget(m_title);
    const LeadConversionFields fields = addLeadConversionFields(this, column, campaigns, m_controller);
    m_campaign = fields.campaign;
    m_priority = fields.priority;
    m_confirm = fields.confirm;
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });

    // Captures the count and the field wrappers by value because the constructor's locals are gone
    // when the language changes later.
    bindRetranslate(this, [this, count, campaignField = fields.campaignField, priorityField = fields.priorityField] {
        m_title->setText(tr2("Bulk Convert (", "إدراج جماعي للأهداف (") + ltr(QString::number(count)) +
                         tr2(" Users) to Leads", " مستخدم)"));
        // Without a campaign list there is no campaign field, and the pointer is null.
        if (campaignField) campaignField->setLabel(tr2("Target Campaign", "ربط بالحملة التسويقية"));
        priorityField->setLabel(tr2("Priority Class", "فئة الأولوية لجميع الأهداف"));
        // Refilling replaces the option texts, so the current choice is read first and passed back
        // in; "B" stands in when there is none.
        fillOutreachMenu(m_priority, bulkPriorityClassOptions(), outreachMenuValue(m_priority, QStringLiteral("B")));
        m_confirm->setText(tr2("Execute Bulk Conversion", "تنفيذ الإدراج الجماعي الآن"));
    });
}

std::optional<qint64> BulkLeadConversionSheet::chosenCampaign() const { return chosenLeadCampaign(m_campaign); }

QString BulkLeadConversionSheet::chosenClass() const { return outreachMenuValue(m_priority, QStringLiteral("B")); }

void BulkLeadConversionSheet::confirm() {
    const auto controller = operationRef(m_controller);
    const std::optional<qint64> campaign = chosenCampaign();
    const QString classification = chosenClass();
    // Told on the page beneath while it is there, else where the user is, once the sheet has gone.
    BottomSheet* sheet = BottomSheet::of(this);
    QWidget* page = sheet && sheet->anchor() ? sheet->anchor() : this;
    // The lambda refers to locals of confirm(), so it has to be called before confirm() returns.
    tellOutcomeWhenDone(page, controller.get(),
                        [&] { return controller->bulkCreateLeads(campaign, classification); });
    // Closing comes last, after the choices have been read and the request handed over.
    if (sheet) sheet->close();
}
