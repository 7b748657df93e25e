/*
 * Shows a team's field visits as figures, filters and a list, and lets a supervisor write coaching
 * on a visit. User actions call the controller, and its stateChanged signal brings the result back
 * through render. Coaching runs from openCoachingSheet to sendCoaching: m_drafts keeps typed texts
 * by activity id, so they outlast the sheet, and m_coachingRunning holds the ids being posted. A
 * send holds its own reference to the controller and can finish after the screen is gone.
 */
#include "features/supervision/ui/team_activity_feed_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/network/path_segment.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/supervision/state/team_activity_feed_entry.h"
#include "features/supervision/ui/coaching_sheet.h"
#include "features/supervision/ui/team_activity_list_model.h"
#include "features/supervision/ui/team_activity_list_view.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/chip.h"
#include "shell/ui/icons.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are the keys of the label and value maps and also end the tiles' object names: the
// pending tile is TeamFeedKpi2 and its figure TeamFeedKpiValue2. Renumbering them renames those
// widgets.
enum TeamFeedTile { teamFeedTotal = 0, teamFeedToday = 1, teamFeedPending = 2, teamFeedGps = 3 };

}  // namespace

TRELLON_ROUTE("/supervisor/team-activities", [](const RouteArgs&) { return new TeamActivityFeedScreen; });

TeamActivityFeedScreen::TeamActivityFeedScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("TeamActivityFeedScreen"));
    m_controller = teamActivityFeedEntry();

    m_scaffold = new PageScaffold(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    QToolButton* refresh = addRefreshAffordance(this, [this] { return m_controller->loadActivities(); });
    refresh->setObjectName(QStringLiteral("TeamFeedRefresh"));
    m_scaffold->appBar()->addAction(refresh);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildKpiStrip());

    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(16, 12, 16, 12);
    filters->setSpacing(8);
    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("TeamFeedSearch"));
    nameControl(m_search, QStringLiteral("Search the team feed"), QStringLiteral("البحث في أنشطة الفريق"));
    nameClearButton(m_search);
    m_search->setMinimumHeight(42);
    nameAction(m_search, m_search->addAction(kitIcon(KitIcon::search, QColor(0x6B, 0x72, 0x80)), QLineEdit::LeadingPosition),
               QStringLiteral("Search"), QStringLiteral("بحث"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Runs at each change of the text, including a press on the clear button. Trimming makes
        // "ali" and "ali " the same search.
        m_controller->applyFilters({{"search", text.trimmed().toStdString()}});
    });
    m_chip = new Chip({}, true, body);
    m_chip->setObjectName(QStringLiteral("TeamFeedUnreviewed"));
    // Switching the chip off sends an empty has_feedback value instead of leaving the key out, so
    // the controller is told explicitly that the filter has gone.
    connect(m_chip, &Chip::toggled, this, [this](bool on) {
        m_feedbackFilter = on ? QStringLiteral("pending") : QString();
        m_controller->applyFilters({{"has_feedback", m_feedbackFilter.toStdString()}});
    });
    filters->addWidget(m_search, 1);
    filters->addWidget(m_chip);
    column->addLayout(filters);
    column->addWidget(new Divider(Qt::Horizontal, body));

    // The order of insertion matters: the skeleton becomes page 0, the empty text page 1 and the
    // list page 2. render and shownView use the first two numbers directly, so a page inserted
    // earlier would break both.
    m_views = new QStackedWidget(body);
    m_skeleton = new SkeletonList(6, m_views);
    m_views->addWidget(m_skeleton);
    auto* empty = new QWidget(m_views);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(leadIconPixmap(QStringLiteral("history"), 64, QColor(0xB0, 0xB5, 0xBC)));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(16);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("TeamFeedEmpty"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(appFont(15, 600));
    m_emptyText->setStyleSheet(QStringLiteral("color: #6B7280;"));
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_views->addWidget(empty);
    m_model = new TeamActivityListModel(this);
    m_list = new TeamActivityListView(m_model, m_views);
    m_list->setContentsMargins(0, 12, 0, 0);
    m_views->addWidget(m_list);
    column->addWidget(m_views, 1);
    m_scaffold->setContent(body);

    connect(m_list, &TeamActivityListView::nearEnd, this, [this] { onScroll(); });
    // The row is resolved to an activity only now, and a row for which the model has none is
    // ignored.
    connect(m_list, &TeamActivityListView::coachRequested, this, [this](int row) {
        if (const FieldVisitRecord* activity = m_model->activityAt(row)) openCoachingSheet(*activity);
    });
    connect(m_list, &TeamActivityListView::leadRequested, this, [this](int row) { openLead(row); });

    // The clearing callback carries its own reference to the controller, so it does not rely on
    // the page's member still being there.
    m_messages.emplace(this, m_controller.get(), HolderUse::thisPage,
                       [controller = operationRef(m_controller)] { controller->clearMessages(); });
    // The order of the three steps counts. The load failure is kept first because render writes it
    // into the empty page. Messages come last because showing them can clear the controller's
    // messages, and by then the failure text has been stored separately.
    connect(m_controller.get(), &TeamActivityFeedController::stateChanged, this,
            [this](const TeamActivityFeedState& previous, const TeamActivityFeedState& current) {
                keepLoadFailure(m_loadFailure, previous.activitiesFailed, current.activitiesFailed, current.errorMessage);
                render(current);
                m_messages->show({previous.successMessage, current.successMessage},
                                 {previous.errorMessage, current.errorMessage});
            });
    retranslate();
    // Draws the state the controller already has, since stateChanged reports only later changes.
    // The widgets built above must all exist by now.
    render(m_controller->state());
}

// A coaching sheet still open is closed with the page, since its edits and sends lead back to this
// object.
TeamActivityFeedScreen::~TeamActivityFeedScreen() {
    if (m_sheet) m_sheet->close();
}

// Lays the tiles out in a row that scrolls sideways when the window is too narrow for them. The
// result has no parent until the caller adds it to a layout.
QWidget* TeamActivityFeedScreen::buildKpiStrip() {
    m_kpiScroll = new QScrollArea;
    m_kpiScroll->setObjectName(QStringLiteral("TeamFeedKpis"));
    m_kpiScroll->setFrameShape(QFrame::NoFrame);
    m_kpiScroll->setWidgetResizable(true);
    m_kpiScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_kpiScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_kpiScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 4);
    row->setSpacing(12);
    row->addWidget(kpiTile(teamFeedTotal, QStringLiteral("bar_chart"), kBrandBlue));
    row->addWidget(kpiTile(teamFeedToday, QStringLiteral("schedule"), material::teal));
    row->addWidget(kpiTile(teamFeedPending, QStringLiteral("warning"), material::orange));
    row->addWidget(kpiTile(teamFeedGps, QStringLiteral("verified"), material::green));
    // The stretch takes up spare width, so on a wide window the tiles stay together at the leading
    // side instead of growing.
    row->addStretch(1);
    m_kpiScroll->setWidget(strip);
    // Measured after the tiles are added, because the hint depends on them. A strip of 80 px gives
    // a fixed height of 94, which leaves some room when the horizontal bar appears.
    m_kpiScroll->setFixedHeight(strip->sizeHint().height() + 14);
    return m_kpiScroll;
}

// Builds one tile and files its two labels under index: retranslate later sets the caption and
// render the figure. Both assume that a tile was built for each index they use.
QWidget* TeamActivityFeedScreen::kpiTile(int index, const QString& icon, const QColor& color) {
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("TeamFeedKpi%1").arg(index));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this tile's id, so the frame is not repeated around the labels inside it.
    tile->setStyleSheet(QStringLiteral("#TeamFeedKpi%1 { background: white; border: 1px solid #E3E7EC;"
                                       " border-radius: 14px; }")
                            .arg(index));
    tile->setMinimumWidth(150);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* glyph = new QLabel(tile);
    glyph->setPixmap(leadIconPixmap(icon, 18, color));
    glyph->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto* label = new QLabel(tile);
    label->setFont(appFont(12, 600));
    label->setStyleSheet(QStringLiteral("color: #6B7280; background: transparent; border: none;"));
    head->addWidget(glyph);
    head->addWidget(label, 1);
    column->addLayout(head);
    auto* value = new QLabel(tile);
    value->setObjectName(QStringLiteral("TeamFeedKpiValue%1").arg(index));
    value->setFont(appFont(22, 800));
    value->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name()));
    column->addWidget(value);
    m_kpiLabels.insert(index, label);
    m_kpiValues.insert(index, value);
    return tile;
}

// Expects a percentage, not a fraction: 87.5 stands for 87.5 % and is not scaled here.
QString TeamActivityFeedScreen::gpsText(double percentage) { return shortestRealText(percentage) + QLatin1Char('%'); }

// Sets the texts that depend on the language; the figures come from render. It needs the finished
// widgets, and finds the refresh button by the object name given in the constructor, so the two
// names must match.
void TeamActivityFeedScreen::retranslate() {
    m_scaffold->setTitle(tr2("Downline Team Activity Feed", "رقابة الأنشطة وتوجيه الفريق الميداني"));
    if (auto* refresh = findChild<QToolButton*>(QStringLiteral("TeamFeedRefresh"))) {
        refresh->setToolTip(tr2("Refresh", "تحديث"));
    }
    m_kpiLabels[teamFeedTotal]->setText(tr2("Total Visits", "إجمالي الزيارات"));
    m_kpiLabels[teamFeedToday]->setText(tr2("Today Visits", "زيارات اليوم"));
    m_kpiLabels[teamFeedPending]->setText(tr2("Needs Coaching", "بانتظار توجيهك"));
    m_kpiLabels[teamFeedGps]->setText(tr2("GPS Verified", "توثيق GPS"));
    m_search->setPlaceholderText(
        tr2("Search doctor, facility, rep, notes...", "ابحث بالطبيب، المنشأة، المندوب، أو الملاحظة..."));
    m_chip->setText(tr2("Unreviewed", "بانتظار التوجيه"));
    retranslateEmptyText();
    // The cards paint their texts in the language in force.
    m_list->viewport()->update();
}

// Called from render and retranslate alike, because the text depends on both the load's outcome
// and the language. A failed load with no kept message leaves the label blank.
void TeamActivityFeedScreen::retranslateEmptyText() {
    // A feed emptied by a failed load shows that load's failure, never that no activity was found.
    m_emptyText->setText(m_loadFailed ? m_loadFailure.value_or(QString())
                                      : tr2("No team field activities found.", "لا توجد أنشطة مسجلة تطابق الفلاتر."));
}

void TeamActivityFeedScreen::render(const TeamActivityFeedState& state) {
    // Must be set before the next call, which reads it to choose between the failure and the plain
    // empty text.
    m_loadFailed = state.activitiesFailed;
    retranslateEmptyText();
    m_kpiValues[teamFeedTotal]->setText(QString::number(state.kpis.totalVisits));
    m_kpiValues[teamFeedToday]->setText(QString::number(state.kpis.visitsToday));
    m_kpiValues[teamFeedPending]->setText(QString::number(state.kpis.pendingCoachingFeedback));
    m_kpiValues[teamFeedGps]->setText(gpsText(state.kpis.gpsVerifiedPercentage));
    // The loading-more flag goes along with the rows, so the model learns of both in one call.
    m_model->setActivities(state.activities, state.isLoadingMore);
    // Rows take precedence over loading. With no rows, a running load shows the skeleton and a
    // finished or failed one the empty page; with 20 rows, a reload leaves the list in view, and
    // so does a failed load that kept them.
    if (state.activities.empty()) {
        m_views->setCurrentIndex(state.isLoading ? 0 : 1);
    } else {
        m_views->setCurrentWidget(m_list);
    }
}

// Translates the page number back into a View by the order in which the constructor added the
// pages. Any index other than 0 or 1 counts as the list.
TeamActivityFeedScreen::View TeamActivityFeedScreen::shownView() const {
    switch (m_views->currentIndex()) {
        case 0:
            return View::skeleton;
        case 1:
            return View::empty;
        default:
            return View::list;
    }
}

// Asks for more activities once the position is within kNearEndPx of the bottom. A list short
// enough not to scroll has both value and maximum at 0, so it passes the test too.
void TeamActivityFeedScreen::onScroll() {
    const QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->value() >= bar->maximum() - TeamActivityListView::kNearEndPx) m_controller->loadActivities(true);
}

// Gives null when there is no sheet, when it has finished, or when its content is of another type.
// Callers can thus use the result without touching a sheet that is already done.
CoachingSheet* TeamActivityFeedScreen::openSheet() const {
    return m_sheet && !m_sheet->isFinished() ? qobject_cast<CoachingSheet*>(m_sheet->content()) : nullptr;
}

// Opens the sheet for one visit, starting from the kept draft if there is one and otherwise from
// the stored coaching. An earlier sheet is closed first, so m_sheet refers to one at a time.
void TeamActivityFeedScreen::openCoachingSheet(const FieldVisitRecord& activity) {
    if (m_sheet && !m_sheet->isFinished()) m_sheet->close();
    // A draft left over an older coaching gives way to the newer one a reload brought.
    if (m_drafts.contains(activity.id) && m_drafts.value(activity.id).over != activity.managerFeedback &&
        !m_coachingRunning.contains(activity.id))
        m_drafts.remove(activity.id);
    // A draft that is left here was typed over the present coaching or is being sent. If it was
    // typed over "Call first" and a reload brought "Visit again", it has just been dropped and
    // "Visit again" is shown. During a send it is kept, whatever the reload brought.
    const QString text = m_drafts.contains(activity.id) ? m_drafts.value(activity.id).text : activity.managerFeedback;
    // Copied at opening and stored with each edit below. A reload while the sheet is open thus
    // cannot make a draft look newer than the coaching it was typed over.
    const QString over = activity.managerFeedback;
    QPointer<TeamActivityFeedScreen> self(this);
    // A sheet reopened while its coaching is still being posted starts out busy. The guarded
    // pointer makes a late send from the sheet do nothing once the screen has gone.
    m_sheet = CoachingSheet::open(this, activity, text, m_coachingRunning.contains(activity.id),
                                  [self](qint64 id, const QString& coaching) {
                                      if (self) self->sendCoaching(id, coaching);
                                  });
    if (auto* sheet = openSheet()) {
        connect(sheet, &CoachingSheet::textEdited, this,
                [this, over](qint64 id, const QString& draft) { m_drafts.insert(id, {draft, over}); });
    }
}

// Stores the text as a draft before posting, so a failed send leaves it for the next opening.
// Marking the id as running keeps openCoachingSheet from discarding that draft in the meantime.
void TeamActivityFeedScreen::sendCoaching(qint64 activityId, const QString& text) {
    // A text sent without any edit has no draft yet, so over is then empty.
    const QString over = m_drafts.value(activityId).over;
    m_drafts.insert(activityId, {text, over});
    m_coachingRunning.insert(activityId);
    QPointer<TeamActivityFeedScreen> self(this);
    auto controller = operationRef(m_controller);
    // The lambda captures nothing on purpose: it is destroyed at the end of this statement, while
    // the coroutine may still be suspended. Parameters are copied into the coroutine's frame and
    // live as long as it does. The inner lambda can capture by reference because it refers to that
    // frame.
    [](QPointer<TeamActivityFeedScreen> self, std::shared_ptr<TeamActivityFeedController> controller, qint64 activityId,
       QString text) -> QCoro::Task<void> {
        // Told where the user is when it ends, also once the feed has closed, and nowhere after a sign-out.
        const Outcome accepted = co_await tellingOutcome(
            self, controller.get(), [&] { return controller->sendCoachingFeedback(activityId, text); });
        // The page may have been destroyed during the wait, so no member may be touched before
        // this test.
        if (!self) co_return;
        // Done after success and failure alike; otherwise the next sheet for this visit would open
        // as busy.
        self->m_coachingRunning.remove(activityId);
        // A text typed again since this send is the newer draft; only the accepted one is dropped. The newer one
        // was typed over the coaching just accepted, so it stays the draft at the next opening.
        if (accepted && self->m_drafts.contains(activityId)) {
            // If "Good" was sent and the draft is still "Good", it is dropped. If it has become
            // "Good work", it stays with over set to "Good", so a reload bringing "Good" matches
            // and does not discard it.
            if (self->m_drafts.value(activityId).text == text) self->m_drafts.remove(activityId);
            else self->m_drafts[activityId].over = text;
        }
        // The user may have opened another visit's sheet during the wait, so only a sheet for the
        // same activity is released.
        if (CoachingSheet* sheet = self->openSheet(); sheet && sheet->activity().id == activityId)
            sheet->setBusy(false);
    }(self, controller, activityId, text);
}

// Opens the lead behind a visit. A row without an activity, or a visit whose lead is blank, does
// nothing.
void TeamActivityFeedScreen::openLead(int row) {
    const FieldVisitRecord* activity = m_model->activityAt(row);
    if (!activity || activity->lead.trimmed().isEmpty()) return;
    // The router is looked up from this page and may be absent, in which case the press has no
    // effect.
    if (AppRouter* router = AppRouter::of(this))
        router->push(QStringLiteral("/marketing/lead/") + encodePathSegment(activity->lead));
}
