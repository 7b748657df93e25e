/*
 * Builds the title, text and two buttons for asking about a campaign's deletion, as a plain widget
 * to be placed inside a ModalDialog. The two answers take different routes: cancelling looks up
 * the surrounding dialog and closes it, while deleting only emits a signal. The widget neither
 * deletes anything nor knows which campaign is meant, so its listener must hold that.
 */
#include "features/marketing/ui/delete_campaign_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/modal_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The parts are created in the order the header declares them, with this widget as parent, so Qt
// destroys them along with it.
DeleteCampaignDialog::DeleteCampaignDialog(QWidget* parent)
    : QWidget(parent),
      m_title(new QLabel(QStringLiteral("Delete Campaign?"), this)),
      m_body(new QLabel(QStringLiteral("Are you sure? This cannot be undone. Only empty campaigns can be deleted."), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_delete(new QPushButton(QStringLiteral("DELETE"), this)) {
    setObjectName(QStringLiteral("DeleteCampaignDialog"));
    // Besides the text, this fixes the button row, which would otherwise be mirrored on an Arabic
    // page.
    setLayoutDirection(Qt::LeftToRight);  // English in both languages
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_title->setFont(appFont(20, 700));
    m_body->setFont(appFont(14));
    m_body->setWordWrap(true);
    m_body->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    layout->addWidget(m_title);
    layout->addWidget(m_body);
    auto* buttons = new QHBoxLayout;
    // Takes up the free width, which pushes both buttons to the right edge.
    buttons->addStretch(1);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: "
                                           "8px 16px; }")
                                .arg(appTheme().colors.primary.name()));
    m_delete->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                           "10px; padding: 8px 18px; }")
                                .arg(AppColors::errorRed.name()));
    // The order of this list is the order on screen: Cancel first, then DELETE.
    for (QPushButton* button : {m_cancel, m_delete}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(appFont(14, 700));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The dialog is looked up at the time of the click, not in the constructor, when this
        // widget may not yet be inside one. Without a surrounding dialog the click does nothing.
        if (auto* dialog = ModalDialog::of(this)) dialog->close();
    });
    // A signal connected to a signal: the click is passed on directly, and closing is up to the
    // listener.
    connect(m_delete, &QPushButton::clicked, this, &DeleteCampaignDialog::confirmed);
}

QString DeleteCampaignDialog::titleText() const { return m_title->text(); }
QString DeleteCampaignDialog::bodyText() const { return m_body->text(); }
