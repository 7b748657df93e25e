/*
 * Shows a short menu of building actions as tappable tiles in a bottom sheet. The constructor adds
 * the tiles through addEntry(), which also places the dividers and wires each click, and then
 * registers one callback that sets the title and tile texts for the current language. A click
 * closes the surrounding sheet and queues the chosen action for the next turn of the event loop.
 */
#include "features/partners/ui/tenant_infrastructure_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/partners/ui/turnkey_icons.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/list_tile.h"
#include "shell/ui/page.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TenantInfrastructureSheet::TenantInfrastructureSheet(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("TenantInfrastructureSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 24);
    layout->setSpacing(0);
    m_title = new QLabel;
    m_title->setFont(appFont(20, 800));
    m_title->setContentsMargins(8, 0, 8, 12);
    layout->addWidget(m_title);
    ListTile* hire = addEntry(QStringLiteral("BuilderHire"), QStringLiteral("person_add"), turnkey_look::kHospitalBlue,
                              m_actions.hire);
    ListTile* department = addEntry(QStringLiteral("BuilderDepartment"), QStringLiteral("domain"),
                                    AppColors::successGreen, m_actions.department);
    // An empty ward function means no ward tile at all, and the null pointer is remembered so that
    // the text callback can skip it.
    ListTile* ward = m_actions.ward ? addEntry(QStringLiteral("BuilderWard"), QStringLiteral("bed"),
                                               QColor(0xF5, 0x9E, 0x0B), m_actions.ward)
                                    : nullptr;
    // The tile pointers are captured by value because they are locals of the constructor; the
    // sheet owns the tiles through its layout.
    bindRetranslate(this, [this, hire, department, ward] {
        m_title->setText(tr2("Infrastructure Builder", "مستكشف البنية التحتية التلقائية"));
        // Subtitles come as plain UTF-8 literals and stay the same in both languages; only the
        // titles go through tr2().
        const auto set = [](ListTile* entry, const QString& title, const char* subtitle) {
            entry->setTexts(title, QString::fromUtf8(subtitle));
        };
        set(hire, tr2("Hire Personnel", "توظيف كادر جديد"), "Add doctors, nurses, or receptionists");
        set(department, tr2("Create Department", "إنشاء قسم عيادي"), "E.g. Cardiology, Orthopedics");
        if (ward) set(ward, tr2("Generate Ward & Beds", "توليد أجنحة وغرف مرضى"), "E.g. ICU, General Male Ward");
    });
}

ListTile* TenantInfrastructureSheet::addEntry(const QString& objectName, const QString& icon, const QColor& color,
                                              std::function<void()> action) {
    // A divider goes in front of each entry except the first, so three entries get two dividers
    // and none trails at the end.
    if (!m_entries.isEmpty()) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.outlineVariant.name()));
        layout()->addWidget(divider);
    }
    auto* entry = new ListTile(turnkeyIcon(icon, 28, color));
    entry->setObjectName(objectName);
    connect(entry, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // The timer below receives its own copy of the action and no context object, so the action
        // still runs if closing has destroyed this sheet by then.
        if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
        // The next sheet opens once this one has let go of the window.
        QTimer::singleShot(0, action);
    });
    // The tile was created without a parent; adding it to the layout makes it a child of this
    // sheet, which then deletes it.
    layout()->addWidget(entry);
    m_entries.append(entry);
    return entry;
}
