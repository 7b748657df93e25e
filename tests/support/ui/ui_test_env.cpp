/*
 * Puts the app theme on the test application once per process, follows the language direction on
 * each call, and switches language by waiting for the controller's coroutine and then processing
 * pending events.
 */
#include "tests/support/ui/ui_test_env.h"

#include "core/l10n/locale_controller.h"
#include "core/theme/app_theme.h"
#include "core/theme/root_app.h"

#include <QApplication>
#include <QCoro/QCoroTask>

void useAppLookForTests() {
    static bool applied = false;
    if (!applied) {
        applied = true;
        applyAppTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }
    followLanguageDirection();
}

void switchLanguageForTests(const QString& language) {
    useAppLookForTests();
    QCoro::waitFor(LocaleController::instance().setLanguage(language));
    QApplication::processEvents();
}
