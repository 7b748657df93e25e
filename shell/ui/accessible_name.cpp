/*
 * Gives controls their spoken names, and some of them tooltips, in two languages. Each helper
 * picks the text with tr2 inside a bindRetranslate callback, so a language change runs the same
 * naming code again. The two general helpers call nameButtonsByWhatTheyShow before binding.
 */
#include "shell/ui/accessible_name.h"

#include "core/l10n/bilingual.h"
#include "shell/ui/page.h"
#include "shell/ui/pressable_access.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

void nameIconButton(QWidget* button, const QString& english, const QString& arabic) {
    nameButtonsByWhatTheyShow();
    bindRetranslate(button, [button, english, arabic] {
        const QString name = tr2(english, arabic);
        button->setAccessibleName(name);
        button->setToolTip(name);
    });
}

void nameControl(QWidget* control, const QString& english, const QString& arabic) {
    nameButtonsByWhatTheyShow();
    bindRetranslate(control, [control, english, arabic] { control->setAccessibleName(tr2(english, arabic)); });
}

void nameClearButton(QLineEdit* field) {
    // Enabling comes first because it creates the action that the callback searches for.
    field->setClearButtonEnabled(true);
    bindRetranslate(field, [field] {
        // Qt makes the button on demand and names neither it nor its action.
        const QString name = tr2(QStringLiteral("Clear"), QStringLiteral("مسح"));
        // This is Qt's internal object name for the clear action; if nothing carries it, the list
        // is empty and nothing is renamed.
        const QList<QAction*> clears = field->findChildren<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
        for (QAction* action : clears) {
            action->setText(name);
            action->setToolTip(name);
        }
        // Only the clear action's own button: a search icon beside it keeps its name.
        for (QToolButton* button : field->findChildren<QToolButton*>()) {
            if (clears.contains(button->defaultAction())) button->setAccessibleName(name);
        }
    });
}

void nameAction(QWidget* owner, QAction* action, const QString& english, const QString& arabic) {
    // The action is captured as a bare pointer, so it must live as long as owner's binding.
    bindRetranslate(owner, [action, english, arabic] {
        action->setText(tr2(english, arabic));
        action->setToolTip(tr2(english, arabic));
    });
}
