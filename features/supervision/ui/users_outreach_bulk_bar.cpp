/*
 * Paints a dark pill and lays the count, the convert button and the close button on it. The owner
 * pushes values in through setCount and setConvertEnabled; presses go back out as convertRequested
 * and clearRequested, so the bar changes no selection itself. A new number and a new language both
 * take the wording from countText.
 */
#include "features/supervision/ui/users_outreach_bulk_bar.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

UsersOutreachBulkBar::UsersOutreachBulkBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UsersOutreachBulkBar"));
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 8, 10, 8);
    layout->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setPixmap(shellIconPixmap(QStringLiteral("done_all"), 20, QColor(0x69, 0xF0, 0xAE)));
    layout->addWidget(m_icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("UsersOutreachBulkCount"));
    m_text->setFont(appFont(14, 700));
    m_text->setStyleSheet(QStringLiteral("color: white;"));
    m_text->setMinimumWidth(40);
    // Ignored leaves the label's own width out of the layout, so on a narrow bar the count is cut
    // off instead of pushing the buttons out; 40 px is all it insists on.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_text, 1);
    m_convert = new QPushButton(this);
    m_convert->setObjectName(QStringLiteral("UsersOutreachBulkConvert"));
    m_convert->setCursor(Qt::PointingHandCursor);
    m_convert->setStyleSheet(
        QStringLiteral("QPushButton { background: #0088FE; color: white; border: none; border-radius: 10px;"
                       " padding: 8px 14px; font-weight: 700; }"
                       "QPushButton:disabled { background: #5A6B7D; color: #C9D1D9; }"));
    connect(m_convert, &QPushButton::clicked, this, &UsersOutreachBulkBar::convertRequested);
    layout->addWidget(m_convert);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("UsersOutreachBulkClose"));
    m_close->setIcon(shellIcon(QStringLiteral("close"), 20, Qt::white));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    nameIconButton(m_close, QStringLiteral("Clear selection"), QStringLiteral("إلغاء التحديد"));
    connect(m_close, &QToolButton::clicked, this, &UsersOutreachBulkBar::clearRequested);
    layout->addWidget(m_close);
    // Bound last, because retranslate writes to the label and to both buttons, which must exist by
    // then.
    bindRetranslate(this, [this] { retranslate(); });
}

void UsersOutreachBulkBar::retranslate() {
    m_text->setText(countText());
    m_convert->setText(tr2("Bulk Make Leads", "إدراج جماعي كأهداف"));
    m_close->setToolTip(tr2("Clear selection", "إلغاء التحديد"));
}

QString UsersOutreachBulkBar::countText() const {
    // The space belongs to the suffix in both languages: a count of 3 gives "3 users selected".
    return QString::number(m_count) + tr2(" users selected", " مستخدم محدد");
}

void UsersOutreachBulkBar::setCount(qsizetype count) {
    m_count = count;
    m_text->setText(countText());
}

void UsersOutreachBulkBar::setConvertEnabled(bool enabled) { m_convert->setEnabled(enabled); }

void UsersOutreachBulkBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // The shadow goes first and starts 3 px lower, so that the body painted over it leaves its
    // lower edge showing.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), kHeight / 2.0, kHeight / 2.0);
    painter.setBrush(QColor(0x1E, 0x27, 0x33));
    // The body leaves the lowest 3 px to the shadow: of 56 px it takes 53, and a radius of 26.5
    // turns its ends into half circles.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -3), (kHeight - 3) / 2.0, (kHeight - 3) / 2.0);
}
