/*
 * Collects a priority, a title and instructions, and broadcasts them to the field team through the
 * marketing workspace. The constructor builds the form inside a scrolled body and listens to the
 * workspace, so the button shows busy during its loads as well as during this sheet's own send.
 * submit() checks the entries, claims the outcome, awaits the broadcast and then decides who hears
 * of it: nobody if the session ended, the user's current place if the sheet is gone, otherwise the
 * sheet. Everything after the await has to allow for the sheet having been destroyed.
 */
#include "features/supervision/ui/dispatch_directive_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/network/api_refusal.h"
#include "core/theme/text_styles.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/supervision/data/directive_priority.h"
#include "features/supervision/ui/sheet_body_scroll.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/home/shell_icon.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

// The drawer's and the quick actions' "Directive" reach the sheet through this opener.
TRELLON_SHEET_OPENER(setDispatchDirectiveOpener([](QWidget* anchor) { showDispatchDirectiveSheet(anchor); }));

// Without a workspace from the caller, the sheet takes the one from marketingWorkspaceEntry(), so
// m_workspace is the member to use below; the parameter has been moved from.
DispatchDirectiveSheet::DispatchDirectiveSheet(std::shared_ptr<MarketingWorkspaceController> workspace, QWidget* parent)
    : QWidget(parent),
      m_workspace(workspace ? std::move(workspace) : marketingWorkspaceEntry()),
      m_priority(DirectivePriority::kNormal) {
    setObjectName(QStringLiteral("DispatchDirectiveSheet"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(body);
    icon->setPixmap(shellIconPixmap(QStringLiteral("campaign"), 26, kBrandBlue));
    m_heading = new QLabel(body);
    m_heading->setFont(appFont(19, 800));
    m_heading->setWordWrap(true);
    header->addWidget(icon);
    header->addWidget(m_heading, 1);
    column->addLayout(header);

    m_priorityBox = new QComboBox(body);
    m_priorityBox->setObjectName(QStringLiteral("DirectivePriority"));
    m_priorityBox->setMinimumHeight(46);
    for (const DirectivePriority& p : DirectivePriority::all())
        m_priorityBox->addItem(p.label(), QString::fromLatin1(p.value));
    // Connected after the items are added, so filling the box does not run this handler. An index
    // without data, such as -1 for no selection, yields an empty string and falls back to kNormal,
    // which keeps an empty priority from being sent.
    connect(m_priorityBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString value = m_priorityBox->itemData(index).toString();
        m_priority = value.isEmpty() ? DirectivePriority::kNormal : value;
    });
    m_priorityField = new FormField(m_priorityBox, body);
    column->addWidget(m_priorityField);

    m_title = new QLineEdit(body);
    m_title->setObjectName(QStringLiteral("DirectiveTitle"));
    m_title->setMinimumHeight(46);
    m_titleField = new FormField(m_title, body);
    column->addWidget(m_titleField);

    m_instructions = new QPlainTextEdit(body);
    m_instructions->setObjectName(QStringLiteral("DirectiveInstructions"));
    // Tab moves on to the next control instead of typing a tab character into the instructions.
    m_instructions->setTabChangesFocus(true);
    // Four text lines plus 24 pixels for the frame and margins: with a line spacing of 17 the
    // field is 17 * 4 + 24 = 92 high.
    m_instructions->setFixedHeight(QFontMetrics(m_instructions->font()).lineSpacing() * 4 + 24);
    m_instructionsField = new FormField(m_instructions, body);
    column->addWidget(m_instructionsField);

    m_failure = new QLabel(body);
    m_failure->setObjectName(QStringLiteral("DirectiveFailure"));
    m_failure->setWordWrap(true);
    m_failure->setFont(appFont(13, 700));
    m_failure->setStyleSheet(QStringLiteral("color: #D63B3B;"));
    m_failure->hide();
    column->addWidget(m_failure);

    m_button = new LeadSaveButton(supervisionIcon(QStringLiteral("send"), 20, Qt::white), body);
    m_button->setObjectName(QStringLiteral("DirectiveBroadcast"));
    m_button->setFixedHeight(54);
    connect(m_button, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_button);
    column->addStretch(1);

    fillSheetWithScrolledBody(this, body);
    m_body = body;

    // The sheet is the context object, so the connection ends with it even though the workspace
    // may live on.
    connect(m_workspace.get(), &MarketingWorkspaceController::stateChanged, this,
            [this](const MarketingWorkspaceState&, const MarketingWorkspaceState&) { updateButton(); });
    bindRetranslate(this, [this] { retranslate(); });
    updateButton();
}

void DispatchDirectiveSheet::retranslate() {
    m_heading->setText(tr2("Dispatch Field Team Directive", "إصدار تكليف وتوجيه لفريق المبيعات"));
    m_priorityField->setLabel(tr2("Priority Level", "درجة الأولوية"));
    const auto& priorities = DirectivePriority::all();
    // Items are renamed in place rather than refilled, which keeps the selection and each item's
    // stored value. This relies on the box having the same order as DirectivePriority::all().
    for (int i = 0; i < m_priorityBox->count() && i < static_cast<int>(priorities.size()); ++i)
        m_priorityBox->setItemText(i, priorities[static_cast<size_t>(i)].label());
    m_titleField->setLabel(tr2("Mission Title *", "عنوان التوجيه / المهمة *"));
    m_instructionsField->setLabel(
        tr2("Detailed Instructions & Goals *", "التعليمات التفصيلية والأهداف المطلوب تحقيقها *"));
    m_button->setLabel(tr2("BROADCAST DIRECTIVE", "تعميم وبث المهمة للفريق"));
}

// Busy for either reason: a send from this sheet, or a load that something else started in the
// workspace. The condition matches the guard at the top of submit().
void DispatchDirectiveSheet::updateButton() { m_button->setBusy(m_sending || m_workspace->state().isLoading); }

QCoro::Task<void> DispatchDirectiveSheet::submit() {
    // The Enter key gets here without passing through the button, so the busy check has to be
    // repeated.
    if (m_sending || m_workspace->state().isLoading) co_return;
    const QString title = m_title->text().trimmed();
    const QString instructions = m_instructions->toPlainText().trimmed();
    // Both fields are marked before returning, so two empty entries show two errors at once. An
    // empty string clears the mark left by an earlier attempt.
    m_titleField->setError(title.isEmpty() ? QStringLiteral("Required") : QString());
    m_instructionsField->setError(instructions.isEmpty() ? QStringLiteral("Required") : QString());
    if (title.isEmpty() || instructions.isEmpty()) co_return;

    // The sheet can be deleted while the broadcast is awaited. The guarded pointer reveals that
    // afterwards, and the local copy of the workspace keeps the controller alive until the
    // coroutine ends.
    QPointer<DispatchDirectiveSheet> self(this);
    auto workspace = m_workspace;
    // Set before the await, so a second press or Enter meanwhile returns at the guard.
    m_sending = true;
    m_failure->hide();
    updateButton();
    // The sheet tells this broadcast's outcome itself, once: the page beneath leaves the workspace's texts alone.
    const OutcomeAnchor anchor(this);
    // Claimed before the broadcast starts and held in the coroutine's frame until it finishes, so
    // the claim covers the whole send.
    const OwnedOperation claimed = claimOutcome(workspace.get());
    Outcome accepted = co_await workspace->broadcastDirective(title, instructions, m_priority);
    // Once the session it was sent under has ended, its outcome is nobody's to hear.
    if (!anchor.sessionHolds()) {
        if (self) {
            m_sending = false;
            updateButton();
        }
        co_return;
    }
    // The broadcast's own refusal, not whatever else failed in the workspace meanwhile.
    if (!accepted && accepted.message.isEmpty())
        accepted.message = refusalText(tr2("Directive was not broadcast.", "لم يتم بث التوجيه."));
    if (!self) {
        // The sheet was dismissed while it sent: the outcome goes where the user is now.
        showOutcome(anchor, accepted);
        co_return;
    }
    // From here on the sheet is known to exist, so members may be used again.
    m_sending = false;
    updateButton();
    if (accepted) {
        showOutcome(anchor, accepted);
        if (BottomSheet* frame = BottomSheet::of(this)) frame->close(true);
        co_return;
    }
    // On a refusal the sheet stays open with its entries untouched, and the button is already free
    // for another attempt.
    m_failure->setText(accepted.message);
    m_failure->show();
}

void DispatchDirectiveSheet::keyPressEvent(QKeyEvent* event) {
    // Enter in the title line submits, since a line edit lets the key travel on to its parent. The
    // instructions editor uses Enter itself for a new line, so it does not arrive here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        return;
    }
    QWidget::keyPressEvent(event);
}

BottomSheet* showDispatchDirectiveSheet(QWidget* anchor, std::shared_ptr<MarketingWorkspaceController> workspace) {
    auto* sheet = new DispatchDirectiveSheet(std::move(workspace));
    return BottomSheet::open(anchor, sheet, BottomSheet::Options{.handle = {40, 4}});
}

// The height is taken from the body inside the scroll area, since a scroll area's own hint does
// not follow its full content; 8 pixels are added to it.
QSize DispatchDirectiveSheet::sizeHint() const {
    return {QWidget::sizeHint().width(), m_body->sizeHint().height() + 8};
}
