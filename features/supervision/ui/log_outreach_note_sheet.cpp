/*
 * Edits a note draft that is shared with the caller: every change to the channel, discussion or
 * next action is written to the draft at once. That is why onSave takes no arguments, and why the
 * text outlasts the sheet for anyone still holding the draft. The controller is only watched here,
 * to turn the save button off while it submits. Draft and controller are both dereferenced during
 * construction, so neither may be null.
 */
#include "features/supervision/ui/log_outreach_note_sheet.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "features/supervision/data/outreach_vocabulary.h"
#include "features/supervision/state/dossier_controller.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

LogOutreachNoteSheet::LogOutreachNoteSheet(std::shared_ptr<OutreachNoteDraft> draft,
                                           std::shared_ptr<DossierController> controller, std::function<void()> onSave,
                                           QWidget* parent)
    : QWidget(parent), m_draft(std::move(draft)), m_controller(operationRef(controller)), m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("LogOutreachNoteSheet"));
    auto* column = outreachSheetColumn(this);
    auto* title = outreachSheetTitle(this);
    column->addWidget(title);
    m_channel = new QComboBox(this);
    m_channel->setObjectName(QStringLiteral("NoteChannelMenu"));
    auto* channelField = new FormField(m_channel, this);
    column->addWidget(channelField);
    m_discussion = new QPlainTextEdit(this);
    m_discussion->setObjectName(QStringLiteral("NoteDiscussionField"));
    // Filled before the signals are connected, so loading the draft does not write back to it.
    m_discussion->setPlainText(m_draft->discussion);
    m_discussion->setFixedHeight(QFontMetrics(m_discussion->font()).lineSpacing() * 3 + 20);
    auto* discussionField = new FormField(m_discussion, this);
    column->addWidget(discussionField);
    m_nextAction = new QLineEdit(m_draft->nextAction, this);
    m_nextAction->setObjectName(QStringLiteral("NoteNextActionField"));
    auto* nextField = new FormField(m_nextAction, this);
    column->addWidget(nextField);
    column->addSpacing(6);
    m_save = outreachSheetButton(kBrandBlue, this);
    m_save->setIcon(shellIcon(QStringLiteral("check"), 20, Qt::white));
    column->addWidget(m_save);
    // A sheet taller than its fields keeps them together at the top.
    column->addStretch(1);

    // activated fires only when the user picks an item. Refilling the menu on a language change
    // therefore leaves the draft's channel alone, which an index-change signal would not.
    connect(m_channel, &QComboBox::activated, this,
            [this] { m_draft->channel = outreachMenuValue(m_channel, QStringLiteral("whatsapp")); });
    connect(m_discussion, &QPlainTextEdit::textChanged, this, [this] { m_draft->discussion = m_discussion->toPlainText(); });
    connect(m_nextAction, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft->nextAction = text; });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    auto syncButton = [this] { m_save->setEnabled(!m_controller->state().isSubmitting); };
    connect(m_controller.get(), &DossierController::stateChanged, this, syncButton);
    // Covers a sheet opened while a submission is already running, when no state change has been
    // signalled yet.
    syncButton();

    bindRetranslate(this, [this, title, channelField, discussionField, nextField] {
        title->setText(tr2("Log Outreach Strategy Note", "إضافة ملاحظة متابعة وخطة عمل"));
        channelField->setLabel(tr2("Interaction Channel", "نوع التفاعل"));
        // The choice is restored from the draft, which already holds the latest pick, so the menu
        // need not be read before it is refilled.
        fillOutreachMenu(m_channel, interactionChannelOptions(), m_draft->channel);
        discussionField->setLabel(tr2("Discussion & Client Feedback *", "ملاحظات التواصل واعتراضات العميل *"));
        nextField->setLabel(tr2("Next Action Plan / Commitment", "خطة العمل أو الالتزام القادم"));
        m_save->setText(tr2("Save Strategy Note", "حفظ الملاحظة والخطة"));
    });
}

// A discussion of only spaces or line breaks counts as empty and leaves the sheet open, while the
// next action may stay blank. The trimming is for this test alone: the draft keeps the text as
// typed. The handler is copied first because the sheet, and this widget with it, may be gone after
// close().
void LogOutreachNoteSheet::save() {
    if (m_discussion->toPlainText().trimmed().isEmpty()) return;
    const std::function<void()> onSave = m_onSave;
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    if (onSave) onSave();
}
