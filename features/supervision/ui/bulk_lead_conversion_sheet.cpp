#include "features/supervision/ui/bulk_lead_conversion_sheet.h"

#include "core/l10n/bilingual.h"
#include "features/supervision/state/users_outreach_controller.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BulkLeadConversionSheet::BulkLeadConversionSheet(std::shared_ptr<UsersOutreachController> controller, qsizetype count,
                                                 QList<Campaign> campaigns, QWidget* parent)
    : QWidget(parent), m_controller(std::move(controller)) {
    setObjectName(QStringLiteral("BulkLeadConversionSheet"));
    auto* column = outreachSheetColumn(this);
    m_title = outreachSheetTitle(this);
    column->addWidget(m_title);
    FormField* campaignField = nullptr;
    if (!campaigns.isEmpty()) {
        m_campaign = new QComboBox(this);
        m_campaign->setObjectName(QStringLiteral("OutreachCampaignMenu"));
        for (const Campaign& campaign : campaigns) m_campaign->addItem(campaign.name, QVariant::fromValue(campaign.id));
        campaignField = new FormField(m_campaign, this);
        column->addWidget(campaignField);
    }
    m_priority = new QComboBox(this);
    m_priority->setObjectName(QStringLiteral("OutreachPriorityMenu"));
    auto* priorityField = new FormField(m_priority, this);
    column->addWidget(priorityField);
    column->addSpacing(6);
    m_confirm = outreachSheetButton(kBrandBlue, this);
    column->addWidget(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    auto syncButton = [this] { m_confirm->setEnabled(!m_controller->state().isSubmitting); };
    connect(m_controller.get(), &UsersOutreachController::stateChanged, this, syncButton);
    syncButton();

    bindRetranslate(this, [this, count, campaignField, priorityField] {
        m_title->setText(tr2("Bulk Convert (", "إدراج جماعي للأهداف (") + ltr(QString::number(count)) +
                         tr2(" Users) to Leads", " مستخدم)"));
        if (campaignField) campaignField->setLabel(tr2("Target Campaign", "ربط بالحملة التسويقية"));
        priorityField->setLabel(tr2("Priority Class", "فئة الأولوية لجميع الأهداف"));
        fillOutreachMenu(m_priority, bulkPriorityClassOptions(), outreachMenuValue(m_priority, QStringLiteral("B")));
        m_confirm->setText(tr2("Execute Bulk Conversion", "تنفيذ الإدراج الجماعي الآن"));
    });
}

std::optional<qint64> BulkLeadConversionSheet::chosenCampaign() const {
    if (!m_campaign || m_campaign->currentIndex() < 0) return std::nullopt;
    return m_campaign->currentData().toLongLong();
}

QString BulkLeadConversionSheet::chosenClass() const { return outreachMenuValue(m_priority, QStringLiteral("B")); }

void BulkLeadConversionSheet::confirm() {
    const auto controller = m_controller;
    const std::optional<qint64> campaign = chosenCampaign();
    const QString classification = chosenClass();
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    controller->bulkCreateLeads(campaign, classification);
}
