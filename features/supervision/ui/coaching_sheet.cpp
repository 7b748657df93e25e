/*
 * Shows one field visit with a box for written guidance, and passes the trimmed text with the
 * visit's id to the callback given when the sheet was opened. Each edit is also announced through
 * a signal, so a listener can follow the draft. Two flags control sending: busy, which setBusy()
 * switches on and off, and dispatched, which is set once and then stays. Sending closes the sheet
 * first and calls the callback afterwards. A second button opens a WhatsApp chat with the
 * representative.
 */
#include "features/supervision/ui/coaching_sheet.h"

#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "features/supervision/ui/sheet_body_scroll.h"
#include "features/supervision/ui/supervision_icons.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/external_links.h"
#include "shell/ui/material_colors.h"
#include "shell/ui/page.h"
#include "shell/ui/style_color.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The transparent background lets the panel colour show behind the text. QColor::name() gives
// "#RRGGBB", so any alpha in the colour is dropped.
QLabel* coachingSheetLabel(int size, int weight, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(appFont(size, weight));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

// Takes the first text that is present and not empty: the facility, then the lead's name, then the
// word "Facility". A facility stored as an empty text therefore falls through to the lead's name.
// The sheet and the WhatsApp message share this choice.
QString coachingSheetTarget(const FieldVisitRecord& activity) {
    if (activity.leadFacility && !activity.leadFacility->isEmpty()) return *activity.leadFacility;
    if (activity.leadName && !activity.leadName->isEmpty()) return *activity.leadName;
    return QStringLiteral("Facility");
}

}  // namespace

// Takes over the visit and the callback, and builds all content in a separate body widget that is
// placed in a scroll area at the end. Texts that depend on the language are left to retranslate().
CoachingSheet::CoachingSheet(FieldVisitRecord activity, const QString& text, Dispatch dispatch, QWidget* parent)
    : QWidget(parent), m_activity(std::move(activity)), m_dispatch(std::move(dispatch)) {
    setObjectName(QStringLiteral("CoachingSheet"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(0);

    auto* icon = new QLabel(body);
    icon->setPixmap(shellIconPixmap(QStringLiteral("psychology"), 28, material::indigo));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_title = coachingSheetLabel(18, 800, QColor(0x1A, 0x1C, 0x1E), body);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addSpacing(16);

    auto* context = new QWidget(body);
    context->setObjectName(QStringLiteral("CoachingContext"));
    context->setAttribute(Qt::WA_StyledBackground, true);
    context->setStyleSheet(QStringLiteral("#CoachingContext { background: #F5F7FA; border-radius: 14px; }"));
    auto* contextColumn = new QVBoxLayout(context);
    contextColumn->setContentsMargins(14, 14, 14, 14);
    contextColumn->setSpacing(0);
    m_target = coachingSheetLabel(14, 700, QColor(0x1A, 0x1C, 0x1E), context);
    m_rep = coachingSheetLabel(13, 500, QColor(0x55, 0x5B, 0x66), context);
    m_notesHeading = coachingSheetLabel(13, 700, material::orange, context);
    m_notes = coachingSheetLabel(13, 400, QColor(0x33, 0x38, 0x40), context);
    QFont italic = m_notes->font();
    italic.setItalic(true);
    m_notes->setFont(italic);
    m_notes->setObjectName(QStringLiteral("CoachingNotes"));
    contextColumn->addWidget(m_target);
    contextColumn->addSpacing(4);
    contextColumn->addWidget(m_rep);
    contextColumn->addSpacing(8);
    contextColumn->addWidget(m_notesHeading);
    contextColumn->addWidget(m_notes);
    column->addWidget(context);
    column->addSpacing(16);

    m_fieldLabel = coachingSheetLabel(12, 600, QColor(0x55, 0x5B, 0x66), body);
    column->addWidget(m_fieldLabel);
    column->addSpacing(6);
    m_field = new QPlainTextEdit(body);
    m_field->setObjectName(QStringLiteral("CoachingField"));
    // Tab moves on to the buttons instead of inserting a tab character into the note.
    m_field->setTabChangesFocus(true);
    // Four lines plus 26 pixels for padding and border: a line spacing of 17 gives 17 * 4 + 26 =
    // 94.
    m_field->setFixedHeight(QFontMetrics(m_field->font()).lineSpacing() * 4 + 26);
    m_field->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: #F3F5F8; border: 1px solid #C9CED6;"
                       " border-radius: 14px; padding: 6px; }"
                       "QPlainTextEdit:focus { border: 2px solid #0088FE; }"));
    // Set before the signal is connected, so that filling in the initial text is not announced as
    // an edit.
    m_field->setPlainText(text);
    // Sends the text exactly as typed; trimming happens only on dispatch. The visit's id tells a
    // listener which draft changed.
    connect(m_field, &QPlainTextEdit::textChanged, this,
            [this] { emit textEdited(m_activity.id, m_field->toPlainText()); });
    column->addWidget(m_field);
    column->addSpacing(20);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_chat = new QPushButton(body);
    m_chat->setObjectName(QStringLiteral("CoachingChatRep"));
    m_chat->setIcon(leadIcon(QStringLiteral("chat"), 18, material::green));
    m_chat->setMinimumHeight(48);
    m_chat->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: #1A1C1E; border: 1px solid #C9CED6;"
                       " border-radius: 12px; font-weight: 700; padding: 0 8px; min-height: 46px; }"
                       "QPushButton:disabled { color: #9AA0A8; }"));
    // Without a representative there is nobody to write to; chatRep() checks the same condition.
    m_chat->setEnabled(m_activity.rep.has_value());
    connect(m_chat, &QPushButton::clicked, this, [this] { chatRep(); });
    m_send = new QPushButton(body);
    m_send->setObjectName(QStringLiteral("CoachingDispatch"));
    m_send->setIcon(supervisionIcon(QStringLiteral("send"), 18, Qt::white));
    m_send->setMinimumHeight(48);
    m_send->setDefault(true);
    m_send->setStyleSheet(
        QStringLiteral("QPushButton { background: #0088FE; color: white; border: none;"
                       " border-radius: 12px; font-weight: 700; padding: 0 8px; min-height: 46px; }"
                       "QPushButton:disabled { background: #9CCBF5; }"));
    connect(m_send, &QPushButton::clicked, this, [this] { dispatchCoaching(); });
    row->addWidget(m_chat, 1);
    row->addWidget(m_send, 2);
    column->addLayout(row);
    column->addStretch(1);

    fillSheetWithScrolledBody(this, body);
    // Kept because sizeHint() measures the body.
    m_body = body;
    // Comes after all labels exist, since retranslate() writes to each of them.
    bindRetranslate(this, [this] { retranslate(); });
}

BottomSheet* CoachingSheet::open(QWidget* anchor, FieldVisitRecord activity, const QString& text, bool busy,
                                 Dispatch dispatch) {
    auto* sheet = new CoachingSheet(std::move(activity), text, std::move(dispatch));
    // Applied before the sheet is shown, so the send button does not appear enabled while a
    // dispatch is still running.
    sheet->setBusy(busy);
    BottomSheet* frame = BottomSheet::open(anchor, sheet, BottomSheet::Options{.handle = {40, 4}});
    // Focus is set once the frame has taken the sheet in, so the user can start typing at once.
    sheet->m_field->setFocus();
    return frame;
}

QString CoachingSheet::titleText() const { return m_title->text(); }

// Rebuilds the texts from the stored visit. The note in the input is left alone, so changing the
// language does not lose it.
void CoachingSheet::retranslate() {
    m_title->setText(tr2("Direct Coaching & Supervision", "توجيه إداري وتدريب فوري للمندوب"));
    m_target->setText(tr2("Target:", "الهدف:") + QLatin1Char(' ') + coachingSheetTarget(m_activity));
    m_rep->setText(tr2("Representative:", "المندوب:") + QLatin1Char(' ') +
                   (m_activity.rep ? m_activity.rep->fullName : QStringLiteral("Field Rep")));
    m_notesHeading->setText(tr2("Rep Notes & Client Objections:", "ملاحظات المندوب واعتراضات العميل:"));
    m_notes->setText(m_activity.notes.isEmpty() ? tr2("No notes logged.", "لا توجد ملاحظات مسجلة") : m_activity.notes);
    m_fieldLabel->setText(
        tr2("Enter coaching note, closing strategy, or support *", "اكتب توجيهك، خطة الإغلاق، أو الدعم المطلوب *"));
    m_field->setAccessibleName(tr2("Coaching guidance", "التوجيه"));
    m_field->setPlaceholderText(tr2("E.g., Offer them special Net-30 terms and I will follow up tomorrow.",
                                    "مثال: اعرض عليهم خصم 10% على أول طلبية صيدلية وسأتدخل بالاتصال غداً."));
    m_chat->setText(tr2("Chat Rep", "واتساب المندوب"));
    m_send->setText(tr2("Dispatch Coaching", "إرسال التوجيه والإشعار"));
}

// The message is in Arabic whatever the interface language. With no representative the name is
// left empty, but chatRep() returns before reaching that case.
QString CoachingSheet::whatsAppMessage(const FieldVisitRecord& activity) {
    const QString rep = activity.rep ? activity.rep->fullName : QString();
    return QStringLiteral("مرحباً ") + rep + QStringLiteral("، بخصوص زيارتك لـ ") + coachingSheetTarget(activity) +
           QStringLiteral("، نحتاج للتنسيق لإغلاق الصفقة.");
}

QCoro::Task<void> CoachingSheet::chatRep() {
    if (!m_activity.rep) co_return;
    // The representative's username is used as the WhatsApp number. Number and message are locals
    // of the coroutine, so they do not depend on the sheet staying open.
    const QString number = m_activity.rep->username;
    const QString message = whatsAppMessage(m_activity);
    co_await openWhatsApp(number, message);
}

void CoachingSheet::setBusy(bool busy) {
    m_busy = busy;
    // The end of a busy spell does not enable the button again once this sheet has sent its note.
    m_send->setEnabled(!busy && !m_dispatched);
}

// Reached from both the button and Ctrl+Enter. A blank note does nothing and leaves the sheet
// open.
void CoachingSheet::dispatchCoaching() {
    // The keyboard path bypasses the disabled button, so both flags are checked here as well.
    if (m_busy || m_dispatched) return;
    const QString text = m_field->toPlainText().trimmed();
    if (text.isEmpty()) return;
    // Set before closing, so that a second click or key press while the sheet goes away cannot
    // send the note twice.
    m_dispatched = true;
    m_send->setEnabled(false);
    // The id and the callback are copied because closing may destroy the sheet; after the close
    // only locals are used. An empty callback is skipped.
    const qint64 id = m_activity.id;
    Dispatch dispatch = m_dispatch;
    if (BottomSheet* frame = BottomSheet::of(this)) frame->close();
    if (dispatch) dispatch(id, text);
}

void CoachingSheet::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Enter sends from inside the multi-line field.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        dispatchCoaching();
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent widgets.
    QWidget::keyPressEvent(event);
}

// Asks for the full height of the body instead of the hint of the layout that scrolls it, plus 8
// pixels: a body of 600 gives 608. The sheet then scrolls only when it is given less room than
// that.
QSize CoachingSheet::sizeHint() const { return {QWidget::sizeHint().width(), m_body->sizeHint().height() + 8}; }
