/*
 * Builds the section of referring doctors and holds the navigation helpers it shares with other
 * dashboards. buildReferralDoctorSection makes a title row with the pipeline link, then a row for
 * each doctor or a placeholder text. A tapped row opens the location from referralDoctorLocation
 * through pushPartnerLocation, which looks up the router from the widget it is given.
 */
#include "features/partners/ui/referral_doctor_section.h"

#include "core/l10n/bilingual.h"
#include "core/network/path_segment.h"
#include "core/theme/text_styles.h"
#include "features/partners/ui/partner_section.h"
#include "shell/router/app_router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used by the pipeline link and as the fallback for a doctor without a lead, so both open the same
// page.
const QString partnerPipelineLocation = QStringLiteral("/marketing/pipeline");

}  // namespace

QString referralDoctorLocation(const ReferralDoctor& doctor) {
    // A doctor without a lead id still gets a working row; an id of 42 gives "/marketing/lead/42".
    if (doctor.crmLeadId.isEmpty()) return partnerPipelineLocation;
    return QStringLiteral("/marketing/lead/") + encodePathSegment(doctor.crmLeadId);
}

void pushPartnerLocation(const QWidget* from, const QString& location) {
    // Does nothing if no router is found for the widget.
    if (AppRouter* router = AppRouter::of(from)) router->push(location);
}

QWidget* buildPipelineLink(const QString& text, const QColor& accent) {
    auto* link = new QPushButton(text);
    link->setObjectName(QStringLiteral("ViewPipelineButton"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(appFont(13, 700));
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 4px 8px; }"
                       "QPushButton:hover { text-decoration: underline; }")
            .arg(accent.name()));
    // The button is also the context object of the connection, so the connection ends with it and
    // the captured pointer is not used afterwards.
    QObject::connect(link, &QPushButton::clicked, link, [link] { pushPartnerLocation(link, partnerPipelineLocation); });
    return link;
}

QWidget* buildReferralDoctorRow(const ReferralDoctor& doctor, const QString& unitWord, const QColor& accent) {
    auto* badge =
        partner_section::pill(ltr(QString::number(doctor.totalReferrals)) + QLatin1Char(' ') + unitWord, accent);
    const QString location = referralDoctorLocation(doctor);
    // The tap callback is created before the row it starts from, so it shares a slot that is
    // filled once the row is returned. If the row has been deleted, the slot is null and nothing
    // opens.
    auto holder = std::make_shared<QPointer<QWidget>>();
    QWidget* row =
        partner_section::row(QStringLiteral("person"), accent, doctor.doctorName,
                             doctor.specialty + QStringLiteral(" • ") + doctor.clinicName, badge, [holder, location] {
                                 if (*holder) pushPartnerLocation(*holder, location);
                             });
    *holder = row;
    row->setObjectName(QStringLiteral("ReferralDoctorRow"));
    row->setProperty("targetLocation", location);
    return row;
}

QWidget* buildReferralDoctorSection(const QString& title, const std::vector<ReferralDoctor>& doctors,
                                    const QString& unitWord, const QString& emptyText, const QColor& accent) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("ReferralDoctorSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* head = new QHBoxLayout;
    // The stretch gives the title the free width and keeps the link at the far end.
    head->addWidget(partner_section::title(title, accent), 1);
    head->addWidget(buildPipelineLink(tr2("View Pipeline", "عرض المسار"), accent));
    layout->addLayout(head);
    if (doctors.empty()) {
        layout->addWidget(partner_section::emptyText(emptyText));
    } else {
        for (const ReferralDoctor& doctor : doctors)
            layout->addWidget(buildReferralDoctorRow(doctor, unitWord, accent));
    }
    return section;
}
