/*
 * Lays out a drilldown sheet and maps the shared holder's state onto its body. After the sheet is
 * shown, a queued call sets m_started and runs the subclass's startLoad(). From then on each
 * stateChanged goes through refresh(), which keeps the skeleton up until the state is loaded and
 * carries this sheet's dimension and key, then passes it to showOwnState(). The retry button
 * enters the same path at startLoad() again.
 */
#include "features/supervision/ui/drilldown_sheet_frame.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/supervision/state/supervisor_drilldown_entry.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"
#include "shell/ui/skeleton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int drilldownSheetRadius = 28;
// The layout leaves this height free at the top; paintEvent() draws the handle inside it, from 9
// to 13 pixels down.
constexpr int drilldownHandleArea = 22;
}  // namespace

DrilldownSheetFrame::DrilldownSheetFrame(QString title, QString dimension, QString key, QWidget* anchor,
                                         QWidget* parent)
    : QWidget(parent),
      m_titleText(std::move(title)),
      m_dimension(std::move(dimension)),
      m_key(std::move(key)),
      m_anchor(anchor),
      m_controller(supervisorDrilldownEntry()) {
    setAttribute(Qt::WA_TranslucentBackground, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, drilldownHandleArea, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 4, 12, 12);
    header->setSpacing(12);
    m_badge = new QLabel(this);
    m_badge->setFixedSize(44, 44);
    m_badge->setAlignment(Qt::AlignCenter);
    // The radius is half the fixed 44-pixel side, which makes the badge a circle.
    m_badge->setStyleSheet(QStringLiteral("background: rgba(0,136,254,0.12); border-radius: 22px;"));
    m_badge->hide();
    header->addWidget(m_badge, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("DrilldownTitle"));
    m_title->setFont(appFont(18, 800));
    m_title->setWordWrap(true);
    titles->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("DrilldownSubtitle"));
    m_subtitle->setFont(appFont(12));
    m_subtitle->setStyleSheet(QStringLiteral("color: #5F6368;"));
    m_subtitle->setWordWrap(true);
    // Stays hidden until setSubtitle(), so a sheet without a subtitle keeps no empty line.
    // subtitle() also reads this flag to tell whether there is one.
    m_subtitle->hide();
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("DrilldownClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(QIcon(kitPixmap(KitIcon::close, QColor(0x44, 0x47, 0x4E), 22)));
    m_close->setIconSize(QSize(22, 22));
    nameIconButton(m_close, QStringLiteral("Close"), QStringLiteral("إغلاق"));
    // An empty function makes closeThen() close the sheet and do nothing more.
    connect(m_close, &QToolButton::clicked, this, [this] { closeThen({}); });
    header->addWidget(m_close, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E3E6EA;"));
    layout->addWidget(divider);

    m_body = new QStackedWidget(this);
    // Made by the first showSkeleton(), which reads m_skeletonRows at that moment; changing the
    // count later has no effect.
    m_skeleton = nullptr;
    m_messagePage = new QWidget(m_body);
    auto* messageLayout = new QVBoxLayout(m_messagePage);
    messageLayout->setContentsMargins(32, 32, 32, 32);
    messageLayout->addStretch(1);
    m_message = new QLabel(m_messagePage);
    m_message->setObjectName(QStringLiteral("DrilldownMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFont(appFont(14, 600));
    messageLayout->addWidget(m_message);
    messageLayout->addSpacing(16);
    m_retry = new QPushButton(m_messagePage);
    m_retry->setObjectName(QStringLiteral("DrilldownRetry"));
    m_retry->setStyleSheet(
        QStringLiteral("QPushButton { background: #0088FE; color: white; border: none;"
                       " border-radius: 10px; padding: 10px 22px; font-weight: 700; }"));
    connect(m_retry, &QPushButton::clicked, this, [this] { startLoad(); });
    messageLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageLayout->addStretch(1);
    m_body->addWidget(m_messagePage);
    layout->addWidget(m_body, 1);

    connect(m_controller.get(), &SupervisorDrilldownController::stateChanged, this, [this] { refresh(); });
    bindRetranslate(this, [this] { retranslateFrame(); });
}

void DrilldownSheetFrame::retranslateFrame() {
    QFontMetrics metrics(m_title->font());
    // Two lines at most: anything longer ends in an ellipsis.
    const int width = std::max(200, this->width() - 120);
    // The budget is two lines less four average characters, since wrapping at words leaves the
    // first line partly unused. At a width of 480 a line has 360 pixels; with an average character
    // of 10 the title may take 680 in all.
    m_title->setText(metrics.elidedText(m_titleText, Qt::ElideRight, width * 2 - metrics.averageCharWidth() * 4));
    m_title->setToolTip(m_titleText);
    // A Latin title in an Arabic sheet still starts at the sheet's start edge.
    const Qt::Alignment start = (isArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    m_title->setAlignment(start);
    m_subtitle->setAlignment(start);
    if (m_subtitleText) m_subtitle->setText(m_subtitleText());
    m_retry->setText(tr2("Retry", "إعادة المحاولة"));
    // Body texts depend on the language too, so the current state is shown again.
    refresh();
}

// The function is kept, not just its result, so retranslateFrame() can ask again after a language
// change. It is called at once and must not be empty, and whatever it captures has to stay valid
// as long as the sheet.
void DrilldownSheetFrame::setSubtitle(std::function<QString()> subtitle) {
    m_subtitleText = std::move(subtitle);
    m_subtitle->setText(m_subtitleText());
    m_subtitle->show();
}

void DrilldownSheetFrame::setHeaderBadge(const QString& icon) {
    m_badge->setPixmap(shellIconPixmap(icon, 22, QColor(0x00, 0x88, 0xFE)));
    m_badge->show();
}

void DrilldownSheetFrame::setContent(QWidget* content) {
    m_content = content;
    // The stack becomes the content's parent, but adding it does not bring it to the front;
    // showContent() does.
    m_body->addWidget(content);
}

// isHidden() reports the explicit hide() flag, so the answer is right even before the sheet itself
// is on screen.
QString DrilldownSheetFrame::subtitle() const { return m_subtitle->isHidden() ? QString() : m_subtitle->text(); }

QString DrilldownSheetFrame::messageText() const { return m_message->text(); }

QString DrilldownSheetFrame::shownBody() const {
    QWidget* current = m_body->currentWidget();
    // m_skeleton is null until first used, so the check on current keeps an empty stack from
    // matching it as null against null.
    if (current && current == m_skeleton) return QStringLiteral("skeleton");
    if (current == m_messagePage) return QStringLiteral("message");
    return QStringLiteral("content");
}

void DrilldownSheetFrame::showSkeleton() {
    if (!m_skeleton) {
        m_skeleton = new SkeletonList(m_skeletonRows, m_body);
        m_body->addWidget(m_skeleton);
    }
    m_body->setCurrentWidget(m_skeleton);
}

void DrilldownSheetFrame::showContent() {
    // With no content set, the body stays on whatever it showed before.
    if (m_content) m_body->setCurrentWidget(m_content);
}

void DrilldownSheetFrame::showMessage(const QString& text, bool withRetry) {
    m_message->setText(text);
    m_retry->setVisible(withRetry);
    m_body->setCurrentWidget(m_messagePage);
}

// Both parts have to match, since the same key can occur under another dimension.
bool DrilldownSheetFrame::isOwnState(const SupervisorDrilldownState& state) const {
    return state.dimension == m_dimension && state.key == m_key;
}

void DrilldownSheetFrame::refresh() {
    const SupervisorDrilldownState& state = m_controller->state();
    // Until this sheet's own load has begun, what the holder has belongs to another sheet.
    if (!m_started || state.isLoading || !isOwnState(state)) {
        showSkeleton();
        return;
    }
    showOwnState(state);
}

void DrilldownSheetFrame::closeThen(std::function<void(QWidget* anchor)> after) {
    // Everything needed later is taken into locals before the close, because the sheet may be gone
    // afterwards; no member may be touched after close(). The QPointer turns null if the anchor
    // dies along with it, and after is then not run.
    QPointer<QWidget> anchor = m_anchor ? m_anchor.data() : parentWidget();
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    if (after && anchor) after(anchor);
}

QSize DrilldownSheetFrame::sizeHint() const {
    const QWidget* host = BottomSheet::hostOf(this) ? BottomSheet::hostOf(this) : m_anchor.data();
    // The cast drops the fraction: a host 701 pixels high gives 616.88 and so 616. With neither a
    // sheet host nor an anchor the height is 640.
    const int height = host ? static_cast<int>(host->height() * kHeightShare) : 640;
    return {480, height};
}

void DrilldownSheetFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF area = rect();
    // The shape runs one radius past the bottom edge, so only the top corners appear round. In a
    // sheet 600 high it ends at 628, and the lower curves, which begin at 600, are cut off.
    shape.addRoundedRect(area.adjusted(0, 0, 0, drilldownSheetRadius), drilldownSheetRadius, drilldownSheetRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(appTheme().colors.surface);
    p.drawPath(shape);
    p.setBrush(appTheme().colors.outlineVariant);
    p.drawRoundedRect(QRectF(area.center().x() - 20, 9, 40, 4), 2, 2);
}

void DrilldownSheetFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started) return;
    // One load, once the first frame is on screen.
    QTimer::singleShot(0, this, [this] {
        // Set before startLoad(), so a state change raised during that call already passes the
        // check in refresh().
        m_started = true;
        startLoad();
    });
}
