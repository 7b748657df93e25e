/*
 * Shows the facilities a supervisor onboarded as a column of cards, or a single text when there
 * are none. show() takes the facility list and the ids whose switch still waits; it rebuilds the
 * cards only when the list differs from the one last built, then lets applyPending() enable or
 * disable the switches. A switch never keeps a new position by itself: it falls back to the old
 * one, turns disabled and reports its id, and a later show() brings the outcome. retranslate()
 * sets the fixed texts and rebuilds the cards even when the list is the same.
 */
#include "features/distribution/ui/matrix_network_tab.h"

#include "core/l10n/bilingual.h"
#include "core/settings/app_settings.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/matrix_rules.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// The call to retranslate() has to stay last: it writes to the labels and runs rebuild(), which
// needs m_stack and m_list. As no facilities are known yet, it leaves the empty page in front.
MatrixNetworkTab::MatrixNetworkTab(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("MatrixNetworkTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 0);
    outer->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    m_title = dashboard_look::label(QStringLiteral("NetworkTitle"), 18, 800);
    m_title->setWordWrap(true);
    m_subtitle = dashboard_look::label(QStringLiteral("NetworkSubtitle"), 12, 500, appTheme().colors.onSurfaceVariant);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_onboard = dashboard_look::filledButton(QStringLiteral("OnboardFacility"), QStringLiteral("add_box"));
    connect(m_onboard, &QPushButton::clicked, this, [this] { if (m_actions.onboard) m_actions.onboard(); });
    header->addWidget(m_onboard, 0, Qt::AlignTop);
    outer->addLayout(header);

    m_stack = new QStackedWidget;
    m_empty = dashboard_look::emptyText(QStringLiteral("NetworkEmpty"));
    // Added first, this page gets index 0 and the scroll area index 1; rebuild() and showsEmpty()
    // depend on these numbers.
    m_stack->addWidget(m_empty);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, dashboard_look::kFloatingRoom);
    m_list->setSpacing(12);
    // The stretch stays below the cards because rebuild() inserts them at position 0; it takes the
    // spare height, so a short list keeps to the top.
    m_list->addStretch(1);
    scroll->setWidget(content);
    m_stack->addWidget(scroll);
    outer->addWidget(m_stack, 1);
    retranslate();
}

QList<QWidget*> MatrixNetworkTab::cards() const {
    QList<QWidget*> out;
    // There is no card list while the facilities are empty, since rebuild() returns before
    // creating one.
    if (!m_cards) return out;
    for (int i = 0; i < m_cards->itemCount(); ++i) out << m_cards->item(i);
    return out;
}

bool MatrixNetworkTab::showsEmpty() const { return m_stack->currentIndex() == 0; }

void MatrixNetworkTab::show(const QList<OnboardedFacility>& facilities, const QSet<QString>& pending) {
    m_facilities = facilities;
    m_pending = pending;
    // m_pending must be stored before this, as the card builder reads it. When a reload brings
    // back an unchanged list, the cards stay and applyPending() alone enables a switch that no
    // longer waits.
    if (!m_builtOnce || m_built != m_facilities) rebuild();
    applyPending();
}

void MatrixNetworkTab::retranslate() {
    m_title->setText(tr2("Directly Onboarded Facilities", "المنشآت الطبية المستقطبة مباشرة"));
    m_subtitle->setText(tr2("Proxy control and infrastructure operations", "إدارة الوصول والتحكم الكامل في العيادات والفروع"));
    m_onboard->setText(tr2("ONBOARD FACILITY", "تسجيل منشأة"));
    m_empty->setText(tr2("You have not onboarded any clinics directly.", "لم تقم بتسجيل أي منشأة مباشرة."));
    // The cards' texts are built in the language in force.
    rebuild();
}

void MatrixNetworkTab::rebuild() {
    m_builtOnce = true;
    m_built = m_facilities;
    // Forgetting the old switches first means applyPending() reaches only those of the new cards.
    m_switches.clear();
    if (m_cards) {
        m_list->removeWidget(m_cards);
        // Deletion is deferred because a rebuild may start from inside a signal of one of these
        // cards, for example when the toggle action leads straight to show().
        m_cards->deleteLater();
        m_cards = nullptr;
    }
    m_stack->setCurrentIndex(m_facilities.isEmpty() ? 0 : 1);
    if (m_facilities.isEmpty()) return;
    // The builder keeps its own copy, so its indexes fit the list it was created for even after
    // m_facilities is replaced; the pending ids are read from the member at each call.
    const QList<OnboardedFacility> facilities = m_facilities;
    m_cards = new StaggeredList(static_cast<int>(facilities.size()),
                                [this, facilities](int i) { return buildFacilityCard(facilities[i], m_pending.contains(facilities[i].id)); },
                                StaggeredList::Entrance{.padding = 0});
    m_cards->setObjectName(QStringLiteral("NetworkCards"));
    m_list->insertWidget(0, m_cards);
}

void MatrixNetworkTab::applyPending() {
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it)
        if (it.value()) it.value()->setEnabled(!m_pending.contains(it.key()));
}

QWidget* MatrixNetworkTab::buildFacilityCard(const OnboardedFacility& facility, bool pending) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    // Deriving the tint from the icon name, not from the type again, keeps colour and icon in
    // agreement.
    const bool hospital = matrix_rules::facilityIcon(facility.facilityType) == QLatin1String("local_hospital");
    const QColor tint = hospital ? dashboard_look::kBlue : dashboard_look::kGreen;
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("FacilityIcon"));
    icon->setProperty("icon", matrix_rules::facilityIcon(facility.facilityType));
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(distributionPixmap(matrix_rules::facilityIcon(facility.facilityType), 24, Qt::white));
    // A radius of 22 is half of the 44 pixel side, which makes the background a circle.
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;").arg(tint.name()));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(1);
    name->setObjectName(QStringLiteral("FacilityName"));
    name->setFont(appFont(15, 800));
    name->setText(facility.name);
    auto* domain = new ElidedLabel(1);
    domain->setObjectName(QStringLiteral("FacilityDomain"));
    QString suffix = AppSettings::instance().tenantDomain();
    // The setting may come with or without its leading dot: subdomain "a" with "host" or ".host"
    // gives "a.host" both times.
    if (!suffix.startsWith(QLatin1Char('.'))) suffix.prepend(QLatin1Char('.'));
    domain->setText(facility.subdomain + suffix);
    domain->setColor(appTheme().colors.primary);
    auto* phone = new ElidedLabel(1);
    phone->setText(facility.phone);
    phone->setColor(appTheme().colors.onSurfaceVariant);
    texts->addWidget(name);
    texts->addWidget(domain);
    texts->addWidget(phone);
    row->addLayout(texts, 1);
    auto* side = new QVBoxLayout;
    auto* toggle = new ToggleSwitch;
    toggle->setObjectName(QStringLiteral("FacilitySwitch"));
    toggle->setAccessibleName(facility.name);
    // The state is set before the signal is connected, so building a card for an active facility
    // does not run the toggle action.
    toggle->setChecked(facility.isActive);
    // The switch shows the server's answer: it waits, disabled, for the reload.
    toggle->setEnabled(!pending);
    const QString id = facility.id;
    // The id is the key, so if two facilities shared one, only the switch built last would follow
    // applyPending().
    m_switches.insert(id, toggle);
    connect(toggle, &ToggleSwitch::toggled, this, [this, id, toggle, was = facility.isActive] {
        // The blocker keeps the switch silent while it is put back; otherwise setting it would run
        // this handler again.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(was);
        // Disabling comes before the action, so that a show() made during the action has the last
        // word on the switch.
        toggle->setEnabled(false);
        if (m_actions.toggle) m_actions.toggle(id);
    });
    auto* status = dashboard_look::label(QStringLiteral("FacilityStatus"), 11, 800,
                                         facility.isActive ? dashboard_look::kGreen : dashboard_look::kRedAccent);
    status->setText(facility.isActive ? QStringLiteral("Active") : QStringLiteral("Suspended"));
    side->addWidget(toggle, 0, Qt::AlignHCenter);
    side->addWidget(status, 0, Qt::AlignHCenter);
    row->addLayout(side);
    auto* card = new HoverCard(body, [this, id] { if (m_actions.open) m_actions.open(id); });
    card->setObjectName(QStringLiteral("FacilityCard"));
    card->setProperty("facilityId", id);
    return card;
}
