/*
 * Lets the user pick a message template for one person, edit the text, and copy it or open it in
 * WhatsApp. The constructor receives the first message ready made and builds the controls, while
 * their captions are set in the retranslate callback. Choosing a template fetches a new text into
 * the message field. Copying and launching both read that field, so they use the text as edited.
 */
#include "features/supervision/ui/whatsapp_dispatcher_sheet.h"

#include "core/async/disposable_entry.h"
#include "core/l10n/bilingual.h"
#include "core/theme/text_styles.h"
#include "features/supervision/state/users_outreach_controller.h"
#include "features/supervision/ui/outreach_sheet_parts.h"
#include "features/supervision/ui/sheet_body_scroll.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/external_links.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/style_color.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QColor whatsAppSheetGreen(0x25, 0xD3, 0x66);

// Lines 1.5 apart, as the message will read in the chat.
void whatsAppSheetSpaceLines(QPlainTextEdit* field) {
    // Formats only the blocks present at the call, so it has to run again after each
    // setPlainText(). Merging changes the line height, 150 percent, and leaves other block
    // properties alone.
    QTextCursor cursor(field->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

}  // namespace

WhatsAppDispatcherSheet::WhatsAppDispatcherSheet(std::shared_ptr<UsersOutreachController> controller,
                                                 FollowUpUser user, QString message, QWidget* parent)
    : QWidget(parent), m_controller(operationRef(controller)), m_user(std::move(user)) {
    setObjectName(QStringLiteral("WhatsAppDispatcherSheet"));
    // The fields scroll when the sheet is shorter than they are, so the button stays reachable.
    auto* body = new QWidget(this);
    auto* column = outreachSheetColumn(body);
    m_title = outreachSheetTitle(this);
    column->addWidget(m_title);
    m_caption = new QLabel(this);
    m_caption->setFont(appFont(13, 600));
    column->addWidget(m_caption);
    m_template = new QComboBox(this);
    m_template->setObjectName(QStringLiteral("WhatsAppTemplateMenu"));
    column->addWidget(m_template);

    auto* info = outreachInfoBox(this, nullptr);
    auto* infoRow = new QHBoxLayout;
    // The cast is unchecked and holds only while outreachInfoBox() gives its box a QVBoxLayout.
    static_cast<QVBoxLayout*>(info->layout())->addLayout(infoRow);
    m_name = new QLabel(m_user.fullName, info);
    m_name->setFont(appFont(14, 700));
    // With its width hint ignored, a long name cannot widen the sheet or squeeze the number beside
    // it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_number = new QLabel(info);
    m_number->setFont(appFont(13, 600));
    m_number->setStyleSheet(QStringLiteral("color: #616161;"));
    infoRow->addWidget(m_name, 1);
    infoRow->addWidget(m_number);
    column->addWidget(info);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setFont(appFont(12, 600));
    column->addWidget(m_messageLabel);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("WhatsAppMessageField"));
    m_message->setPlainText(message);
    whatsAppSheetSpaceLines(m_message);
    // Room for six lines at 1.5 spacing plus 20 pixels: a line spacing of 16 gives 16 * 1.5 * 6 +
    // 20 = 164.
    m_message->setFixedHeight(int(QFontMetrics(m_message->font()).lineSpacing() * 1.5 * 6) + 20);
    column->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_copy = new QPushButton(this);
    m_copy->setObjectName(QStringLiteral("WhatsAppCopy"));
    m_copy->setFixedHeight(52);
    m_copy->setCursor(Qt::PointingHandCursor);
    // The style sheet's height excludes the border: 49 + 1.5 + 1.5 = 52, the fixed height set
    // above.
    m_copy->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #0088FE; border: 1.5px solid #0088FE;"
                                         " border-radius: 12px; font-weight: 700; padding: 0 10px;"
                                         " min-height: 49px; max-height: 49px; }"));
    m_launch = outreachSheetButton(whatsAppSheetGreen, this);
    m_launch->setObjectName(QStringLiteral("WhatsAppLaunch"));
    buttons->addWidget(m_copy, 1);
    buttons->addWidget(m_launch, 2);
    column->addLayout(buttons);
    // A sheet taller than its fields keeps them together at the top.
    column->addStretch(1);
    fillSheetWithScrolledBody(this, body);

    connect(m_copy, &QPushButton::clicked, this, [this] { copy(); });
    connect(m_launch, &QPushButton::clicked, this, [this] { launch(); });
    // activated fires on the user's choice only, so refilling the menu in code starts no fetch. It
    // also fires when the current entry is picked again, which loads that template afresh.
    connect(m_template, &QComboBox::activated, this,
            [this](int) { chooseTemplate(outreachMenuValue(m_template, QStringLiteral("welcome"))); });

    bindRetranslate(this, [this] {
        m_title->setText(tr2("Smart WhatsApp Outreach Dispatcher", "مرسل رسائل واتساب الذكي"));
        m_caption->setText(tr2("Select Message Template:", "اختر قالب الرسالة المناسب:"));
        // Refilled with m_chosen so the selection survives a change of language. The message field
        // is not touched here, so edits survive too.
        fillOutreachMenu(m_template, whatsAppTemplateOptions(), m_chosen);
        m_number->setText(ltr(m_user.contactNumber()));
        m_messageLabel->setText(tr2("Message Content (Editable) *", "نص الرسالة (قابل للتعديل الفوري) *"));
        m_copy->setText(tr2("Copy", "نسخ النص"));
        m_launch->setText(tr2("Launch WhatsApp", "فتح في واتساب"));
    });
}

QCoro::Task<void> WhatsAppDispatcherSheet::chooseTemplate(QString templateKind) {
    // The sheet may be closed during the fetch, so self is tested before any member is read after
    // the co_await.
    QPointer<WhatsAppDispatcherSheet> self(this);
    m_chosen = templateKind;
    const RequestTicket ticket = m_templateLoads.issue();
    // Kept in the coroutine's own frame, because the sheet and its m_controller may be gone before
    // the reply comes.
    const auto controller = operationRef(m_controller);
    const auto payload = co_await controller->fetchWhatsAppPayload(m_user.id, templateKind);
    // Only the reply to the latest choice replaces the text.
    if (!self || !m_templateLoads.accept(ticket) || !payload) co_return;
    // Overwrites any edits made by hand; a failed fetch returns earlier and leaves them.
    m_message->setPlainText(payload->messagePreview);
    whatsAppSheetSpaceLines(m_message);
}

void WhatsAppDispatcherSheet::copy() {
    QGuiApplication::clipboard()->setText(m_message->toPlainText());
    SnackBar::show(m_anchor ? m_anchor.data() : this, tr2("Copied!", "تم نسخ النص!"), SnackBar::Kind::primary);
}

void WhatsAppDispatcherSheet::launch() {
    // Number and text are taken before the close, which may destroy the sheet and its field;
    // afterwards only these locals are used.
    const QString number = m_user.contactNumber();
    const QString text = m_message->toPlainText();
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close();
    openWhatsApp(number, text);
}
