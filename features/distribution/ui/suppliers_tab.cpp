/*
 * Shows partners as cards with one switch each and passes presses on through two callbacks; it
 * changes no partner itself. render() rebuilds the cards only when the list differs from the one
 * shown last, and partnerCard() records each card's switch under the partner's id. setPending()
 * uses that record to turn rows off while their ids are pending, and cards built later read the
 * same id set. A new on or off value therefore reaches a row only through another render().
 */
#include "features/distribution/ui/suppliers_tab.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/distributor_dashboard_state.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace dashboard_look;

// A non-empty own list wins outright and is never mixed with the others. When it is empty, two
// suppliers, no pharmacies and one laboratory give three entries, suppliers first.
QList<NetworkPartner> SuppliersTab::partnersOf(const DistributorDashboardState& state) {
    if (!state.myPartners.isEmpty()) return state.myPartners;
    QList<NetworkPartner> joined = state.suppliers;
    joined += state.pharmacies;
    joined += state.labs;
    joined += state.rads;
    return joined;
}

QString SuppliersTab::subtitle(const NetworkPartner& p) {
    return p.partnerType.toUpper() + QStringLiteral(" • Contact: ") + p.contactPerson + QStringLiteral(" • ") + ltr(p.phone);
}

SuppliersTab::SuppliersTab(std::function<void()> onboardPartner, std::function<void(qint64)> toggle, QWidget* parent)
    : QWidget(parent), m_toggle(std::move(toggle)) {
    setObjectName(QStringLiteral("SuppliersTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 0);
    outer->setSpacing(8);
    QFrame* header = headerCard(QStringLiteral("SuppliersHeader"));
    m_title = label(QStringLiteral("SuppliersTitle"), 17, 700);
    m_title->setWordWrap(true);
    header->layout()->addWidget(m_title);
    m_onboard = filledButton(QStringLiteral("OnboardPartnerTabButton"), QStringLiteral("local_shipping"), QColor(0x21, 0x96, 0xF3));
    // An empty callback is allowed: calling an empty std::function would throw, so the press then
    // does nothing.
    connect(m_onboard, &QPushButton::clicked, this, [onboardPartner] { if (onboardPartner) onboardPartner(); });
    header->layout()->addWidget(m_onboard);
    outer->addWidget(header);

    m_empty = emptyText(QStringLiteral("SuppliersEmpty"));
    m_listHost = addScrollingList(outer, m_empty);
    // Runs last because it writes to the title, the button and the empty text made above.
    retranslate();
}

void SuppliersTab::retranslate() {
    m_title->setText(tr2("Onboarded B2B Network Partners", "شركاء B2B المسجلين"));
    m_onboard->setText(tr2("Onboard B2B Partner", "تسجيل شريك B2B جديد"));
    m_empty->setText(tr2("No B2B partners registered yet.", "لم تقم بتسجيل أي شريك B2B بعد."));
}

void SuppliersTab::render(const QList<NetworkPartner>& partners) {
    // m_shown starts out empty, so comparing alone would skip a first call with no partners and
    // never set the empty text's visibility. m_rendered lets that first call through.
    if (m_rendered && partners == m_shown) return;
    m_rendered = true;
    m_shown = partners;
    // These switches sit in the list that is about to go; forgetting them first keeps setPending()
    // from reaching deleted widgets.
    m_switches.clear();
    if (m_list) {
        // Deletion is deferred, so a switch stays alive if its own click handler is what led to
        // this render.
        m_list->deleteLater();
        m_list = nullptr;
    }
    m_empty->setVisible(partners.isEmpty());
    if (partners.isEmpty()) return;
    // The builder reads m_shown rather than the parameter, so it does not depend on the caller's
    // list outliving this call.
    m_list = new StaggeredList(static_cast<int>(partners.size()), [this](int i) { return partnerCard(m_shown[i]); });
    m_list->setObjectName(QStringLiteral("SuppliersList"));
    m_listHost->insertWidget(0, m_list);
}

// The new set replaces the old one. Going from {4, 7} to {7} turns row 4 on again and keeps row 7
// off.
void SuppliersTab::setPending(const QSet<qint64>& ids) {
    m_pending = ids;
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) it.value()->setEnabled(!m_pending.contains(it.key()));
}

QWidget* SuppliersTab::partnerCard(const NetworkPartner& p) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("PartnerIcon"));
    icon->setProperty("iconName", partnerTypeIcon(p.partnerType));
    icon->setPixmap(distributionPixmap(partnerTypeIcon(p.partnerType), 28, appTheme().colors.primary));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = label(QStringLiteral("PartnerName"), 15, 700);
    name->setText(p.name);
    // The label's own width hint is ignored, so a long name cannot push the switch out of the
    // card.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* sub = label(QStringLiteral("PartnerSub"), 12, 500, appTheme().colors.onSurfaceVariant);
    sub->setText(subtitle(p));
    sub->setWordWrap(true);
    // Room for two lines: with a line spacing of 15 the limit is 32 pixels, and a longer subtitle
    // is cut off.
    sub->setMaximumHeight(QFontMetrics(sub->font()).lineSpacing() * 2 + 2);
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch;
    toggle->setObjectName(QStringLiteral("PartnerSwitch"));
    toggle->setChecked(p.isActive);
    toggle->setEnabled(!m_pending.contains(p.id));
    // The id and the active flag are captured by value, because the partner behind the reference
    // can be replaced by a later render.
    connect(toggle, &ToggleSwitch::clicked, this, [this, toggle, id = p.id, active = p.isActive] {
        // Puts the switch back to the value the card was built with, so it does not show a change
        // before the list confirms it.
        toggle->setChecked(active);
        if (m_pending.contains(id)) return;
        if (m_toggle) m_toggle(id);
    });
    m_switches.insert(p.id, toggle);
    row->addWidget(toggle);
    auto* card = new HoverCard(content);
    card->setObjectName(QStringLiteral("PartnerCard"));
    return card;
}
