#include "features/marketing/ui/lead_detail_header.h"

#include "core/models/lead.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/pipeline_stage.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

LeadDetailHeader::LeadDetailHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LeadDetailHeader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 24);
    layout->setSpacing(8);
    m_avatar = new QLabel(this);
    m_avatar->setFixedSize(72, 72);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.2); border-radius: 36px;"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("LeadTitle"));
    m_title->setFont(appFont(22, 800));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("LeadSubtitle"));
    m_subtitle->setFont(appFont(14, 500));
    m_subtitle->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.9);"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
}

void LeadDetailHeader::setLead(const Lead& lead, QColor color) {
    m_color = std::move(color);
    m_avatar->setPixmap(leadIconPixmap(leadTypeIcon(lead.leadType), 36, Qt::white));
    // Two lines at most: a long name is cut to what two lines of the header hold.
    const QString title = leadTitle(lead);
    const QFontMetrics metrics(m_title->font());
    const int width = qMax(200, this->width() - 48);
    m_title->setText(metrics.elidedText(title.left(1000), Qt::ElideRight, width * 2 - metrics.averageCharWidth() * 4));
    m_title->setToolTip(title.left(1000));
    m_subtitle->setText(lead.phyName + QStringLiteral(" • ") + leadSpecialtyLabel(lead));
    update();
}

void LeadDetailHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_color);
    QColor end = m_color;
    end.setAlphaF(0.8f);
    gradient.setColorAt(1, end);
    p.fillRect(rect(), gradient);
}
