#include "features/marketing/ui/confirm_delete_dialog.h"

#include "core/theme/text_styles.h"
#include "features/marketing/ui/lead_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDeleteDialog::ConfirmDeleteDialog(std::function<void()> onConfirm, bool warning, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr), m_onConfirm(std::move(onConfirm)) {
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("QDialog { background: white; border-radius: 16px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    auto* heading = new QHBoxLayout;
    if (warning) {
        auto* icon = new QLabel(this);
        icon->setPixmap(leadIconPixmap(QStringLiteral("warning"), 26, QColor(0xF4, 0x43, 0x36)));
        heading->addWidget(icon);
    }
    m_title = new QLabel(this);
    m_title->setFont(appFont(18, 700));
    m_title->setWordWrap(true);
    if (warning) m_title->setStyleSheet(QStringLiteral("color: #F44336;"));
    heading->addWidget(m_title, 1);
    layout->addLayout(heading);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setFont(appFont(14));
    m_text->setMinimumWidth(320);
    layout->addWidget(m_text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(this);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #616161;"
                                           " padding: 8px 14px; font-weight: 600; }"));
    m_confirm = new QPushButton(this);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { background: #F44336; border: none; color: white;"
                                            " border-radius: 10px; padding: 8px 16px; font-weight: 700; }"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ConfirmDeleteDialog::confirm);
}

void ConfirmDeleteDialog::showOver() {
    adjustSize();
    QDialog::open();
}

void ConfirmDeleteDialog::confirm() {
    // The action outlives the dialog, which goes away as it closes.
    auto action = std::move(m_onConfirm);
    accept();
    if (action) action();
}
