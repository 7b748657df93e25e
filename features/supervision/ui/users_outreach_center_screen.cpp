/*
 * Shows new users as a list with search, filter menus and figures, and starts outreach on one user
 * or on a selection. The search field and menus go to the controller through applyFilters; its
 * stateChanged brings back a state that render writes to the chips, the list model, the body stack
 * and the bulk bar. Presses on a card meet in onPartClicked, which toggles the selection, opens
 * the dossier or opens a sheet. Further pages are asked for by onScroll, and by checkFill while
 * the rows are too few to scroll. The first load waits for the first show.
 */
#include "features/supervision/ui/users_outreach_center_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/models/json_io.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/supervision/data/outreach_vocabulary.h"
#include "features/supervision/state/users_outreach_entry.h"
#include "features/supervision/ui/bulk_lead_conversion_sheet.h"
#include "features/supervision/ui/convert_user_to_lead_sheet.h"
#include "features/supervision/ui/follow_up_user_delegate.h"
#include "features/supervision/ui/follow_up_user_model.h"
#include "features/supervision/ui/log_outreach_activity_sheet.h"
#include "features/supervision/ui/outreach_kpi_chip.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "features/supervision/ui/users_outreach_bulk_bar.h"
#include "features/supervision/ui/whatsapp_dispatcher_sheet.h"
#include "shell/ui/state_messages.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_icon.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/icons.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/style_color.h"
#include "shell/ui/visible_area.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The menus share the row's width 3 : 2 : 2, but none is narrower than its chosen text: the Arabic
// "الحالة (الكل)" would otherwise lose its closing bracket in a narrow window.
void keepShownTextWhole(QComboBox* menu) {
    QStyleOptionComboBox option;
    option.initFrom(menu);
    option.currentText = menu->currentText();
    const QFontMetrics metrics = menu->fontMetrics();
    const QSize text(metrics.horizontalAdvance(menu->currentText()), metrics.height());
    // The style adds the frame and the arrow to the size of the text, since the width of the text
    // alone would still cut it off. Short texts keep the floor of 60.
    menu->setMinimumWidth(
        std::max(60, menu->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, menu).width()));
}

// The values are page indexes of m_body, so they must follow the order in which the constructor
// adds the skeleton, the empty text and the list.
enum OutreachBody { outreachSkeletonBody = 0, outreachEmptyBody = 1, outreachListBody = 2 };

// Pixels kept free below the last card: 16 with nothing floating there, at least 90 while the bulk
// bar shows, 88 when Quick Actions floats there without the bar.
constexpr int outreachListSpace = 16;
constexpr int outreachListSpaceSelected = 90;
constexpr int outreachListSpaceQuickActions = 88;

// One chip of the figures strip. The key is looked up in the state's kpis and also ends the chip's
// object name, so changing it changes both.
struct OutreachKpi {
    const char* key;
    const char* english;
    const char* arabic;
    QColor color;
};

// The order here is the order of the chips on screen. retranslate and render match m_kpiChips to
// this table by index, so the chips must be built from it, one for each entry.
const std::vector<OutreachKpi>& outreachKpis() {
    static const std::vector<OutreachKpi> kpis{
        {"total_users_count", "Total", "الإجمالي", material::blue},
        {"doctors_count", "Doctors", "أطباء", QColor(0xFF, 0x52, 0x52)},
        {"hospitals_count", "Hospitals", "مستشفيات", kBrandBlue},
        {"pharmacies_count", "Pharmacies", "صيدليات", material::teal},
        {"wholesalers_count", "Wholesalers", "مستودعات", material::green},
    };
    return kpis;
}

// A list whose bottom margin leaves room for the floating bulk bar.
class OutreachListView : public QListView {
  public:
    using QListView::QListView;
    // m_bottom is stored before updateGeometries runs, because the override reads it. The top gets
    // a fixed viewport margin of 16 - 6 = 10 px, while the bottom room is made under the rows and
    // scrolls with them.
    void setBottomSpace(int space) {
        m_bottom = space;
        setViewportMargins(0, outreachListSpace - 6, 0, 0);
        updateGeometries();
    }
    int bottomSpace() const { return m_bottom; }

  protected:
    // The base class works out the scroll range from the rows alone, so the extra room has to be
    // asked for after it, at every geometry update; asked for before, it would be overwritten.
    void updateGeometries() override {
        QListView::updateGeometries();
        leaveRoomUnderRows(this, contentsSize().height(), m_bottom - 6);
    }

  private:
    int m_bottom = outreachListSpace;
};

}  // namespace

// The factory takes nothing from the route's arguments and builds a new screen at each call, so
// the search field and the menus start afresh.
TRELLON_ROUTE("/marketing/users/follow-up", [](const RouteArgs&) { return new UsersOutreachCenterScreen; });

// Builds all widgets first, then connects the controller, and ends with retranslate, which fills
// the menus and labels, and render, which shows the state the controller already holds. No load
// starts here; showEvent does that.
UsersOutreachCenterScreen::UsersOutreachCenterScreen(QWidget* parent) : Page(parent) {
    setObjectName(QStringLiteral("UsersOutreachCenterScreen"));
    m_controller = usersOutreachEntry();
    m_workspace = marketingWorkspaceEntry();
    m_searchTimer = new Debouncer(std::chrono::milliseconds(kSearchDelayMs), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);

    m_selectAll = new QToolButton(m_scaffold->appBar());
    m_selectAll->setObjectName(QStringLiteral("OutreachSelectAll"));
    m_selectAll->setAutoRaise(true);
    m_selectAll->setIcon(shellIcon(QStringLiteral("done_all"), 22, Qt::white));
    m_selectAll->setCursor(Qt::PointingHandCursor);
    nameIconButton(m_selectAll, QStringLiteral("Select all"), QStringLiteral("تحديد الكل"));
    connect(m_selectAll, &QToolButton::clicked, this, [this] { m_controller->selectAll(); });
    m_scaffold->appBar()->addAction(m_selectAll);
    // A refresh calls loadUsers without the true that onScroll and checkFill pass for a further
    // page. It does not read the search field or the menus.
    m_refresh = addRefreshAffordance(this, [this] { return m_controller->loadUsers(); });
    m_refresh->setObjectName(QStringLiteral("OutreachRefresh"));
    m_scaffold->appBar()->addAction(m_refresh);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFilterPanel());

    m_kpiStrip = new QScrollArea(content);
    m_kpiStrip->setObjectName(QStringLiteral("OutreachKpiStrip"));
    m_kpiStrip->setFrameShape(QFrame::NoFrame);
    m_kpiStrip->setWidgetResizable(true);
    m_kpiStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_kpiStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_kpiStrip->setFixedHeight(52);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(16, 8, 16, 8);
    chipRow->setSpacing(8);
    for (const OutreachKpi& kpi : outreachKpis()) {
        auto* chip = new OutreachKpiChip(kpi.color, chips);
        chip->setObjectName(QStringLiteral("OutreachKpi_") + QString::fromLatin1(kpi.key));
        m_kpiChips.push_back(chip);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    m_kpiStrip->setWidget(chips);
    column->addWidget(m_kpiStrip);

    m_listArea = new QWidget(content);
    // Lets eventFilter see each resize of the list area, on which the place of the bulk bar
    // depends.
    m_listArea->installEventFilter(this);
    auto* areaLayout = new QVBoxLayout(m_listArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(m_listArea);
    areaLayout->addWidget(m_body);
    m_skeleton = new SkeletonList(6, m_body);
    m_body->addWidget(m_skeleton);
    m_empty = new QLabel(m_body);
    m_empty->setObjectName(QStringLiteral("OutreachEmptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(appFont(14, 500));
    m_empty->setStyleSheet(QStringLiteral("color: #8A8D91;"));
    m_body->addWidget(m_empty);
    auto* list = new OutreachListView(m_body);
    m_list = list;
    m_list->setObjectName(QStringLiteral("OutreachUserList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Scrolling by pixel makes the scroll bar count in pixels, which the comparisons with
    // kPagingReachPx rely on; scrolling by item would make it count rows.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(24);
    // The view's own selection stays off: the chosen users are ids in the controller's state and
    // reach the cards through the model's setSelection.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_model = new FollowUpUserModel(this);
    m_delegate = new FollowUpUserDelegate(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    list->setBottomSpace(outreachListSpace);
    m_body->addWidget(m_list);
    connect(m_delegate, &FollowUpUserDelegate::partClicked, this,
            [this](qint64 id, FollowUpUserDelegate::Part part) { onPartClicked(id, int(part)); });
    m_cardButtons = new CardButtons(m_list, [this](int row, const QRect& item) {
        std::vector<CardButtons::Button> buttons;
        const FollowUpUser* user = m_model->userAt(row);
        if (!user) return buttons;
        // The buttons must come in the order of pressableParts(), because pressed hands back a
        // bare index that the slot below looks up in that same list. A row without a user gets no
        // buttons.
        for (const FollowUpUserDelegate::Part part : FollowUpUserDelegate::pressableParts()) {
            // Each button lies on the rectangle the delegate gives for that part. Make lead is
            // disabled while a conversion runs, and the check box alone carries a checked state;
            // the other parts pass nullopt.
            buttons.push_back({m_delegate->partRect(part, item, *user, m_list->layoutDirection()),
                               FollowUpUserDelegate::partName(part, *user),
                               part != FollowUpUserDelegate::Part::makeLead || !m_delegate->conversionRunning(),
                               part == FollowUpUserDelegate::Part::checkBox
                                   ? std::optional<bool>(m_model->isSelected(user->id))
                                   : std::nullopt});
        }
        return buttons;
    });
    connect(m_cardButtons, &CardButtons::pressed, this, [this](int row, int button) {
        const FollowUpUser* user = m_model->userAt(row);
        if (!user) return;
        onPartClicked(user->id, int(FollowUpUserDelegate::pressableParts()[static_cast<size_t>(button)]));
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    // The check waits for the next turn of the event loop: while the signal is being sent the view
    // may not have laid out the new rows, and its scroll range would still be the old one.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { QTimer::singleShot(0, this, [this] { checkFill(); }); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { checkFill(); }); });

    // The bar is a child of the list area but not part of its layout, so it floats over the body
    // and takes no room from it. placeBulkBar has to set its geometry, here each time the visible
    // area changes.
    m_bulkBar = new UsersOutreachBulkBar(m_listArea);
    new VisibleArea(m_listArea, [this] { placeBulkBar(); }, m_bulkBar);
    m_bulkBar->hide();
    connect(m_bulkBar, &UsersOutreachBulkBar::convertRequested, this, [this] { openBulkLeadConversionSheet(); });
    connect(m_bulkBar, &UsersOutreachBulkBar::clearRequested, this, [this] { m_controller->clearSelection(); });
    column->addWidget(m_listArea, 1);
    m_scaffold->setContent(content);

    m_messages.emplace(this, m_controller.get(), HolderUse::thisPage, [c = operationRef(m_controller)] { c->clearMessages(); },
                       MessageOrder::errorFirst);
    connect(m_controller.get(), &UsersOutreachController::stateChanged, this,
            [this](const UsersOutreachState& previous, const UsersOutreachState& current) {
                // The failure text is brought up to date before render, because render rewrites
                // the empty text from m_loadFailure. In the other order a failed load would show
                // the text left from the state before.
                keepLoadFailure(m_loadFailure, previous.usersFailed, current.usersFailed, current.errorMessage);
                render(current);
                showMessages(previous, current);
            });
    retranslate();
    render(m_controller->state());
}

UsersOutreachCenterScreen::~UsersOutreachCenterScreen() = default;

// Creates the menus without entries; the constructor's later call to retranslate fills them
// through fillMenus.
QWidget* UsersOutreachCenterScreen::buildFilterPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("OutreachFilterPanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#OutreachFilterPanel { background: white; border-bottom: 1px solid #E6E8EB; }"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("OutreachSearch"));
    nameControl(m_search, QStringLiteral("Search new users"), QStringLiteral("البحث في المسجلين"));
    m_search->setMinimumHeight(42);
    nameAction(m_search, m_search->addAction(kitIcon(KitIcon::search, QColor(0x75, 0x75, 0x75)), QLineEdit::LeadingPosition),
               QStringLiteral("Search"), QStringLiteral("بحث"));
    m_clearSearch = m_search->addAction(kitIcon(KitIcon::close, QColor(0x75, 0x75, 0x75)), QLineEdit::TrailingPosition);
    nameAction(m_search, m_clearSearch, QStringLiteral("Clear"), QStringLiteral("مسح"));
    m_clearSearch->setObjectName(QStringLiteral("OutreachClearSearch"));
    m_clearSearch->setVisible(false);
    // Clearing the field emits textChanged, so this takes the same delayed way through
    // onSearchChanged as typing does.
    connect(m_clearSearch, &QAction::triggered, this, [this] { m_search->clear(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });
    column->addWidget(m_search);

    auto* menus = new QHBoxLayout;
    menus->setSpacing(8);
    m_role = new QComboBox(panel);
    m_role->setObjectName(QStringLiteral("OutreachRoleMenu"));
    m_timeframe = new QComboBox(panel);
    m_timeframe->setObjectName(QStringLiteral("OutreachTimeframeMenu"));
    m_status = new QComboBox(panel);
    m_status->setObjectName(QStringLiteral("OutreachStatusMenu"));
    for (QComboBox* menu : {m_role, m_timeframe, m_status}) {
        menu->setMinimumWidth(60);
        // The size hint counts four characters, not the longest entry, so a long entry does not
        // widen the row. The chosen text still gets its full width from keepShownTextWhole.
        menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        menu->setMinimumContentsLength(4);
        connect(menu, &QComboBox::currentTextChanged, menu, [menu] { keepShownTextWhole(menu); });
        // activated comes from a choice made by the user, whereas currentTextChanged also follows
        // changes made in code. Filtering on activated keeps a refill of the menus from starting a
        // load.
        connect(menu, &QComboBox::activated, this, [this] {
            // The state is the same as before; this redraw is for what render reads elsewhere,
            // such as the search text that decides whether the clear button shows.
            render(m_controller->state());
            applyFilters();
        });
    }
    menus->addWidget(m_role, 3);
    menus->addWidget(m_timeframe, 2);
    menus->addWidget(m_status, 2);
    column->addLayout(menus);
    return panel;
}

// Each menu's value is read while its old entries are still there and is handed to the refill, so
// that the choice can outlast a change of language. The widths are then set outright, because
// currentTextChanged stays silent when the text is the same as before.
void UsersOutreachCenterScreen::fillMenus() {
    fillOutreachMenu(m_role, outreachRoleOptions(), outreachMenuValue(m_role, QString()));
    fillOutreachMenu(m_timeframe, outreachTimeframeOptions(), outreachMenuValue(m_timeframe, QStringLiteral("all")));
    fillOutreachMenu(m_status, accountStatusOptions(), outreachMenuValue(m_status, QString()));
    for (QComboBox* menu : {m_role, m_timeframe, m_status}) keepShownTextWhole(menu);
}

void UsersOutreachCenterScreen::retranslate() {
    m_scaffold->setTitle(tr2("New Users Outreach Center", "متابعة وتفعيل المستخدمين الجدد"));
    m_selectAll->setToolTip(tr2("Select All", "تحديد الكل"));
    m_refresh->setToolTip(tr2("Refresh", "تحديث"));
    m_search->setPlaceholderText(tr2("Search name, phone, facility...", "ابحث بالاسم، الهاتف، المنشأة..."));
    m_clearSearch->setToolTip(tr2("Clear", "مسح"));
    fillMenus();
    for (size_t i = 0; i < outreachKpis().size(); ++i)
        m_kpiChips[qsizetype(i)]->setLabel(tr2(outreachKpis()[i].english, outreachKpis()[i].arabic));
    retranslateEmptyText();
    // The cards are painted by the delegate and have no labels to set, so a repaint is what brings
    // them up to date.
    m_list->viewport()->update();
}

// Both retranslate and render call this, as the text depends on the language as well as on the
// last load. A failed load with no text kept leaves the label blank.
void UsersOutreachCenterScreen::retranslateEmptyText() {
    // A list emptied by a failed load shows that load's failure, never that no user matched.
    m_empty->setText(m_loadFailed ? m_loadFailure.value_or(QString())
                                  : tr2("No matching users found.", "لم يتم العثور على مستخدمين مسجلين مطابقين."));
}

// Loads at the first show only. Coming back to a screen that still exists keeps its list, filters
// and scroll position as they were.
void UsersOutreachCenterScreen::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    if (m_firstShown) return;
    m_firstShown = true;
    // The loads start one turn later, outside the show event, and are dropped if the screen is
    // destroyed before then. The campaigns are asked for here because both lead sheets read them
    // from the workspace when they open.
    QTimer::singleShot(0, this, [this] {
        m_workspace->loadCampaigns();
        applyFilters();
    });
}

// Sends all four filters at each call, including those that did not change. The search text is
// trimmed first, so " clinic " goes out as "clinic".
void UsersOutreachCenterScreen::applyFilters() {
    m_controller->applyFilters({{"q", m_search->text().trimmed().toStdString()},
                                {"role", outreachMenuValue(m_role, QString()).toStdString()},
                                {"timeframe", outreachMenuValue(m_timeframe, QStringLiteral("all")).toStdString()},
                                {"status", outreachMenuValue(m_status, QString()).toStdString()}});
}

void UsersOutreachCenterScreen::onSearchChanged() {
    // The field and the menus are read when the delayed call runs, so it sends what they hold then
    // and not what they held at the keystroke.
    m_searchTimer->call([this] { applyFilters(); });
}

// Takes what it shows from the given state, plus the search text and Quick Actions, and so can be
// run again with an unchanged state.
void UsersOutreachCenterScreen::render(const UsersOutreachState& state) {
    // The clear button follows the field as it was at the last redraw, not every keystroke.
    m_clearSearch->setVisible(!m_search->text().isEmpty());

    m_kpiStrip->setVisible(!state.kpis.empty());
    for (size_t i = 0; i < outreachKpis().size(); ++i) {
        // A figure the state has no text for shows as 0, so a missing key does not leave a chip
        // without a value.
        const std::optional<QString> value = jsonio::optText(state.kpis, outreachKpis()[i].key);
        m_kpiChips[qsizetype(i)]->setValue(ltr(value.value_or(QStringLiteral("0"))));
    }

    // Must be set before the next call, which picks between the failure text and the "no matching
    // users" text by it.
    m_loadFailed = state.usersFailed;
    retranslateEmptyText();
    m_model->setUsers(state.users);
    m_model->setSelection(state.selectedUserIds);
    // The spinner belongs under existing rows; an empty list that is loading has the skeleton
    // instead.
    m_model->setSpinner(state.isLoadingMore && !state.users.isEmpty());
    // The delegate holds this flag outside the model, so no model signal repaints the cards when
    // it changes; the viewport is updated by hand, and only on a real change.
    if (m_delegate->conversionRunning() != state.isSubmitting) {
        m_delegate->setConversionRunning(state.isSubmitting);
        m_list->viewport()->update();
    }
    // The skeleton stands for a load with nothing to show yet. A reload that still has 20 users in
    // the state keeps them on screen.
    if (state.isLoading && state.users.isEmpty()) m_body->setCurrentIndex(outreachSkeletonBody);
    else if (state.users.isEmpty()) m_body->setCurrentIndex(outreachEmptyBody);
    else m_body->setCurrentIndex(outreachListBody);

    const bool selecting = !state.selectedUserIds.isEmpty();
    // Without the bar, the last card scrolls up clear of the floating Quick Actions.
    if (!selecting)
        static_cast<OutreachListView*>(m_list)->setBottomSpace(m_scaffold->quickActions() ? outreachListSpaceQuickActions
                                                                                         : outreachListSpace);
    m_bulkBar->setCount(state.selectedUserIds.size());
    m_bulkBar->setConvertEnabled(!state.isSubmitting);
    m_bulkBar->setVisible(selecting);
    // While users are selected, placeBulkBar also sets the list's bottom space, which is why the
    // branch above leaves it alone in that case.
    if (selecting) {
        placeBulkBar();
        m_bulkBar->raise();
    }
}

void UsersOutreachCenterScreen::showMessages(const UsersOutreachState& previous, const UsersOutreachState& current) {
    // Each message goes out with its previous value, so that a text merely carried over from the
    // last state can be told from a new one.
    m_messages->show({previous.successMessage, current.successMessage}, {previous.errorMessage, current.errorMessage});
}

// Names the visible page in words, since the enum of the pages is local to this file and callers
// cannot use it.
QString UsersOutreachCenterScreen::shownBody() const {
    switch (m_body->currentIndex()) {
        case outreachSkeletonBody:
            return QStringLiteral("skeleton");
        case outreachEmptyBody:
            return QStringLiteral("empty");
        default:
            return QStringLiteral("list");
    }
}

// The cast holds because the constructor puts an OutreachListView into m_list; another kind of
// view there would break it here, in render and in placeBulkBar.
int UsersOutreachCenterScreen::listBottomSpace() const { return static_cast<OutreachListView*>(m_list)->bottomSpace(); }

// The part arrives as an int from both the delegate and the card buttons. The user is looked up by
// id, not by row, and an id that has left the list in the meantime is ignored.
void UsersOutreachCenterScreen::onPartClicked(qint64 userId, int part) {
    const FollowUpUser* found = nullptr;
    for (const FollowUpUser& user : m_model->users())
        if (user.id == userId) found = &user;
    if (!found) return;
    // Works on a copy, because render gives the model new users with each state, while the sheets
    // opened below go on needing this one.
    const FollowUpUser user = *found;
    switch (FollowUpUserDelegate::Part(part)) {
        case FollowUpUserDelegate::Part::checkBox:
            m_controller->toggleSelection(userId);
            break;
        case FollowUpUserDelegate::Part::name:
            openUserDossier(userId);
            break;
        case FollowUpUserDelegate::Part::whatsApp:
            // The returned task is not awaited: the coroutine starts at once and runs on by itself
            // after the task object is gone.
            openWhatsAppDispatcher(user);
            break;
        case FollowUpUserDelegate::Part::log:
            openLogOutreachActivitySheet(user);
            break;
        case FollowUpUserDelegate::Part::makeLead:
            openConvertUserToLeadSheet(user);
            break;
        case FollowUpUserDelegate::Part::none:
            break;
    }
}

void UsersOutreachCenterScreen::openUserDossier(qint64 userId) {
    // User 42 opens "/marketing/outreach/42". Without a router above the screen the press does
    // nothing.
    if (AppRouter* router = AppRouter::of(this)) router->push(QStringLiteral("/marketing/outreach/%1").arg(userId));
}

// Returns null when nothing is selected. The sheet gets the size of the selection as it is now,
// and the campaigns the workspace holds at this moment, even if their load has not finished.
BottomSheet* UsersOutreachCenterScreen::openBulkLeadConversionSheet() {
    const UsersOutreachState& state = m_controller->state();
    if (state.selectedUserIds.isEmpty()) return nullptr;
    auto* sheet = new BulkLeadConversionSheet(m_controller, state.selectedUserIds.size(), m_workspace->state().campaigns);
    m_sheet = BottomSheet::open(this, sheet);
    return m_sheet;
}

BottomSheet* UsersOutreachCenterScreen::openConvertUserToLeadSheet(const FollowUpUser& user) {
    auto* sheet = new ConvertUserToLeadSheet(m_controller, user, m_workspace->state().campaigns);
    m_sheet = BottomSheet::open(this, sheet);
    return m_sheet;
}

BottomSheet* UsersOutreachCenterScreen::openLogOutreachActivitySheet(const FollowUpUser& user) {
    // Starts from the draft that a failed save left for this user, otherwise from "contacted" with
    // empty notes.
    const LogDraft draft = m_logDrafts.value(user.id, LogDraft{QStringLiteral("contacted"), QString(), 0});
    QPointer<UsersOutreachCenterScreen> self(this);
    // The save can outlast the screen. self tells whether the screen still exists, while this
    // reference keeps the controller available until the save has ended.
    const auto controller = operationRef(m_controller);
    const qint64 id = user.id;
    // The inner coroutine captures nothing and takes all it needs as parameters, because
    // parameters live in the coroutine's frame, while captures would be gone with the lambda
    // object once it first suspends.
    auto* sheet = new LogOutreachActivitySheet(
        user, draft.outcome, draft.notes, [self, controller, id](const QString& outcome, const QString& notes) {
            // A failed save keeps what was chosen and typed for this user's next opening.
            [](QPointer<UsersOutreachCenterScreen> screen, std::shared_ptr<UsersOutreachController> owner, qint64 userId,
               QString chosen, QString text, quint64 send) -> QCoro::Task<void> {
                // Told where the user is when it ends, also once the centre has closed.
                const Outcome saved = co_await tellingOutcome(
                    screen, owner.get(), [&] { return owner->logOutreach(userId, chosen, text); });
                if (!screen) co_return;
                // A draft kept meanwhile by a later save of this user is newer than this one: it stays.
                const auto kept = screen->m_logDrafts.constFind(userId);
                // Each save gets a higher number from m_logSends. If saves 1 and 2 of one user
                // overlap and 2 fails first, its draft carries 2; when 1 ends, 2 > 1 and the draft
                // stays, whether 1 succeeded or not.
                if (kept != screen->m_logDrafts.cend() && kept->send > send) co_return;
                // A successful save drops the draft, so the next opening starts empty again; a
                // failed one keeps what was sent together with its number.
                if (saved) screen->m_logDrafts.remove(userId);
                else screen->m_logDrafts.insert(userId, LogDraft{chosen, text, send});
            }(self, controller, id, outcome, notes, self ? ++self->m_logSends : 0);
        });
    m_sheet = BottomSheet::open(this, sheet, BottomSheet::Options{.fullHeight = true});
    return m_sheet;
}

// The user is taken by value, because the caller's copy is gone before the fetch ends.
QCoro::Task<void> UsersOutreachCenterScreen::openWhatsAppDispatcher(FollowUpUser user) {
    // A second press while a fetch is under way returns at once, so impatient presses do not stack
    // up sheets. The hold is a local of the coroutine and lasts until it ends.
    BusyGuard::Hold hold = m_openingWhatsApp.tryHold();
    if (!hold) co_return;
    QPointer<UsersOutreachCenterScreen> self(this);
    const auto controller = operationRef(m_controller);
    const std::optional<WhatsAppOutreachPayload> payload =
        co_await controller->fetchWhatsAppPayload(user.id, QStringLiteral("welcome"));
    // The screen may have been destroyed during the wait, so self is tested before this or a
    // member is touched. Without a payload no sheet opens.
    if (!self || !payload) co_return;
    auto* sheet = new WhatsAppDispatcherSheet(controller, std::move(user), payload->messagePreview);
    sheet->setMessageAnchor(this);
    // The tall message field needs room: the sheet may take the window's height.
    m_sheet = BottomSheet::open(this, sheet, BottomSheet::Options{.fullHeight = true});
}

// Asks for the next page shortly before the end is reached: with a maximum of 2000 and a reach of,
// say, 300, it does so from value 1700 on.
void UsersOutreachCenterScreen::onScroll() {
    const QScrollBar* bar = m_list->verticalScrollBar();
    if (bar->value() >= bar->maximum() - kPagingReachPx) m_controller->loadUsers(true);
}

// Rows too few to scroll never move the scroll bar, so onScroll would not ask for more. This loads
// a page instead, and the rows it inserts bring the check back, until the range exceeds the reach
// or hasMore is false.
void UsersOutreachCenterScreen::checkFill() {
    const UsersOutreachState& state = m_controller->state();
    if (state.users.isEmpty() || state.isLoading || state.isLoadingMore || !state.hasMore) return;
    // While another page of the body shows or the list is hidden, its scroll range says nothing
    // about how full the window is.
    if (m_body->currentIndex() != outreachListBody || !m_list->isVisible()) return;
    if (m_list->verticalScrollBar()->maximum() <= kPagingReachPx) m_controller->loadUsers(true);
}

void UsersOutreachCenterScreen::placeBulkBar() {
    const int inset = UsersOutreachBulkBar::kInset;
    // The floating Quick Actions button keeps the end corner: the bar stops short of it, or on a narrow window
    // rises above it.
    // It stands at the foot of what the user sees of the list, also while the page scrolls in a short window.
    const QRect seen = VisibleArea::of(m_listArea);
    int endInset = inset;
    int bottom = inset;
    if (QWidget* quick = m_scaffold->quickActions()) {
        const QSize button = quick->sizeHint();
        // The bar stays beside the button if 420 px are left after the button and both insets.
        // With a button 150 wide, a visible width of 800 leaves 602 and the bar stops short of it;
        // 500 leaves 302, so the bar rises above it.
        if (seen.width() - button.width() - 2 * inset >= 420) endInset = PageScaffold::kFloatingMargin + button.width() + 12;
        else bottom = PageScaffold::kFloatingMargin + button.height() + 12;
    }
    const int width = std::max(0, seen.width() - inset - endInset);
    // Geometry counts from the left in either direction, so in a right-to-left layout the end
    // inset is the one on the left.
    const int x = seen.left() + (layoutDirection() == Qt::RightToLeft ? endInset : inset);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For an area from 0 with
    // height 600 and a bottom inset of 24, top is 599 + 1 - 24 - 56 = 520.
    const int top = seen.bottom() + 1 - bottom - UsersOutreachBulkBar::kHeight;
    m_bulkBar->setGeometry(x, top, width, UsersOutreachBulkBar::kHeight);
    m_bulkBar->raise();
    // The list's foot leaves the room from the bar's top down, so the last rows scroll up clear of it: none stays
    // under the bar out of reach, whether the bar rises above Quick Actions or the window shows part of the list.
    if (!m_controller->state().selectedUserIds.isEmpty()) {
        // top is measured in the list area and has to be turned into the list's own coordinates.
        // With a list 600 high and the bar's top at 520, the room is 600 - 520 + 12 = 92, just
        // above the floor of 90.
        const int barTop = m_list->mapFrom(m_listArea, QPoint(0, top)).y();
        static_cast<OutreachListView*>(m_list)->setBottomSpace(
            std::max(outreachListSpaceSelected, m_list->height() - barTop + 12));
    }
}

// No layout moves the bar, so each resize has to place it anew. A taller area may also leave the
// loaded rows too short to scroll, which is checked a turn later, once the list has its new size.
// The event itself is passed on.
bool UsersOutreachCenterScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listArea && event->type() == QEvent::Resize) {
        placeBulkBar();
        QTimer::singleShot(0, this, [this] { checkFill(); });
    }
    return Page::eventFilter(watched, event);
}
