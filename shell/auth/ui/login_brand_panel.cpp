/*
 * Lays out the product pill, headline, text line and feature rows over a painted gradient. The
 * constructor creates the labels without text and then calls retranslate, the one place where
 * texts are set, so a language change needs only that call. The child labels have transparent or
 * translucent backgrounds, which lets the gradient from paintEvent show through.
 */
#include "shell/auth/ui/login_brand_panel.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "shell/auth/ui/auth_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Hands the new text label back through the reference, still empty, so that the panel can keep it
// and fill it on each retranslate. The row's widget owns both labels.
QWidget* featureRow(AuthIcon icon, QLabel*& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* tile = new QLabel(row);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(authPixmap(icon, QColor(0x38, 0xBD, 0xF8), 22));
    // Style sheet alpha runs to 255 here: 20 is about 8 percent white, 36 about 14.
    tile->setStyleSheet(QStringLiteral(
        "background: rgba(255, 255, 255, 20); border: 1px solid rgba(255, 255, 255, 36); border-radius: 12px;"));
    text = new QLabel(row);
    text->setWordWrap(true);
    text->setFont(appFont(15, 600));
    text->setStyleSheet(QStringLiteral("color: #E0F2FE; background: transparent;"));
    layout->addWidget(tile);
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

LoginBrandPanel::LoginBrandPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginBrandPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(64, 48, 64, 48);
    // This stretch and the equal one at the end keep the group vertically centred at any panel
    // height.
    outer->addStretch(1);

    m_pill = new QLabel(this);
    m_pill->setFont(appFont(12, 600));
    m_pill->setTextFormat(Qt::RichText);
    m_pill->setStyleSheet(QStringLiteral(
        "color: #E0F2FE; background: rgba(255, 255, 255, 22); border: 1px solid rgba(255, 255, 255, 40);"
        "border-radius: 14px; padding: 4px 14px;"));
    outer->addWidget(m_pill, 0, Qt::AlignLeading);
    outer->addSpacing(24);

    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("loginHeadline"));
    m_headline->setWordWrap(true);
    m_headline->setFont(appFont(34, 700));
    m_headline->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    outer->addWidget(m_headline);
    outer->addSpacing(16);

    m_line = new QLabel(this);
    m_line->setWordWrap(true);
    m_line->setFont(appFont(15));
    m_line->setStyleSheet(QStringLiteral("color: rgba(224, 242, 254, 210); background: transparent;"));
    outer->addWidget(m_line);
    outer->addSpacing(36);

    // The order must match the texts that retranslate gives to m_features by index: the route icon
    // goes with entry 0, the groups with 1, the chat with 2.
    const AuthIcon icons[3] = {AuthIcon::route, AuthIcon::groups, AuthIcon::chat};
    for (int i = 0; i < 3; ++i) {
        outer->addWidget(featureRow(icons[i], m_features[i], this));
        outer->addSpacing(i < 2 ? 16 : 0);
    }
    outer->addStretch(1);
    // Must come last, since it writes to every label including the feature texts created in the
    // loop.
    retranslate();
}

void LoginBrandPanel::retranslate() {
    // The pill is rich text because of its coloured dot, so the translated part is escaped and
    // can't be read as markup.
    m_pill->setText(QStringLiteral("<span style=\"color:#16C60C;\">●</span>&nbsp;&nbsp;") +
                    tr2("Trellon Field Force CRM v4.2", "منظومة ترلون الميدانية v4.2").toHtmlEscaped());
    // The ampersand shows as written: a QLabel treats it as a shortcut mark only when it has a
    // buddy.
    m_headline->setText(tr2("Healthcare B2B & Field Force Operating System", "منظومة المبيعات والتسويق الطبي الميداني"));
    m_line->setText(tr2("Empowering medical reps with GPS-verified field routes, physician engagement dossiers, and "
                        "instant B2B wholesale procurement.",
                        "إدارة زيارات المناديب الموثقة بالـ GPS، شبكة الأطباء والمستشفيات، كتالوج الأدوية B2B، "
                        "وسحابة الشركاء."));
    m_features[0]->setText(tr2("Smart 2-Opt Routing & GPS Verification", "المسار الذكي وتوثيق GPS"));
    m_features[1]->setText(tr2("Franchise Downline & Territory Management", "إدارة الوكلاء وشبكة التوزيع"));
    m_features[2]->setText(tr2("Direct WhatsApp Outreach & CRM Dossiers", "متابعة مباشرة عبر واتساب"));
}

// The gradient is rebuilt from the current rectangle on each paint, so it runs from corner to
// corner after any resize. The middle stop at 0.55 keeps a little more than half of the diagonal
// in the darker blues.
void LoginBrandPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, QColor(0x00, 0x15, 0x33));
    gradient.setColorAt(0.55, QColor(0x02, 0x2A, 0x5C));
    gradient.setColorAt(1.0, QColor(0x00, 0x47, 0xAB));
    painter.fillRect(rect(), gradient);
}
