/*
 * Builds the card of one facility and plays its entrance. The card keeps its own copy of the
 * facility and starts fully transparent, so it stays unseen until the owner calls startEntrance.
 * From there a timer starts the animation, each animation value is stored in m_progress, and
 * applyEntrance turns that into opacity and margins. A language change redoes only the subtitle
 * and the arrow, as the other texts are the facility's own data.
 */
#include "features/partners/ui/deployed_tenant_card.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/partners/ui/turnkey_icons.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/hover_card.h"

#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

DeployedTenantCard::DeployedTenantCard(const DeployedFacility& facility, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_facility(facility) {
    setObjectName(QStringLiteral("DeployedTenantCard"));
    const bool hospital = facility.isHospital();
    const QColor accent = hospital ? turnkey_look::kHospitalBlue : AppColors::successGreen;

    auto* body = new QFrame;
    body->setObjectName(QStringLiteral("TenantCardBody"));
    const QColor border = facility.isActive ? appTheme().colors.outlineVariant : AppColors::errorRed;
    // The selector names this one frame because QLabel is a QFrame too: a plain QFrame rule would
    // draw the border around the labels inside as well. An active tenant gets 1 px, an inactive
    // one 2 px.
    body->setStyleSheet(QStringLiteral("QFrame#TenantCardBody { border: %1px solid %2; border-radius: 16px; }")
                            .arg(facility.isActive ? 1 : 2)
                            .arg(border.name()));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(14);
    auto* disc = new QLabel;
    disc->setObjectName(QStringLiteral("TenantTypeIcon"));
    disc->setFixedSize(52, 52);
    disc->setAlignment(Qt::AlignCenter);
    disc->setPixmap(turnkeyPixmap(hospital ? QStringLiteral("local_hospital") : QStringLiteral("medical_services"), 28, accent));
    // A radius of 26 is half of the fixed 52 px side, which makes the square a circle. Changing
    // the size means changing both.
    disc->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,0.12); border-radius: 26px; border: none;")
                            .arg(accent.red())
                            .arg(accent.green())
                            .arg(accent.blue()));
    row->addWidget(disc, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(1);
    name->setObjectName(QStringLiteral("TenantName"));
    name->setText(facility.name);
    name->setFont(appFont(16, 700));
    m_subtitle = new ElidedLabel(1);
    m_subtitle->setObjectName(QStringLiteral("TenantSubdomain"));
    auto* phone = new ElidedLabel(1);
    phone->setObjectName(QStringLiteral("TenantPhone"));
    phone->setText(facility.phone);
    phone->setFont(appFont(13));
    phone->setColor(appTheme().colors.onSurfaceVariant);
    texts->addStretch(1);
    texts->addWidget(name);
    texts->addWidget(m_subtitle);
    texts->addWidget(phone);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto* arrow = new QLabel;
    arrow->setStyleSheet(QStringLiteral("border: none;"));
    arrow->setPixmap(turnkeyPixmap(QStringLiteral("arrow_forward"), 20, appTheme().colors.onSurfaceVariant));
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    m_arrow = arrow;

    m_card = new HoverCard(body, std::move(onTap));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);

    m_fade = new QGraphicsOpacityEffect(this);
    // Set before the first paint, so the card does not flash at full opacity while it waits for
    // its turn.
    m_fade->setOpacity(0.0);
    setGraphicsEffect(m_fade);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kEntranceMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        applyEntrance();
    });
    // Puts the card in its starting state by hand, as the animation sends no value until it is
    // started. It needs the fade effect and the outer layout, so it comes after both.
    applyEntrance();
    retranslate();
}

void DeployedTenantCard::startEntrance(int delayMs) {
    // With the card as the timer's context, a card deleted during its delay simply never starts.
    QTimer::singleShot(delayMs, this, [this] { m_animation->start(); });
}

void DeployedTenantCard::applyEntrance() {
    m_fade->setOpacity(m_progress);
    // Growing from 95 %: the card's inset shrinks to nothing as the entrance ends.
    const int dx = static_cast<int>(width() * 0.025 * (1.0 - m_progress));
    // At the start a card of 400 by 160 gets margins of 10 and 4 px on each side, which leaves 380
    // by 152, or 95 % of both. Halfway they are 5 and 2, and at the end 0. The cast drops
    // fractions of a pixel.
    const int dy = static_cast<int>(height() * 0.025 * (1.0 - m_progress));
    layout()->setContentsMargins(dx, dy, dx, dy);
    // The effect is only needed while the card fades.
    if (m_progress >= 1.0) m_fade->setEnabled(false);
}

QString DeployedTenantCard::subtitleText() const { return m_subtitle->text(); }

void DeployedTenantCard::retranslate() {
    // An empty subdomain selects the placeholder, and the same flag picks the whole look: semibold
    // blue for a real address, regular italic in the muted colour for the placeholder. Text, font
    // and colour are all set on each call, so nothing is left over from an earlier one.
    const bool configured = !m_facility.subdomain.isEmpty();
    m_subtitle->setText(configured ? m_facility.subdomain + turnkey_look::tenantDomain()
                                       : QStringLiteral("No Subdomain Configured"));
    QFont font = appFont(13, configured ? 600 : 400);
    font.setItalic(!configured);
    m_subtitle->setFont(font);
    const QColor color = configured ? turnkey_look::kHospitalBlue : appTheme().colors.onSurfaceVariant;
    m_subtitle->setColor(color);
    // The arrow points the way of reading.
    m_arrow->setPixmap(turnkeyPixmap(isArabic() ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward"), 20,
                                     appTheme().colors.onSurfaceVariant));
}
