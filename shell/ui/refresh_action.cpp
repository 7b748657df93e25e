#include "shell/ui/refresh_action.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QShortcut>
#include <QToolButton>

QToolButton* addRefreshAffordance(QWidget* page, std::function<void()> onRefresh) {
    auto shared = std::make_shared<std::function<void()>>(std::move(onRefresh));
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, [shared] { (*shared)(); });

    auto* button = new QToolButton(page);
    button->setObjectName(QStringLiteral("refreshButton"));
    button->setIcon(kitIcon(KitIcon::refresh, appTheme().colors.onSurfaceVariant));
    button->setIconSize(QSize(22, 22));
    QObject::connect(button, &QToolButton::clicked, page, [shared] { (*shared)(); });
    bindRetranslate(button, [button] {
        button->setToolTip(tr2("Refresh (F5)", "تحديث (F5)"));
        button->setAccessibleName(tr2("Refresh", "تحديث"));
    });
    return button;
}
