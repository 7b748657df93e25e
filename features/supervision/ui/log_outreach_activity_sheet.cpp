/*
 * Collects an outcome and notes about one user and passes them to a callback, without storing or
 * sending anything itself. The constructor builds a scrolling column and fills it from the given
 * values; the texts are set in the retranslate callback so they follow the language. Saving reads
 * the fields, closes the surrounding sheet and then calls the handler, in that order.
 */
#include "features/supervision/ui/log_outreach_activity_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "features/supervision/ui/sheet_body_scroll.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

LogOutreachActivitySheet::LogOutreachActivitySheet(FollowUpUser user, QString outcome, QString notes,
                                                   SaveHandler onSave, QWidget* parent)
    : QWidget(parent), m_user(std::move(user)), m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("LogOutreachActivitySheet"));
    // The fields scroll when the sheet is shorter than they are, so the button stays reachable.
    auto* body = new QWidget(this);
    auto* column = outreachSheetColumn(body);
    m_title = outreachSheetTitle(this);
    column->addWidget(m_title);
    m_target = new QLabel(this);
    m_target->setFont(appFont(14, 600));
    m_target->setWordWrap(true);
    column->addWidget(m_target);
    m_outcome = new QComboBox(this);
    m_outcome->setObjectName(QStringLiteral("OutreachOutcomeMenu"));
    auto* outcomeField = new FormField(m_outcome, this);
    column->addWidget(outcomeField);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("OutreachNotesField"));
    m_notes->setPlainText(notes);
    // Room for three lines plus 20 pixels: a line spacing of 18 gives 74.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 3 + 20);
    auto* notesField = new FormField(m_notes, this);
    column->addWidget(notesField);
    column->addSpacing(6);
    m_save = outreachSheetButton(kBrandBlue, this);
    column->addWidget(m_save);
    // A sheet taller than its fields keeps them together at the top.
    column->addStretch(1);
    fillSheetWithScrolledBody(this, body);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    // The given outcome has to be in the menu before the callback below reads the menu back.
    // Otherwise that read would find nothing and fall back to "contacted", losing the outcome of a
    // kept draft.
    fillOutreachMenu(m_outcome, outreachOutcomeOptions(), outcome);
    bindRetranslate(this, [this, outcomeField, notesField] {
        m_title->setText(tr2("Log Outreach Activity", "توثيق نتيجة الاتصال والمتابعة"));
        m_target->setText(tr2("Target:", "العميل:") + QLatin1Char(' ') + m_user.fullName);
        outcomeField->setLabel(tr2("Outcome Status", "حالة التواصل والنتيجة"));
        notesField->setLabel(tr2("Follow-up Notes & Objections", "ملاحظات والتزامات المتابعة"));
        // Refilled for the new language around the value now chosen, not the one the sheet started
        // with, so a switch keeps the user's choice.
        fillOutreachMenu(m_outcome, outreachOutcomeOptions(), outreachMenuValue(m_outcome, QStringLiteral("contacted")));
        m_save->setText(tr2("Save Outreach Activity", "حفظ النشاط بالسجل"));
    });
}

// Everything needed is copied to locals before closing, because closing may end this widget's
// life; no member may be touched after close(). Outside a BottomSheet there is nothing to close
// and the handler still runs.
void LogOutreachActivitySheet::save() {
    const SaveHandler onSave = m_onSave;
    const QString outcome = outreachMenuValue(m_outcome, QStringLiteral("contacted"));
    const QString notes = m_notes->toPlainText().trimmed();
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    if (onSave) onSave(outcome, notes);
}
