#include "features/marketing/ui/lead_detail_header.h"

#include "core/models/lead.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/marketing/ui/pipeline_stage.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The space around the avatar and the texts: 24 at the sides, 12 above and below (with the body's tight gaps,
// the first view of a 720 px window keeps room for the visit button under the stage card).
constexpr int kSide = 24;
constexpr int kTop = 12;
constexpr int kBottom = 12;

}  // namespace

LeadDetailHeader::LeadDetailHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LeadDetailHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("LeadHeaderBody"));
    m_fade = new QGraphicsOpacityEffect(m_body);
    m_fade->setOpacity(1.0);
    m_fade->setEnabled(false);
    m_body->setGraphicsEffect(m_fade);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_avatar = new QLabel(m_body);
    m_avatar->setFixedSize(72, 72);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.2); border-radius: 36px;"));
    m_title = new QLabel(m_body);
    m_title->setObjectName(QStringLiteral("LeadTitle"));
    m_title->setFont(appFont(22, 800));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_subtitle = new QLabel(m_body);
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
    const int width = qMax(200, this->width() - 2 * kSide);
    m_title->setText(metrics.elidedText(title.left(1000), Qt::ElideRight, width * 2 - metrics.averageCharWidth() * 4));
    m_title->setToolTip(title.left(1000));
    m_subtitle->setText(lead.phyName + QStringLiteral(" • ") + leadSpecialtyLabel(lead));
    updateGeometry();
    placeBody();
    update();
}

int LeadDetailHeader::heightForWidth(int width) const {
    const int inner = std::max(1, width - 2 * kSide);
    const QLayout* layout = m_body->layout();
    const int body = layout->hasHeightForWidth() ? layout->totalHeightForWidth(inner) : layout->totalSizeHint().height();
    return kTop + body + kBottom;
}

QSize LeadDetailHeader::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 400;
    return {width, heightForWidth(width)};
}

QSize LeadDetailHeader::minimumSizeHint() const {
    const int least = 2 * kSide + m_avatar->width();
    return {least, heightForWidth(std::max(least, width()))};
}

void LeadDetailHeader::setCollapse(int offset) {
    offset = std::clamp(offset, 0, std::max(0, height()));
    if (offset == m_offset) return;
    m_offset = offset;
    placeBody();
    update();
}

double LeadDetailHeader::collapsedFraction() const {
    return height() > 0 ? static_cast<double>(m_offset) / height() : 0.0;
}

void LeadDetailHeader::placeBody() {
    const int inner = std::max(1, width() - 2 * kSide);
    const QLayout* layout = m_body->layout();
    const int body = layout->hasHeightForWidth() ? layout->totalHeightForWidth(inner) : layout->totalSizeHint().height();
    // The texts fall behind the page by half of what it has scrolled: they rise at half its speed.
    m_body->setGeometry(kSide, kTop + m_offset / 2, inner, body);
    const double shown = 1.0 - collapsedFraction();
    m_fade->setOpacity(std::clamp(shown, 0.0, 1.0));
    m_fade->setEnabled(m_offset > 0);
}

void LeadDetailHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBody();
}

bool LeadDetailHeader::event(QEvent* event) {
    // A text that wraps anew changes the body's height: the header follows it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeBody();
    }
    return QWidget::event(event);
}

void LeadDetailHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The gradient spans the part still in view, from its top left to the bottom right.
    const QRect shown = rect().adjusted(0, m_offset, 0, 0);
    QLinearGradient gradient(shown.topLeft(), shown.bottomRight());
    gradient.setColorAt(0, m_color);
    QColor end = m_color;
    end.setAlphaF(0.8f);
    gradient.setColorAt(1, end);
    p.fillRect(rect(), gradient);
}
