/*
 * Builds the discussion sheet for one activity and keeps it in step with a marketing workspace
 * controller. The controller's state flows one way: stateChanged calls render(), which copies the
 * comments into m_shown, has rebuildBubbles() turn them into widgets and picks the loading, empty
 * or thread page. load() and send() await the controller and deal with failures, but add no
 * bubbles themselves, so entries reach the thread through render(). m_sending spans a post and
 * blocks a second one. Both coroutines can outlive the sheet, so after each await they test a
 * QPointer before touching a member.
 */
#include "features/supervision/ui/activity_discussion_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/network/api_refusal.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/activity_discussion_opener.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/user_role.h"
#include "shell/home/shell_icon.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/icons.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/page.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/style_color.h"
#include "shell/ui/toggle_switch.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values are page indexes of m_views, so they must match the order in which the constructor
// adds the pages.
enum DiscussionView { discussionLoading = 0, discussionEmpty = 1, discussionThread = 2 };

// Takes the colour by value, so setting the alpha here leaves the caller's colour, such as a
// shared material constant, unchanged.
QString discussionRgba(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return styleSheetRgba(color);
}

}  // namespace

// Creates the widgets from top to bottom, then connects the sources of change, then draws the
// current role and state. A null workspace is replaced by marketingWorkspaceEntry(), and the rest
// of the class uses m_workspace without testing it.
ActivityDiscussionSheet::ActivityDiscussionSheet(qint64 activityId, QString title, QString repName,
                                                 std::shared_ptr<MarketingWorkspaceController> workspace,
                                                 QWidget* parent)
    : QWidget(parent),
      m_activityId(activityId),
      m_title(std::move(title)),
      m_repName(std::move(repName)),
      m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()) {
    setObjectName(QStringLiteral("ActivityDiscussionSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("DiscussionHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 4, 12, 12);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(2);
    m_heading = new ElidedLabel(2, header);
    m_heading->setFont(appFont(17, 800));
    m_rep = new QLabel(header);
    m_rep->setFont(appFont(13, 500));
    m_rep->setStyleSheet(QStringLiteral("color: #6B7280;"));
    headings->addWidget(m_heading);
    headings->addWidget(m_rep);
    headerRow->addLayout(headings, 1);
    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("DiscussionClose"));
    m_close->setIcon(kitIcon(KitIcon::close, QColor(0x55, 0x5B, 0x66)));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setFixedSize(40, 40);
    nameIconButton(m_close, QStringLiteral("Close"), QStringLiteral("إغلاق"));
    // The frame is looked up at click time. If the sheet sits in no BottomSheet, of() gives null
    // and the click does nothing.
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (BottomSheet* frame = BottomSheet::of(this)) frame->close();
    });
    headerRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addWidget(header);

    // Pages must be added as loading, empty, thread, because render() and shownView() address them
    // by the DiscussionView indexes 0, 1 and 2.
    m_views = new QStackedWidget(this);
    auto* loading = new QWidget(m_views);
    auto* loadingColumn = new QVBoxLayout(loading);
    m_spinner = new ProgressRing(36, loading);
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_views->addWidget(loading);
    auto* empty = new QWidget(m_views);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* forum = new QLabel(empty);
    forum->setPixmap(leadIconPixmap(QStringLiteral("chat"), 56, QColor(0xB0, 0xB5, 0xBC)));
    emptyColumn->addWidget(forum, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(12);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("DiscussionEmpty"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setStyleSheet(QStringLiteral("color: #6B7280;"));
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_views->addWidget(empty);
    m_scroll = new QScrollArea(m_views);
    m_scroll->setObjectName(QStringLiteral("DiscussionThread"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    auto* thread = new QWidget;
    m_thread = new QVBoxLayout(thread);
    m_thread->setContentsMargins(16, 12, 16, 12);
    m_thread->setSpacing(12);
    // This stretch stays the last item of the layout for the sheet's whole life. It pushes a short
    // thread to the top, and rebuildBubbles() counts on it being there.
    m_thread->addStretch(1);
    m_scroll->setWidget(thread);
    m_views->addWidget(m_scroll);
    column->addWidget(m_views, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E3E7EC;"));
    column->addWidget(line);

    auto* composerBox = new QWidget(this);
    auto* composerColumn = new QVBoxLayout(composerBox);
    composerColumn->setContentsMargins(16, 8, 16, 16);
    composerColumn->setSpacing(8);
    // The failure line belongs to the composer box and not to a page of m_views, so it can be read
    // whether the thread is loading, empty or filled.
    m_failure = new QLabel(composerBox);
    m_failure->setObjectName(QStringLiteral("DiscussionFailure"));
    m_failure->setWordWrap(true);
    m_failure->setFont(appFont(12, 700));
    m_failure->setStyleSheet(QStringLiteral("color: #D63B3B;"));
    m_failure->hide();
    composerColumn->addWidget(m_failure);
    // Switch and label share one row widget, so updateRole() can hide both at once and
    // isDirective() can ask the row whether the choice is on offer.
    m_switchRow = new QWidget(composerBox);
    auto* switchLine = new QHBoxLayout(m_switchRow);
    switchLine->setContentsMargins(0, 0, 0, 0);
    m_switch = new ToggleSwitch(m_switchRow);
    m_switch->setObjectName(QStringLiteral("DiscussionDirectiveSwitch"));
    m_switchLabel = new QLabel(m_switchRow);
    m_switchLabel->setFont(appFont(13, 700));
    m_switchLabel->setStyleSheet(QStringLiteral("color: %1;").arg(material::redAccent.name()));
    switchLine->addWidget(m_switch);
    switchLine->addWidget(m_switchLabel, 1);
    composerColumn->addWidget(m_switchRow);
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_composer = new QLineEdit(composerBox);
    m_composer->setObjectName(QStringLiteral("DiscussionComposer"));
    m_composer->setMinimumHeight(46);
    m_composer->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 12px;"
                                             " padding: 0 12px; }")
                                  .arg(appTheme().colors.surfaceContainerHighest.name()));
    // Enter calls send() directly, so the disabled button does not stop it; the m_sending test
    // inside send() does. The returned task is dropped, since a QCoro task starts at once and runs
    // on without its handle.
    connect(m_composer, &QLineEdit::returnPressed, this, [this] { send(); });
    m_send = new QPushButton(composerBox);
    m_send->setObjectName(QStringLiteral("DiscussionSend"));
    m_send->setFixedSize(46, 46);
    nameIconButton(m_send, QStringLiteral("Send"), QStringLiteral("إرسال"));
    m_send->setIcon(supervisionIcon(QStringLiteral("send"), 20, Qt::white));
    m_send->setStyleSheet(
        QStringLiteral("QPushButton { background: #0088FE; border: none; border-radius: 12px; }"
                       "QPushButton:disabled { background: #7FBFF5; }"));
    m_sendRing = new ProgressRing(20, m_send);
    m_sendRing->setColor(Qt::white);
    // Centres the ring by hand, as the button has no layout: (46 - 20) / 2 = 13 on both axes.
    m_sendRing->move(13, 13);
    m_sendRing->hide();
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    inputRow->addWidget(m_composer, 1);
    inputRow->addWidget(m_send);
    composerColumn->addLayout(inputRow);
    column->addWidget(composerBox);

    // Using this as the context object ends the connection with the sheet, though the controller
    // may live on.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) { render(current); });
    connect(&currentRoleEntry(), &CurrentRoleEntry::changed, this, [this] { updateRole(); });
    // retranslate() writes to the labels, the composer and the thread layout, so it is bound after
    // all of them exist.
    bindRetranslate(this, [this] { retranslate(); });
    updateRole();
    updateSendButton();
    // stateChanged reports later changes, so the state the controller already holds has to be
    // drawn once by hand.
    render(m_workspace->state());
}

BottomSheet* ActivityDiscussionSheet::open(QWidget* anchor, qint64 activityId, const QString& title,
                                           const QString& repName,
                                           std::shared_ptr<MarketingWorkspaceController> workspace) {
    auto* sheet = new ActivityDiscussionSheet(activityId, title, repName, std::move(workspace));
    // The height is set before the frame opens, so sizeHint() can already answer with it. A window
    // 800 high gives 800 * 85 / 100 = 680; without an anchor m_height stays 0 and the natural
    // height applies.
    if (QWidget* window = anchor ? anchor->window() : nullptr) sheet->m_height = window->height() * 85 / 100;
    BottomSheet* frame = BottomSheet::open(anchor, sheet, BottomSheet::Options{});
    // The thread loads once the sheet has been drawn.
    QPointer<ActivityDiscussionSheet> guard(sheet);
    // With the sheet as context, the timer is dropped if the sheet is destroyed before the event
    // loop comes round.
    QTimer::singleShot(0, sheet, [guard] {
        if (guard) guard->load();
    });
    return frame;
}

// Sets the texts that depend on the language. The bubbles are rebuilt too, because the directive
// badge gets its wording when its bubble is made.
void ActivityDiscussionSheet::retranslate() {
    m_heading->setText(m_title);
    m_rep->setText(tr2("Assigned Rep:", "المندوب:") + QLatin1Char(' ') + m_repName);
    m_emptyText->setText(tr2("No discussion entries yet.", "لا توجد مناقشات سابقة على هذه الزيارة.") +
                         QLatin1Char('\n') + tr2("Start the conversation below.", "ابدأ المحادثة بتوجيه أو استفسار."));
    m_switchLabel->setText(tr2("Mark as Official Directive", "اعتماد كأمر وتوجيه إداري ملزم"));
    m_composer->setPlaceholderText(
        tr2("Type directive, reply, or update...", "اكتب توجيهك، استفسارك، أو خطة الإغلاق..."));
    rebuildBubbles();
}

// Runs at construction and again at each role change, so the switch can appear or vanish while the
// sheet is open.
void ActivityDiscussionSheet::updateRole() {
    const bool manager = UserRole::isManagementRole(currentRoleEntry().value());
    m_switchRow->setVisible(manager);
    // Clearing the switch keeps a hidden choice from coming back checked if a management role
    // returns later.
    if (!manager) m_switch->setChecked(false);
}

// Both conditions must hold: a checked switch counts for nothing while its row is hidden.
// isVisibleTo(this) looks no higher than the sheet, so the window around it plays no part.
bool ActivityDiscussionSheet::isDirective() const { return m_switchRow->isVisibleTo(this) && m_switch->isChecked(); }

// Derives the button's whole look from m_sending, so it must be called after each change of that
// flag.
void ActivityDiscussionSheet::updateSendButton() {
    m_send->setEnabled(!m_sending);
    m_sendRing->setVisible(m_sending);
    // The icon is emptied while sending because the ring is drawn over the same spot.
    m_send->setIcon(m_sending ? QIcon() : supervisionIcon(QStringLiteral("send"), 20, Qt::white));
}

// nullopt hides the line. A present but empty string would still show it, which is why callers put
// a fallback in place of an empty message.
void ActivityDiscussionSheet::showFailure(const std::optional<QString>& text) {
    m_failure->setText(text.value_or(QString()));
    m_failure->setVisible(text.has_value());
}

// The one place that changes m_shown and the current page. It may run for state changes that have
// nothing to do with this activity, so it first checks whose comments the controller holds.
void ActivityDiscussionSheet::render(const MarketingWorkspaceState& state) {
    // Only the thread loaded for this activity belongs under it.
    const bool own = m_workspace->commentsActivity() == m_activityId;
    const QList<DiscussionComment> comments = own ? state.comments : QList<DiscussionComment>{};
    // Rebuilding just on a real difference spares the bubbles, and with them a text selection,
    // when some other part of the state changes.
    if (comments != m_shown) {
        m_shown = comments;
        rebuildBubbles();
    }
    if (m_shown.isEmpty()) {
        // Without entries, the empty page appears once this activity's thread is the controller's
        // current one and loading is over. While another activity's thread is held, own is false
        // and the spinner stays, even if isLoading is false.
        m_views->setCurrentIndex(state.isLoading || !own ? discussionLoading : discussionEmpty);
    } else {
        // Entries already shown stay on screen during a reload, since isLoading is not consulted
        // here.
        m_views->setCurrentIndex(discussionThread);
    }
}

// Reads the page back from m_views instead of keeping a second copy of the view, so the two cannot
// disagree.
ActivityDiscussionSheet::View ActivityDiscussionSheet::shownView() const {
    switch (m_views->currentIndex()) {
        case discussionLoading:
            return View::loading;
        case discussionEmpty:
            return View::empty;
        default:
            return View::thread;
    }
}

// Collects the bubbles in thread order by walking the layout. The closing stretch has no widget
// and is skipped, and so are old bubbles that were taken out but still await deletion.
QList<QWidget*> ActivityDiscussionSheet::bubbles() const {
    QList<QWidget*> found;
    for (int i = 0; i < m_thread->count(); ++i) {
        if (QWidget* w = m_thread->itemAt(i)->widget()) found.push_back(w);
    }
    return found;
}

int ActivityDiscussionSheet::bubbleMaxWidth() const {
    // A window 1000 wide gives 800. One 240 wide would give 192, so the floor of 200 takes over.
    return std::max(200, (window() ? window()->width() : width()) * 8 / 10);
}

// A bubble gets its limit when it is built, so existing ones need the new limit whenever the sheet
// changes size.
void ActivityDiscussionSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int maxWidth = bubbleMaxWidth();
    for (QWidget* each : bubbles()) each->setMaximumWidth(maxWidth);
}

// Returns a frame without a parent; the caller must put it into a layout, which then gives it one.
QWidget* ActivityDiscussionSheet::bubble(const DiscussionComment& comment) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("DiscussionBubble"));
    QString fill;
    QString border = QStringLiteral("none");
    // The order of the tests sets the precedence: directive, manager, own entry, other. A
    // manager's own plain entry is therefore blue and not green, while isMe still puts it at the
    // right edge.
    if (comment.isManagerDirective) {
        fill = discussionRgba(material::red, 0.08);
        border = QStringLiteral("1.5px solid ") + material::redAccent.name();
    } else if (comment.isManager) {
        fill = material::blue50.name();
        border = QStringLiteral("1px solid ") + discussionRgba(material::blue, 0.30);
    } else if (comment.isMe) {
        fill = material::green50.name();
    } else {
        fill = appTheme().colors.surfaceContainerHighest.name();
    }
    // The second rule stops the labels inside from drawing a box of their own. The badge still
    // gets its red fill, because a widget's own style sheet wins over one from its parent.
    frame->setStyleSheet(QStringLiteral("#DiscussionBubble { background: %1; border: %2; border-radius: 16px; }"
                                        "#DiscussionBubble QLabel { background: transparent; border: none; }")
                             .arg(fill, border));
    frame->setMaximumWidth(bubbleMaxWidth());
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* icon = new QLabel(frame);
    icon->setPixmap(comment.isManager ? shellIconPixmap(QStringLiteral("admin_panel_settings"), 16, material::blue)
                                      : kitIcon(KitIcon::person, QColor(0x8A, 0x8D, 0x91)).pixmap(16, 16));
    auto* name = new QLabel(comment.authorName + QStringLiteral(" (") + comment.authorRole + QLatin1Char(')'), frame);
    name->setObjectName(QStringLiteral("DiscussionAuthor"));
    name->setFont(appFont(12, 700));
    name->setStyleSheet(comment.isManager ? QStringLiteral("color: %1;").arg(material::blue.name())
                                          : QStringLiteral("color: #1A1C1E;"));
    auto* when = new QLabel(comment.createdAt, frame);
    when->setFont(appFont(10, 400));
    when->setStyleSheet(QStringLiteral("color: #8A8D91;"));
    head->addWidget(icon);
    head->addWidget(name);
    head->addStretch(1);
    head->addWidget(when);
    column->addLayout(head);

    if (comment.isManagerDirective) {
        auto* badge = new QLabel(tr2("Management Directive", "توجيه إداري ملزم"), frame);
        badge->setObjectName(QStringLiteral("DiscussionDirectiveBadge"));
        badge->setFont(appFont(10, 800));
        badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 2px 6px;")
                                 .arg(material::redAccent.name()));
        // AlignLeading keeps the badge as narrow as its text and, unlike the bubble itself, lets
        // it change sides with the layout direction.
        column->addWidget(badge, 0, Qt::AlignLeading);
    }
    auto* message = new QLabel(comment.message, frame);
    message->setObjectName(QStringLiteral("DiscussionMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setFont(appFont(14, 400));
    column->addWidget(message);
    // Records on the widget whose entry it is, so that code holding one of the bubbles() can tell
    // without the comment.
    frame->setProperty("isMe", comment.isMe);
    return frame;
}

// Throws the old bubbles away and builds one for each entry of m_shown, first entry at the top.
void ActivityDiscussionSheet::rebuildBubbles() {
    // Stops at one item to spare the closing stretch. takeAt() hands over the layout item but not
    // its widget, so the two are disposed of separately.
    while (m_thread->count() > 1) {
        QLayoutItem* item = m_thread->takeAt(0);
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (int i = 0; i < m_shown.size(); ++i) {
        const DiscussionComment& comment = m_shown[i];
        // Own entries at the right edge, the others at the left, whatever the language.
        const Qt::Alignment side = Qt::AlignAbsolute | (comment.isMe ? Qt::AlignRight : Qt::AlignLeft);
        // Index i is always in front of the stretch: with two entries the bubbles take 0 and 1 and
        // the stretch ends at 2. AlignAbsolute keeps Qt from mirroring the side in a right-to-left
        // layout.
        m_thread->insertWidget(i, bubble(comment), 0, side);
    }
}

// Asks the controller for this activity's comments and clears an earlier failure first. The
// entries themselves arrive through render().
QCoro::Task<void> ActivityDiscussionSheet::load() {
    QPointer<ActivityDiscussionSheet> self(this);
    // The local shared pointer keeps the controller alive for the whole await, even if the sheet
    // and its own pointer go away meanwhile.
    auto workspace = m_workspace;
    showFailure(std::nullopt);
    const Outcome loaded = co_await workspace->loadComments(m_activityId);
    if (!self) co_return;
    // A load that a newer one replaced (another activity's thread) has nothing to say here.
    if (!loaded && !loaded.superseded && workspace->commentsActivity() == m_activityId)
        showFailure(loaded.message.isEmpty() ? QStringLiteral("Failed to load the discussion")
                                             : loaded.message);
    // Also reached after a failure, where it scrolls just if there is a thread on screen.
    scheduleScrollToLatest();
}

// Posts the composer's text, with the switch read at the moment of sending. m_sending goes up
// before the await and comes down right after it, ahead of the outcome test, so a refused post
// does not leave the button disabled.
QCoro::Task<void> ActivityDiscussionSheet::send() {
    const QString text = m_composer->text().trimmed();
    // Text of spaces alone trims to nothing and is ignored without a message, as is a second call
    // while a post is under way.
    if (text.isEmpty() || m_sending) co_return;
    QPointer<ActivityDiscussionSheet> self(this);
    auto workspace = m_workspace;
    m_sending = true;
    showFailure(std::nullopt);
    updateSendButton();
    const Outcome posted = co_await workspace->postComment(m_activityId, text, isDirective());
    if (!self) co_return;
    m_sending = false;
    updateSendButton();
    // On a refusal the composer and the switch keep their contents, so the user can send the same
    // entry again.
    if (!posted) {
        showFailure(posted.message.isEmpty() ? refusalText(QStringLiteral("Failed to post comment"))
                                             : posted.message);
        co_return;
    }
    m_composer->clear();
    // Marking as a directive holds for one entry; the next starts as an ordinary one.
    m_switch->setChecked(false);
    scheduleScrollToLatest();
}

void ActivityDiscussionSheet::scheduleScrollToLatest() {
    QPointer<ActivityDiscussionSheet> self(this);
    // The zero delay lets the event loop handle the newly inserted bubbles first. The page is
    // tested when the timer fires, not when it is set, as it may have changed in between.
    QTimer::singleShot(0, this, [self] {
        if (!self || self->shownView() != View::thread) return;
        QScrollBar* bar = self->m_scroll->verticalScrollBar();
        // Resizes the thread to its content before the bar's maximum is read below; otherwise the
        // end value could predate the newest bubble.
        self->m_scroll->widget()->adjustSize();
        auto* ease = new QPropertyAnimation(bar, "value", self);
        ease->setDuration(kScrollMs);
        ease->setStartValue(bar->value());
        ease->setEndValue(bar->maximum());
        QEasingCurve curve(QEasingCurve::BezierSpline);
        // Control points (0, 0) and (0.58, 1) give an ease-out: the scroll starts fast and slows
        // towards the last entry.
        curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        ease->setEasingCurve(curve);
        // The animation deletes itself when it ends. The sheet is its parent, so closing halfway
        // through removes it as well.
        ease->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Replaces just the height, and just when open() found a window to measure; the width stays the
// layout's own.
QSize ActivityDiscussionSheet::sizeHint() const {
    const QSize natural = QWidget::sizeHint();
    return {natural.width(), m_height > 0 ? m_height : natural.height()};
}

// The dashboard's and the visit dossier's "Open Discussion" reach the sheet through this opener.
TRELLON_SHEET_OPENER(setActivityDiscussionOpener([](QWidget* anchor, qint64 id, const QString& title, const QString& rep) {
    // Passes no workspace, so a sheet opened this way works on the one from
    // marketingWorkspaceEntry().
    ActivityDiscussionSheet::open(anchor, id, title, rep);
}));
