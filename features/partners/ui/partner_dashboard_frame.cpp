/*
 * Holds the parts that partner dashboards share and switches a stacked body between skeleton,
 * empty text and page. Subclasses report their state through virtual methods and call render()
 * when it changes; render() compares the identity of the held figures with m_builtFor and rebuilds
 * the page only if they differ. The refresh button and pullToRefresh both end in runLoad(), and
 * new figures reach the screen through render(), not through the load's return. The constructor
 * sets no texts, so retranslate() has to run once the subclass is built.
 */
#include "features/partners/ui/partner_dashboard_frame.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/ui/icons.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Room below the last section, so the floating quick actions never cover it.
constexpr int partnerPageEndGap = 96;

}  // namespace

PartnerDashboardFrame::PartnerDashboardFrame(QWidget* parent) : Page(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold({.bell = false, .quickActions = true}, this);
    outer->addWidget(m_scaffold);

    m_refresh = new QToolButton(m_scaffold->appBar());
    m_refresh->setObjectName(QStringLiteral("DashboardRefreshButton"));
    nameIconButton(m_refresh, QStringLiteral("Refresh"), QStringLiteral("تحديث"));
    m_refresh->setIcon(kitIcon(KitIcon::refresh, Qt::white));
    m_refresh->setIconSize(QSize(24, 24));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    // Calls runLoad() directly, so it also works from the skeleton and the empty text, where
    // pulling does nothing.
    connect(m_refresh, &QToolButton::clicked, this, [this] { runRefresh(m_refresh, runLoad()); });
    m_scaffold->appBar()->addAction(m_refresh);

    // The three pages must be added in the order of the Body enum, because body() and render()
    // cast between the enum and the stack's index. The first page added becomes the current one,
    // so the skeleton shows until the first render().
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("PartnerDashboardBody"));
    auto* skeletonPage = new QWidget;
    auto* skeletonLayout = new QVBoxLayout(skeletonPage);
    skeletonLayout->setContentsMargins(0, 0, 0, 0);
    skeletonLayout->addWidget(new SkeletonList(6));
    skeletonLayout->addStretch(1);
    m_body->addWidget(skeletonPage);

    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("PartnerDashboardEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_body->addWidget(m_empty);

    m_pageHost = new QWidget;
    auto* pageLayout = new QVBoxLayout(m_pageHost);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    // Sits above the scroll area and outside it, so it stays in view however far the page is
    // scrolled.
    m_pullSpinner = new ProgressRing(28);
    m_pullSpinner->setObjectName(QStringLiteral("PullRefreshSpinner"));
    m_pullSpinner->hide();
    pageLayout->addWidget(m_pullSpinner, 0, Qt::AlignHCenter);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("PartnerDashboardScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageLayout->addWidget(m_scroll, 1);
    // F5 and the wheel pulled past the top belong to the page view only: without figures there is nothing to
    // pull.
    addRefreshAffordance(m_pageHost, [this] { return pullToRefresh(); })->hide();
    m_body->addWidget(m_pageHost);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_body);
    m_scaffold->setContent(content);
}

PartnerDashboardFrame::~PartnerDashboardFrame() = default;

PartnerDashboardFrame::Body PartnerDashboardFrame::body() const { return static_cast<Body>(m_body->currentIndex()); }

QString PartnerDashboardFrame::titleShown() const { return m_scaffold->appBar()->title(); }

QString PartnerDashboardFrame::emptyTextShown() const { return m_empty->text(); }

// m_builtFor is null before the first build, and also after a language change while no figures are
// held; an older page still in the scroll area is then not reported.
QWidget* PartnerDashboardFrame::pageContent() const { return m_builtFor ? m_scroll->widget() : nullptr; }

// isHidden() tells whether the spinner itself was hidden, so the answer does not depend on the
// whole screen being visible.
bool PartnerDashboardFrame::isPullSpinnerShown() const { return m_pulling && !m_pullSpinner->isHidden(); }

void PartnerDashboardFrame::retranslate() {
    m_scaffold->setTitle(titleText());
    m_empty->setText(emptyText());
    m_empty->setFont(appFont(16, emptyTextBold() ? 700 : 400));
    // Every text of the page is in the language it was built in.
    m_builtFor = nullptr;
    render();
}

// Held figures come before the loading state: during a reload the old page stays, and the skeleton
// shows only when there is nothing else to show.
void PartnerDashboardFrame::render() {
    const void* data = dataIdentity();
    if (!data) {
        m_body->setCurrentIndex(static_cast<int>(isLoading() ? Body::skeleton : Body::empty));
        return;
    }
    // Only the addresses are compared, so new figures must come as a new record; a record changed
    // in place would not be noticed.
    if (data != m_builtFor) rebuildPage();
    m_body->setCurrentIndex(static_cast<int>(Body::page));
}

void PartnerDashboardFrame::rebuildPage() {
    // Read before the swap, because the new page would otherwise lose the reader's place.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Made in its place: moved there once built, the whole new page would be restyled a second time.
    auto* content = new QWidget(m_scroll->viewport());
    content->setObjectName(QStringLiteral("PartnerDashboardPage"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);
    buildPage(column);
    column->addSpacing(partnerPageEndGap);
    // Takes up the spare height when the window is taller than the page, so the sections stay at
    // the top.
    column->addStretch(1);
    // The scroll area takes ownership of the new page and deletes the one before it, so pointers
    // from an earlier pageContent() end here.
    m_scroll->setWidget(content);
    // The bar limits the value to its range: a saved 500 on a page that now scrolls only to 320
    // becomes 320.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // Noted last, so the figures count as shown only once their page is in place.
    m_builtFor = dataIdentity();
}

QCoro::Task<void> PartnerDashboardFrame::pullToRefresh() {
    // A second pull during a running one is dropped, so the first to end cannot hide a spinner
    // that another still needs.
    if (m_pulling || body() != Body::page) co_return;
    // The frame may be destroyed while the load is awaited; the guarded pointer then turns null,
    // and no member may be touched before it is checked.
    QPointer<PartnerDashboardFrame> self(this);
    m_pulling = true;
    m_pullSpinner->show();
    co_await runLoad();
    if (!self) co_return;
    m_pulling = false;
    m_pullSpinner->hide();
}

