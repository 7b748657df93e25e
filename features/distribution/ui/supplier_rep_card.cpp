/*
 * Builds the row of one representative from its own copy of the record. Everything except the
 * button's enabled state is fixed in the constructor, so a changed record or language needs a new
 * card. A click only reports the representative's id to the callback; the card does not change its
 * own status, and its owner calls setBusy() while the request runs.
 */
#include "features/distribution/ui/supplier_rep_card.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/supplier_icons.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kRepActiveGreen(0x16, 0xA3, 0x4A);
const QColor kRepSuspendedRed(0xDC, 0x26, 0x26);

}  // namespace

// The record is moved into the member, so the body must read m_rep and no longer the parameter.
SupplierRepCard::SupplierRepCard(SupplierRep rep, bool english, std::function<void(qint64)> onToggle, QWidget* parent)
    : QWidget(parent), m_rep(std::move(rep)) {
    setObjectName(QStringLiteral("SupplierRepCard"));
    auto pick = [english](const char* en, const char* ar) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(ar);
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);

    const QColor tint = m_rep.isActive ? kBrandBlue : kRepSuspendedRed;
    auto* avatar = new QLabel;
    avatar->setFixedSize(48, 48);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(supplierPixmap(QStringLiteral("badge"), 24, tint));
    // Half of the fixed size of 48, so the background is a circle.
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 24px;")
                              .arg(m_rep.isActive ? QStringLiteral("#F0F9FF") : QStringLiteral("#FDECEC")));
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* name = new QLabel(m_rep.name);
    name->setObjectName(QStringLiteral("SupplierRepName"));
    // A label would otherwise guess the format, and a name that looks like markup would be
    // rendered instead of shown as typed.
    name->setTextFormat(Qt::PlainText);
    name->setFont(appFont(15, 700));
    nameRow->addWidget(name, 0);
    auto* chip = new QLabel(m_rep.isActive ? pick("ACTIVE", "نشط") : pick("SUSPENDED", "موقف"));
    chip->setObjectName(QStringLiteral("SupplierRepStatus"));
    const QColor chipColor = m_rep.isActive ? kRepActiveGreen : kRepSuspendedRed;
    chip->setFont(appFont(11, 700));
    // The chip's background is its text colour at an alpha of 36 out of 255, about 14 %, so one
    // colour choice sets both.
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 2px 10px;")
                            .arg(chipColor.name(), styleSheetRgba(QColor(chipColor.red(), chipColor.green(),
                                                                        chipColor.blue(), 36))));
    nameRow->addWidget(chip, 0);
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* contact = new ElidedLabel;
    contact->setObjectName(QStringLiteral("SupplierRepContact"));
    // The phone number goes through ltr() so that its digits and plus sign keep their order in an
    // Arabic line.
    contact->setText(ltr(m_rep.phone) + QStringLiteral(" • ") + m_rep.roleDisplay);
    contact->setFont(appFont(13));
    contact->setColor(QColor(0x61, 0x61, 0x61));
    texts->addWidget(contact);
    auto* visits = new QLabel(pick("Completed Visits:", "الزيارات المكتملة:") + QLatin1Char(' ') + m_rep.visitsDone);
    visits->setObjectName(QStringLiteral("SupplierRepVisits"));
    visits->setFont(appFont(13, 600));
    visits->setStyleSheet(QStringLiteral("color: %1;").arg(material::blue.name()));
    texts->addWidget(visits);
    row->addLayout(texts, 1);

    // The callback needs an id, so without one there is no button and m_toggle stays null; users
    // of toggleButton() must expect that.
    if (m_rep.id) {
        m_toggle = new QToolButton;
        m_toggle->setObjectName(QStringLiteral("SupplierRepToggle"));
        m_toggle->setAutoRaise(true);
        m_toggle->setIconSize(QSize(26, 26));
        m_toggle->setCursor(Qt::PointingHandCursor);
        // The tooltips are English in both languages.
        if (m_rep.isActive) {
            // The icon has no text, so the control is given a name in both languages. Name, icon
            // and tooltip all describe what a click will do, not the present status.
            nameControl(m_toggle, QStringLiteral("Suspend Rep"), QStringLiteral("إيقاف المندوب"));
            m_toggle->setIcon(supplierIcon(QStringLiteral("block"), 26, material::orange));
            m_toggle->setToolTip(QStringLiteral("Suspend Rep"));
        } else {
            nameControl(m_toggle, QStringLiteral("Activate Rep"), QStringLiteral("تفعيل المندوب"));
            m_toggle->setIcon(supplierIcon(QStringLiteral("check_circle"), 26, kRepActiveGreen));
            m_toggle->setToolTip(QStringLiteral("Activate Rep"));
        }
        // The callback is moved into the connection and must not be used after this line. Reading
        // the id unchecked is sound because the button exists only when there is one and the
        // record does not change afterwards.
        connect(m_toggle, &QToolButton::clicked, this, [this, onToggle = std::move(onToggle)] {
            // Calling an empty std::function would throw, so a card made without a callback simply
            // ignores the click.
            if (onToggle) onToggle(*m_rep.id);
        });
        row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    }
}

// Does nothing on a row without a button, so callers can treat all cards alike.
void SupplierRepCard::setBusy(bool busy) {
    if (m_toggle) m_toggle->setEnabled(!busy);
}
