#include "shell/ui/accessible_name.h"

#include "core/l10n/bilingual.h"
#include "shell/ui/page.h"

#include <QWidget>

void nameIconButton(QWidget* button, const QString& english, const QString& arabic) {
    bindRetranslate(button, [button, english, arabic] {
        const QString name = tr2(english, arabic);
        button->setAccessibleName(name);
        button->setToolTip(name);
    });
}
