/*
 * Lists the facilities of one audience sector in a bottom sheet, with a search field above them.
 * Data runs in a circle: the first showing and each change of the search text ask the controller
 * for a load, the controller publishes a new workspace state, and render picks the skeleton, the
 * empty text or the list from it. The rows live in the shared workspace state, not in the sheet,
 * so rows of another sector can still be there when it opens; m_started holds them back until its
 * own load has begun.
 */
#include "features/marketing/ui/audience_drilldown_sheet.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/audience_list.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/chip.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/external_links.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"
#include "shell/ui/skeleton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used for the corners and for the extra height in paintEvent that pushes the lower ones out of
// sight.
constexpr int kRadiusAudienceDrilldownSheet = 28;
}

// A null controller falls back to the one from marketingWorkspaceEntry. The sheet shares
// ownership, so the controller stays alive as long as the sheet does.
AudienceDrilldownSheet::AudienceDrilldownSheet(AudienceSector sector, QString title,
                                               std::shared_ptr<MarketingWorkspaceController> controller,
                                               QWidget* parent)
    : QWidget(parent), m_sector(std::move(sector)), m_titleText(std::move(title)),
      m_controller(controller ? std::move(controller) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("AudienceDrilldownSheet"));
    const ColorScheme& colors = appTheme().colors;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 26, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 12, 8);
    header->setSpacing(8);
    m_title = new ElidedLabel(2, this);
    m_title->setObjectName(QStringLiteral("AudienceTitle"));
    m_title->setFont(appFont(20, 800));
    m_title->setColor(colors.onSurface);
    m_title->setText(m_titleText);
    header->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("AudienceClose"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setIcon(kitIcon(KitIcon::close, colors.onSurfaceVariant));
    m_close->setIconSize(QSize(22, 22));
    m_close->setFixedSize(40, 40);
    // This is the class's own close, which hides the one of QWidget and closes the surrounding
    // bottom sheet.
    connect(m_close, &QToolButton::clicked, this, &AudienceDrilldownSheet::close);
    header->addWidget(m_close, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 12);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("AudienceSearch"));
    m_search->setFont(appFont(14));
    nameClearButton(m_search);
    m_search->addAction(kitIcon(KitIcon::search, colors.onSurfaceVariant), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(46);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 12px;"
                                           " padding: 0 10px; }")
                                .arg(colors.surfaceContainerHigh.name()));
    connect(m_search, &QLineEdit::textChanged, this, &AudienceDrilldownSheet::search);
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);
    layout->addWidget(new Divider(Qt::Horizontal, this));

    // The order in which pages are added is a contract: 0 is the skeleton, 1 the empty text and 2
    // the list. render and content use these numbers directly.
    m_stack = new QStackedWidget(this);
    auto* skeletonScroll = new QScrollArea;
    skeletonScroll->setFrameShape(QFrame::NoFrame);
    skeletonScroll->setWidgetResizable(true);
    skeletonScroll->setWidget(new SkeletonList(kSkeletonRows));
    // Transparent, so that the surface painted in paintEvent shows through.
    skeletonScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_stack->addWidget(skeletonScroll);
    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("AudienceEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(appFont(14, 600));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    m_stack->addWidget(m_empty);
    m_model = new AudienceFacilityModel(this);
    m_delegate = new AudienceFacilityDelegate(m_sector, this);
    connect(m_delegate, &AudienceFacilityDelegate::chatRequested, this,
            [](const QString& phone) { openWhatsApp(phone); });
    m_list = new AudienceFacilityView;
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_stack->addWidget(m_list);
    layout->addWidget(m_stack, 1);

    // With the sheet as context the connection ends when the sheet is destroyed, even if the
    // controller lives on through other owners.
    connect(m_controller.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) { render(current); });
    // Placed after all widgets have been created, because retranslate reaches into the search
    // field, the empty text, the close button and the list.
    bindRetranslate(this, [this] { retranslate(); });
    render(m_controller->state());
}

void AudienceDrilldownSheet::retranslate() {
    m_search->setPlaceholderText(tr2("Search within this audience...", "ابحث في هذه الفئة..."));
    m_empty->setText(tr2("No facilities found.", "لا توجد منشآت مطابقة."));
    m_close->setToolTip(tr2("Close", "إغلاق"));
    // The figure labels follow the language.
    m_list->viewport()->update();
}

// Runs on every workspace change, also on those that have nothing to do with this audience, so it
// compares before it touches the model.
void AudienceDrilldownSheet::render(const MarketingWorkspaceState& state) {
    const QList<FacilitySummary>& rows = state.audienceFacilities;
    // Until its first load has started the sheet has nothing to say yet: neither "none found" nor the rows a
    // sheet of another sector left in the workspace.
    if (!m_started) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (rows.isEmpty()) {
        // isLoading is one flag for all operations of the workspace, so without rows the skeleton
        // also shows while some other operation is running.
        m_stack->setCurrentIndex(state.isLoading ? 0 : 1);
        // The old rows are dropped as well, so the model agrees with the state while another page
        // is in front.
        if (!m_model->rows().isEmpty()) m_model->setRows({});
        return;
    }
    if (rows != m_model->rows()) m_model->setRows(rows);
    // Rows take precedence over isLoading: as long as the state has some, the list stays in view
    // during a load.
    m_stack->setCurrentIndex(2);
}

// Derived from the page in front, so there is no second record to keep in step with the stack.
AudienceDrilldownSheet::Content AudienceDrilldownSheet::content() const {
    switch (m_stack->currentIndex()) {
        case 0: return Content::skeleton;
        case 1: return Content::empty;
        default: return Content::list;
    }
}

void AudienceDrilldownSheet::search(const QString& text) {
    // Every change loads at once; the workspace drops the replies of searches typed over since.
    const QString trimmed = text.trimmed();
    // Text of blanks alone counts as no search: "   " sends nullopt and loads the whole sector,
    // while " clinic " searches for "clinic". The result is not awaited here; it arrives through
    // stateChanged.
    m_controller->loadAudienceDrilldown(m_sector, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

// Outside a bottom sheet, where there is nothing around it to close, the widget just hides itself.
void AudienceDrilldownSheet::close() {
    if (BottomSheet* sheet = BottomSheet::of(this)) {
        sheet->close();
    } else {
        hide();
    }
}

void AudienceDrilldownSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget appears again; only the first one may load, or
    // reopening would start over.
    if (m_firstShown) return;
    m_firstShown = true;
    // Waits for the next turn of the event loop, so the showing is finished before the load
    // starts. With the sheet as context the call is dropped if the sheet is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Set before the load, since render ignores every state until then, including one
        // published while the call is still running.
        m_started = true;
        m_controller->loadAudienceDrilldown(m_sector);
        // Renders once by hand, so the page is right even if the load has not published a change
        // by now.
        render(m_controller->state());
    });
}

// The height is a share of the host's, rounded down to whole pixels; without a host it is 640.
QSize AudienceDrilldownSheet::sizeHint() const {
    const QWidget* host = BottomSheet::hostOf(this);
    const int height = host ? static_cast<int>(host->height() * kHeightShare) : 640;
    return {480, height};
}

void AudienceDrilldownSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is taller than the widget by one radius. At a height of 600 it reaches down to
    // 628, so its lower curves begin at 600, just outside, and the visible sides stay straight.
    QPainterPath shape;
    // Rounded at the top only: the lower corners run off the bottom edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kRadiusAudienceDrilldownSheet), kRadiusAudienceDrilldownSheet, kRadiusAudienceDrilldownSheet);
    p.fillPath(shape, appTheme().colors.surface);
    p.setPen(Qt::NoPen);
    p.setBrush(appTheme().colors.outlineVariant);
    // The grab handle is 40 px wide and centred: at a width of 480 it runs from 220 to 260. It
    // ends at 14 px from the top, inside the 26 px margin the layout keeps free.
    p.drawRoundedRect(QRectF(width() / 2.0 - 20, 10, 40, 4), 2, 2);
}

void showAudienceDrilldownSheet(QWidget* anchor, const AudienceSector& sector, const QString& title) {
    BottomSheet::Options options;
    options.fullHeight = true;
    // The sheet paints its own rounded surface, and an opaque background behind it would fill the
    // corners.
    options.transparent = true;
    BottomSheet::open(anchor, new AudienceDrilldownSheet(sector, title), options);
}

// Lets the sheet be opened through the registered function with only an AudienceDrilldownArgs,
// without naming the sheet's class.
TRELLON_SHEET_OPENER(setAudienceDrilldownOpener([](QWidget* anchor, const AudienceDrilldownArgs& args) {
    showAudienceDrilldownSheet(anchor, args.sectorKey, args.title);
}));
