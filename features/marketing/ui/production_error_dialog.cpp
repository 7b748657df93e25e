/*
 * Builds a modal card around an error text, with one button to copy it and one to close. The Close
 * button and Esc both end in dismiss, which runs the opener's callback and then closes, while
 * copying leaves the dialog open.
 */
#include "features/marketing/ui/production_error_dialog.h"

#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "shell/ui/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor productionErrorRed(0xF4, 0x43, 0x36);
}

ProductionErrorDialog::ProductionErrorDialog(QString error, std::function<void()> onClose, QWidget* anchor)
    : ModalDialog(anchor, Options{.dismissible = false, .maxWidth = 520, .border = productionErrorRed}),
      m_error(std::move(error)),
      m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("ProductionErrorDialog"));
    setTitle(QStringLiteral("Production Error"), productionErrorRed,
             leadIconPixmap(QStringLiteral("warning"), 24, productionErrorRed));

    // Reads m_error, because the parameter was already moved from in the initializer list.
    m_text = new QPlainTextEdit(m_error, panel());
    m_text->setReadOnly(true);
    // Comes after setReadOnly, which sets interaction flags of its own; this order keeps selection
    // by keyboard as well as by mouse.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono(QStringLiteral("Courier"));
    // Lets Qt pick another fixed-width font where Courier is not installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(11);
    m_text->setFont(mono);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F5F5F5; color: #212121; border: none;"
                                         " border-radius: 8px; padding: 8px; }"));
    // The error box is 40 % of the window high, whatever the length of the text.
    const QWidget* host = parentWidget();
    // A window 800 high gives a box of 320; without a host, or with one that has no height yet, it
    // is 300.
    m_text->setFixedHeight(host && host->height() > 0 ? host->height() * 2 / 5 : 300);
    body()->addWidget(m_text, 1);

    m_close = addButton(QStringLiteral("Close"));
    m_close->setStyleSheet(QStringLiteral("QPushButton { color: #757575; background: transparent; border: none;"
                                          " padding: 8px 16px; font-weight: 600; }"));
    m_copy = addButton(QStringLiteral("Copy Error"), QColor(0x44, 0x8A, 0xFF));
    m_copy->setIcon(leadIcon(QStringLiteral("content_copy"), 18, Qt::white));

    connect(m_copy, &QPushButton::clicked, this, &ProductionErrorDialog::copyError);
    connect(m_close, &QPushButton::clicked, this, &ProductionErrorDialog::dismiss);
}

ProductionErrorDialog* ProductionErrorDialog::open(QWidget* anchor, const QString& error,
                                                   std::function<void()> onClose) {
    auto* dialog = new ProductionErrorDialog(error, std::move(onClose), anchor);
    // The static open hides the base class's method of the same name, so that one has to be named
    // in full.
    dialog->ModalDialog::open();
    return dialog;
}

void ProductionErrorDialog::copyError() {
    // Copies the whole error, whatever part of it is selected in the box.
    QGuiApplication::clipboard()->setText(m_error);
    SnackBar::show(this, QStringLiteral("Error copied to clipboard! Send this to the Dev Team."), QColor(0x4C, 0xAF, 0x50));
}

void ProductionErrorDialog::dismiss() {
    // A click or Esc that arrives after the close must not run the callback a second time.
    if (isClosed()) return;
    // The callback may be empty. It runs while the dialog is still open.
    if (m_onClose) m_onClose();
    close();
}

// Esc takes the same way out as the button, so the callback is not skipped.
void ProductionErrorDialog::escapePressed() { dismiss(); }
