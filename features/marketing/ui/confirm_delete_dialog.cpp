/*
 * Supplies the common frame and behaviour of a deletion question, leaving the wording to
 * subclasses. The constructor creates the text label and both buttons empty, and a subclass fills
 * them and calls setHeading. Cancelling just closes; confirming takes the stored action out,
 * closes, and then runs it.
 */
#include "features/marketing/ui/confirm_delete_dialog.h"

#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor confirmDeleteRed(0xF4, 0x43, 0x36);
}

ConfirmDeleteDialog::ConfirmDeleteDialog(std::function<void()> onConfirm, bool warning, QWidget* anchor)
    : ModalDialog(anchor), m_onConfirm(std::move(onConfirm)), m_warning(warning) {
    m_text = new QLabel(panel());
    m_text->setWordWrap(true);
    m_text->setFont(appFont(14));
    body()->addWidget(m_text);
    // Cancel is added before the confirm button, and both start without text until the subclass's
    // retranslate sets it.
    m_cancel = addButton(QString());
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #616161;"
                                           " padding: 8px 14px; font-weight: 600; }"));
    m_confirm = addButton(QString(), confirmDeleteRed);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::close);
    connect(m_confirm, &QPushButton::clicked, this, &ConfirmDeleteDialog::confirm);
}

void ConfirmDeleteDialog::setHeading(const QString& text) {
    if (m_warning)
        setTitle(text, confirmDeleteRed, leadIconPixmap(QStringLiteral("warning"), 26, confirmDeleteRed));
    else
        setTitle(text);
}

void ConfirmDeleteDialog::confirm() {
    // A repeated confirm after closing stops here, so the action is not run twice.
    if (isClosed()) return;
    // The action outlives the dialog, which goes away as it closes.
    auto action = std::move(m_onConfirm);
    // From here on the members may not be relied on, so only the local action is used; an empty
    // one is skipped.
    close();
    if (action) action();
}
