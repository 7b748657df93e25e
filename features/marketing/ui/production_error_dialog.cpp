#include "features/marketing/ui/production_error_dialog.h"

#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"
#include "shell/ui/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QColor kRed(0xF4, 0x43, 0x36);
}

ProductionErrorDialog::ProductionErrorDialog(QString error, std::function<void()> onClose, QWidget* parent)
    : QDialog(parent), m_error(std::move(error)), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("ProductionErrorDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Production Error"));
    setStyleSheet(QStringLiteral("#ProductionErrorDialog { background: white; border: 2px solid #F44336;"
                                 " border-radius: 16px; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto* title = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(leadIconPixmap(QStringLiteral("warning"), 24, kRed));
    auto* heading = new QLabel(QStringLiteral("Production Error"));
    heading->setFont(appFont(18, 700));
    heading->setStyleSheet(QStringLiteral("color: #F44336;"));
    title->addWidget(icon);
    title->addWidget(heading, 1);
    layout->addLayout(title);

    m_text = new QPlainTextEdit(m_error);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono(QStringLiteral("Courier"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(11);
    m_text->setFont(mono);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F5F5F5; color: #212121; border: none;"
                                         " border-radius: 8px; padding: 8px; }"));
    // The error box is 40 % of the screen high, whatever the length of the text.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    m_text->setFixedHeight(screen ? screen->availableGeometry().height() * 2 / 5 : 300);
    m_text->setMinimumWidth(360);
    layout->addWidget(m_text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QPushButton { color: #757575; background: transparent; border: none;"
                                          " padding: 8px 16px; font-weight: 600; }"));
    m_copy = new QPushButton(leadIcon(QStringLiteral("content_copy"), 18, Qt::white), QStringLiteral("Copy Error"));
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #448AFF; border: none;"
                                         " border-radius: 10px; padding: 8px 16px; font-weight: 700; }"));
    buttons->addWidget(m_close);
    buttons->addWidget(m_copy);
    layout->addLayout(buttons);

    connect(m_copy, &QPushButton::clicked, this, &ProductionErrorDialog::copyError);
    connect(m_close, &QPushButton::clicked, this, &ProductionErrorDialog::reject);
}

ProductionErrorDialog* ProductionErrorDialog::open(QWidget* parent, const QString& error,
                                                   std::function<void()> onClose) {
    auto* dialog = new ProductionErrorDialog(error, std::move(onClose), parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(520, dialog->sizeHint().height());
    dialog->QDialog::open();
    return dialog;
}

void ProductionErrorDialog::copyError() {
    QGuiApplication::clipboard()->setText(m_error);
    SnackBar::showSuccess(this, QStringLiteral("Error copied to clipboard! Send this to the Dev Team."));
}

void ProductionErrorDialog::reject() {
    if (m_onClose) m_onClose();
    QDialog::reject();
}
