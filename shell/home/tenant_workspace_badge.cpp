/*
 * Paints a fixed-height band with the workspace's name, the user's role and a cloud tag, from the
 * stored workspace values and the signed-in user. A change in either, or of the language, runs
 * refresh, which rebuilds the cached texts or hides the band; paintEvent only reads those texts.
 * Painting places the tag first, then the icon, and gives the name and subtitle what lies between
 * them.
 */
#include "shell/home/tenant_workspace_badge.h"

#include "core/l10n/bilingual.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/shell_icon.h"
#include "shell/home/workspace_badge_controller.h"
#include "shell/ui/page.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBand(0x00, 0x15, 0x33);
const QColor kTagGreen(0x16, 0xC6, 0x0C);

}  // namespace

TenantWorkspaceBadge::TenantWorkspaceBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TenantWorkspaceBadge"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The call that creates the shared controller also starts its load; the stored values then
    // arrive through stateChanged.
    m_controller = workspaceBadgeEntry();
    connect(m_controller.get(), &WorkspaceBadgeController::stateChanged, this, [this] { refresh(); });
    connect(authEntry().get(), &AuthController::stateChanged, this, [this] { refresh(); });
    bindRetranslate(this, [this] { refresh(); });
}

void TenantWorkspaceBadge::refresh() {
    const AuthState& auth = authEntry()->state();
    if (!auth.user) {
        m_name.clear();
        m_subtitle.clear();
        setVisible(false);
        return;
    }
    m_name = workspaceDisplayName(m_controller->state(), auth.user->partnerName, auth.user->clinicName);
    // A copy, because QString::replace changes the string in place and the auth state must keep
    // its underscores: "MED_REP" is shown as "MED REP".
    QString role = auth.role;
    m_subtitle = tr2("Isolated Workspace", "مساحة عمل منعزلة") + QStringLiteral(" • ") + ltr(role.replace('_', ' '));
    m_tag = tr2("ISOLATED CLOUD", "سحابة معزولة");
    setVisible(true);
    update();
}

void TenantWorkspaceBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBand);
    p.fillRect(QRect(0, height - 1, width(), 1), QColor(255, 255, 255, 40));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int pad = 16;

    // The tag at the trailing end.
    const QFont tagFont = appFont(10, 700);
    const QFontMetrics tagMetrics(tagFont);
    // Edge, lock, gap, text, edge: a text 90 pixels wide gives 8 + 12 + 4 + 90 + 8 = 122.
    const int tagWidth = 8 + 12 + 4 + tagMetrics.horizontalAdvance(m_tag) + 8;
    const QRectF tag(rtl ? pad : width() - pad - tagWidth, (height - 22) / 2.0, tagWidth, 22);
    p.setPen(QPen(withOpacity(kTagGreen, 0.6), 1));
    p.setBrush(withOpacity(kTagGreen, 0.18));
    p.drawRoundedRect(tag, 6, 6);
    const QRectF lockBox(rtl ? tag.right() - 8 - 12 : tag.left() + 8, tag.center().y() - 6, 12, 12);
    paintShellIcon(p, lockBox, QStringLiteral("lock"), kTagGreen);
    p.setPen(kTagGreen);
    p.setFont(tagFont);
    const QRectF tagText = rtl ? QRectF(tag.left() + 8, tag.top(), tag.width() - 8 - 12 - 4 - 8 + 4, tag.height())
                               : QRectF(lockBox.right() + 4, tag.top(), tag.right() - lockBox.right() - 4, tag.height());
    // AlignAbsolute stops Qt from mirroring left and right again in a right-to-left layout, where
    // the sides are already swapped by hand.
    p.drawText(tagText, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_tag);

    // The building icon and the two lines at the leading side.
    const QRectF icon(rtl ? width() - pad - 22 : pad, (height - 22) / 2.0, 22, 22);
    paintShellIcon(p, icon, QStringLiteral("business"), QColor(0x7D, 0xD3, 0xFC));
    const int textStart = rtl ? int(tag.right()) + 12 : int(icon.right()) + 10;
    const int textEnd = rtl ? int(icon.left()) - 10 : int(tag.left()) - 12;
    // At 400 pixels wide, left to right with a 122-pixel tag, the icon ends at 38 and the tag
    // starts at 262, so the text runs from 48 to 250, which is 202 pixels. A band too narrow for
    // all parts gives 0 rather than a negative width.
    const int textWidth = qMax(0, textEnd - textStart);
    const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);

    const QFont nameFont = appFont(13, 700);
    p.setFont(nameFont);
    p.setPen(Qt::white);
    p.drawText(QRect(textStart, 6, textWidth, 22), align,
               QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, textWidth));
    const QFont lineFont = appFont(10, 600);
    p.setFont(lineFont);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(QRect(textStart, 27, textWidth, 18), align,
               QFontMetrics(lineFont).elidedText(m_subtitle, Qt::ElideRight, textWidth));
}
