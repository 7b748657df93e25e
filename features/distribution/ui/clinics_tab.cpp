/*
 * Shows a list of facility cards and rebuilds it whole whenever the data or the language changes.
 * render keeps the list in m_shown and has facilityCard build each card, which registers its
 * switch in m_switches under the facility's id. setPending uses that map to enable or disable
 * switches in place, without a rebuild. A click on a switch only calls the callback; the new
 * status arrives through a later render.
 */
#include "features/distribution/ui/clinics_tab.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/dashboard_look.h"
#include "shell/ui/chip.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace dashboard_look;

namespace {

// An 8 px bar filled to a fraction.
class ProgressBar : public QWidget {
public:
    ProgressBar(double fill, QColor color) : m_fill(fill), m_color(color) { setFixedHeight(8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(appTheme().colors.surfaceContainerHigh);
        p.drawRoundedRect(rect(), 4, 4);
        if (m_fill <= 0) return;
        // At a width of 200 and a fill of 0.46 the bar is 92 px wide. In a right-to-left layout it
        // starts at x = 108, so it grows from the right edge.
        const int w = static_cast<int>(std::lround(width() * m_fill));
        const QRect bar = layoutDirection() == Qt::RightToLeft ? QRect(width() - w, 0, w, height()) : QRect(0, 0, w, height());
        p.setBrush(m_color);
        p.drawRoundedRect(bar, 4, 4);
    }

private:
    double m_fill;
    QColor m_color;
};

}  // namespace

QString ClinicsTab::progressText(double progress) { return wholeNumberText(progress) + QStringLiteral("%"); }

// A progress of 46 gives 0.46; 130 is held at 1.0, so the bar stays full while progressText still
// says 130%.
double ClinicsTab::progressFill(double progress) { return std::clamp(progress / 100.0, 0.0, 1.0); }

ClinicsTab::ClinicsTab(std::function<void()> onboardClinic, std::function<void(const QString&)> toggle, QWidget* parent)
    : QWidget(parent), m_toggle(std::move(toggle)) {
    setObjectName(QStringLiteral("ClinicsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 0);
    outer->setSpacing(8);
    QFrame* header = headerCard(QStringLiteral("ClinicsHeader"));
    m_title = label(QStringLiteral("ClinicsTitle"), 17, 700);
    m_title->setWordWrap(true);
    header->layout()->addWidget(m_title);
    m_onboard = filledButton(QStringLiteral("OnboardClinicButton"), QStringLiteral("domain"), QColor(0x16, 0xC6, 0x0C));
    connect(m_onboard, &QPushButton::clicked, this, [onboardClinic] { if (onboardClinic) onboardClinic(); });
    header->layout()->addWidget(m_onboard);
    outer->addWidget(header);

    m_empty = emptyText(QStringLiteral("ClinicsEmpty"));
    m_listHost = addScrollingList(outer, m_empty);
    retranslate();
}

void ClinicsTab::retranslate() {
    m_title->setText(tr2("Onboarded Facility Network", "المستشفيات والعيادات المستقطبة"));
    m_onboard->setText(tr2("Onboard New Clinic", "تسجيل منشأة جديدة"));
    m_empty->setText(tr2("No clinics registered yet.", "لم تقم بتسجيل أي منشأة بعد."));
    if (m_rendered) {
        // The cards' texts are built with the language in force.
        const QList<OnboardedFacility> shown = m_shown;
        // Clearing the flag gets past the check in render, which would otherwise return at once
        // because the list is the same.
        m_rendered = false;
        render(shown);
    }
}

void ClinicsTab::render(const QList<OnboardedFacility>& clinics) {
    // Equal data keeps the existing cards. The flag is needed for the first call: an empty list
    // equals the initial m_shown, yet the empty text still has to be switched on.
    if (m_rendered && clinics == m_shown) return;
    m_rendered = true;
    m_shown = clinics;
    // The map points at switches inside the old cards, so it is emptied before those go;
    // setPending would otherwise reach deleted widgets.
    m_switches.clear();
    if (m_list) {
        // Deletion waits for the event loop, so a switch whose click led to this call can finish
        // handling it first.
        m_list->deleteLater();
        m_list = nullptr;
    }
    m_empty->setVisible(clinics.isEmpty());
    if (clinics.isEmpty()) return;
    // The builder reads m_shown by index, so the new list must be stored there before this point.
    m_list = new StaggeredList(static_cast<int>(clinics.size()), [this](int i) { return facilityCard(m_shown[i]); });
    m_list->setObjectName(QStringLiteral("ClinicsList"));
    m_listHost->insertWidget(0, m_list);
}

// The set is kept as well as applied, so cards built by a later render start with the right
// switches disabled.
void ClinicsTab::setPending(const QSet<QString>& ids) {
    m_pending = ids;
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) it.value()->setEnabled(!m_pending.contains(it.key()));
}

QWidget* ClinicsTab::facilityCard(const OnboardedFacility& f) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = label(QStringLiteral("FacilityName"), 15, 700);
    name->setText(f.name);
    name->setMinimumWidth(0);
    // A long name does not widen the card; the tooltip gives it in full.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(f.name);
    auto* sub = label(QStringLiteral("FacilitySub"), 12, 500, appTheme().colors.onSurfaceVariant);
    sub->setText(ltr(f.phone) + QStringLiteral(" • ") + f.facilityType.toUpper());
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    texts->addWidget(sub);
    top->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch;
    toggle->setObjectName(QStringLiteral("FacilitySwitch"));
    toggle->setChecked(f.isActive);
    toggle->setEnabled(!m_pending.contains(f.id));
    // Id and status are captured by value, so the handler does not depend on m_shown, which a
    // later render replaces. The click has already flipped the switch, hence the reset to the
    // captured status.
    connect(toggle, &ToggleSwitch::clicked, this, [this, toggle, id = f.id, active = f.isActive] {
        // The switch shows the server's status: it changes with the next load, not with the click.
        toggle->setChecked(active);
        if (m_pending.contains(id)) return;
        if (m_toggle) m_toggle(id);
    });
    // Entered under the id for setPending and switchOf; should an id occur twice, the later card's
    // switch replaces the earlier one in the map.
    m_switches.insert(f.id, toggle);
    top->addWidget(toggle);
    layout->addLayout(top);
    layout->addWidget(new Divider(Qt::Horizontal));

    const QColor color = f.isQualified ? kGreenAccent : kCyanAccent;
    auto* milestones = new QHBoxLayout;
    auto* caption = label(QStringLiteral("MilestonesCaption"), 12, 600, appTheme().colors.onSurfaceVariant);
    caption->setText(tr2("Qualification Milestones:", "تقدم مؤشرات الاعتماد:"));
    auto* percent = label(QStringLiteral("FacilityProgress"), 13, 800, color);
    percent->setText(ltr(progressText(f.progress)));
    milestones->addWidget(caption, 1);
    milestones->addWidget(percent);
    layout->addLayout(milestones);
    layout->addWidget(new ProgressBar(progressFill(f.progress), color));
    auto* counts = new QHBoxLayout;
    auto* patients = label(QStringLiteral("FacilityPatients"), 12, 600);
    // A count of 46 reads "46/100" followed by the word for patients; the count is not capped, so
    // 130 reads "130/100".
    patients->setText(ltr(QString::number(f.patientCount) + QStringLiteral("/100 ")) + tr2("Patients", "مريض"));
    auto* pos = label(QStringLiteral("FacilityPosDays"), 12, 600);
    pos->setText(ltr(QString::number(f.posDays) + QStringLiteral("/30 ")) + tr2("Active POS Days", "يوم عمل"));
    counts->addWidget(patients);
    counts->addStretch(1);
    counts->addWidget(pos);
    layout->addLayout(counts);
    auto* card = new HoverCard(content);
    card->setObjectName(QStringLiteral("FacilityCard"));
    return card;
}
