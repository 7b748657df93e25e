/*
 * Builds and paints a gradient card with a role chip, an optional dispatch button, a greeting and
 * a subtitle. The children sit in ordinary layouts, while paintEvent draws the card and its shadow
 * behind them; both sides use kShadowRoom, so the contents stay inside the painted shape.
 * setContent stores the name and sets the chip, then retranslate composes the language-dependent
 * texts from that stored name. Clicks on the button are passed on as dispatchClicked, with no
 * action taken here.
 */
#include "features/marketing/ui/command_center_header.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/dashboard_figures.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Radius of the card itself; each shadow layer adds its own growth to it so that the corners stay
// parallel.
constexpr int kRadiusCommandCenterHeader = 24;
// Room around the card for its shadow.
constexpr QMargins kShadowRoom{6, 4, 6, 12};

// A paper-plane, the kit's stroke style.
const char* const kSendIcon = R"(<path d="M21 3L10 14"/><path d="M21 3l-7 18-4-7-7-4z"/>)";
}  // namespace

CommandCenterHeader::CommandCenterHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CommandCenterHeader"));
    auto* outer = new QVBoxLayout(this);
    // The shadow room comes on top of the inner padding, since the card is smaller than the
    // widget: 6 + 24 = 30 at the sides, 4 + 22 = 26 at the top and 12 + 22 = 34 at the bottom.
    // Changing kShadowRoom therefore moves the card and its contents together.
    outer->setContentsMargins(kShadowRoom.left() + 24, kShadowRoom.top() + 22, kShadowRoom.right() + 24,
                              kShadowRoom.bottom() + 22);
    outer->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_chip = new QLabel(this);
    m_chip->setObjectName(QStringLiteral("RoleChip"));
    m_chip->setFont(appFont(11, 700));
    m_chip->setStyleSheet(QStringLiteral("color: #84FFFF; background: rgba(255,255,255,0.2); border-radius: 10px;"
                                         " padding: 3px 10px;"));
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_dispatch = new QPushButton(this);
    m_dispatch->setObjectName(QStringLiteral("DispatchMission"));
    m_dispatch->setCursor(Qt::PointingHandCursor);
    m_dispatch->setFont(appFont(11, 700));
    m_dispatch->setIcon(strokeIcon(kSendIcon, Qt::white, 14));
    m_dispatch->setIconSize(QSize(14, 14));
    m_dispatch->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #F57C00; border: none;"
                                             " border-radius: 12px; padding: 6px 12px; }"
                                             "QPushButton:hover { background: #FB8C00; }"));
    // Hidden until setContent grants it, so the button does not show before the role is known.
    m_dispatch->hide();
    connect(m_dispatch, &QPushButton::clicked, this, &CommandCenterHeader::dispatchClicked);
    row->addWidget(m_dispatch, 0, Qt::AlignVCenter);
    outer->addLayout(row);

    outer->addSpacing(14);
    // A very long name is cut inside the card instead of widening the page.
    m_greeting = new ElidedLabel(2, this);
    m_greeting->setObjectName(QStringLiteral("Greeting"));
    m_greeting->setFont(appFont(24, 900));
    m_greeting->setColor(Qt::white);
    outer->addWidget(m_greeting);
    outer->addSpacing(4);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("HeaderSubtitle"));
    m_subtitle->setFont(appFont(12));
    m_subtitle->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.8);"));
    m_subtitle->setWordWrap(true);
    outer->addWidget(m_subtitle);

    // Bound last, because retranslate writes to the greeting, the subtitle and the button, which
    // must exist by then.
    bindRetranslate(this, [this] { retranslate(); });
}

void CommandCenterHeader::setContent(const QString& displayName, const QString& roleText, bool mayDispatch) {
    m_name = displayName;
    m_chip->setText(dashboard::roleChipText(roleText));
    m_dispatch->setVisible(mayDispatch);
    // The greeting contains the name, so it has to be composed again; the chip is set above
    // because its text does not depend on the language.
    retranslate();
}

void CommandCenterHeader::retranslate() {
    m_greeting->setText(tr2("Welcome back, ", "مرحباً بعودتك، ") + m_name);
    m_subtitle->setText(tr2("Command Center for field team deployment & real-time coaching.",
                            "مركز قيادة العمليات والتواصل الميداني اللحظي مع الفريق."));
    m_dispatch->setText(tr2("Dispatch Mission", "إرسال توجيه"));
}

void CommandCenterHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(kShadowRoom));
    // A soft blue shadow: stacked translucent outlines below the card.
    for (int i = 1; i <= 6; ++i) {
        // Each layer is a filled shape, so the layers overlap near the card and the shade thins
        // outwards. At i = 6 it reaches 6 px past each side and 4 + 6 = 10 px below, while its
        // top, 4 - 6 + 2 = 0, is level with the card's. That fits the 6 px and 12 px of
        // kShadowRoom; a larger shift or more layers would need more room.
        QPainterPath halo;
        halo.addRoundedRect(card.translated(0, 4).adjusted(-i, -i + 2, i, i), kRadiusCommandCenterHeader + i, kRadiusCommandCenterHeader + i);
        p.fillPath(halo, QColor(0, 0x88, 0xFE, 9));
    }
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, QColor(0x00, 0x88, 0xFE));
    gradient.setColorAt(1, QColor(0x00, 0x47, 0xAB));
    QPainterPath shape;
    shape.addRoundedRect(card, kRadiusCommandCenterHeader, kRadiusCommandCenterHeader);
    // Painted after the shadow, so the opaque card covers the layers beneath it.
    p.fillPath(shape, gradient);
}
