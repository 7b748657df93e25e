#pragma once

#include "features/partners/data/referral_doctor.h"

#include <QColor>
#include <QString>

#include <vector>

class QWidget;

// Where a referral doctor's row leads: the doctor's lead when the CRM has one, else the pipeline.
QString referralDoctorLocation(const ReferralDoctor& doctor);

// A titled list of referral doctors with a "View Pipeline" link. emptyText stands in for the rows when there
// are none (it has no Arabic form).
QWidget* buildReferralDoctorSection(const QString& title, const std::vector<ReferralDoctor>& doctors,
                                    const QString& unitWord, const QString& emptyText, const QColor& accent);
// One doctor: name, specialty and clinic, and a pill of the referrals with the unit word; a tap opens the
// doctor's lead or the pipeline.
QWidget* buildReferralDoctorRow(const ReferralDoctor& doctor, const QString& unitWord, const QColor& accent);

// The text button at the end of a section's title row that opens the pipeline.
QWidget* buildPipelineLink(const QString& text, const QColor& accent);

// Pushes a location on the router of the widget's window.
void pushPartnerLocation(const QWidget* from, const QString& location);
