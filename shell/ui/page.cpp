#include "shell/ui/page.h"

#include "core/l10n/locale_controller.h"

Page::Page(QWidget* parent) : QWidget(parent) {
    // Connected before the subclass exists; by the time the signal arrives the override is in place.
    connect(&LocaleController::instance(), &LocaleController::languageChanged, this, [this] { retranslate(); });
}

void bindRetranslate(QObject* owner, std::function<void()> fn) {
    fn();
    QObject::connect(&LocaleController::instance(), &LocaleController::languageChanged, owner,
                     [fn = std::move(fn)] { fn(); });
}
