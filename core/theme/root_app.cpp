/*
 * Builds the top-level widget: theme first, then title and language direction, then the installed
 * content in a layout without margins. followLanguageDirection() applies the current language at
 * once and connects to the language signal, so later changes go through the same applyDirection().
 */
#include "core/theme/root_app.h"

#include "core/l10n/locale_controller.h"
#include "core/logging/logging.h"
#include "core/theme/app_theme.h"
#include "core/theme/root_content.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

void applyDirection(const QString& language) {
    QLocale::setDefault(QLocale(language));
    QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace

void followLanguageDirection() {
    static bool following = false;
    LocaleController& locale = LocaleController::instance();
    applyDirection(locale.language());
    // Each call applies the current language again, but only the first connects; further
    // connections would repeat the work on every change.
    if (following) return;
    following = true;
    QObject::connect(&locale, &LocaleController::languageChanged, qApp,
                     [](const QString&, const QString& current) { applyDirection(current); });
}

QString RootApp::title() { return QStringLiteral("ترلون | Trellon CRM"); }

RootApp::RootApp(QWidget* parent) : QWidget(parent) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyAppThemeOnce(*app);
    QGuiApplication::setApplicationDisplayName(title());
    setWindowTitle(title());
    setObjectName(QStringLiteral("RootApp"));
    setAutoFillBackground(true);
    followLanguageDirection();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The slot is read once, here: a factory must be installed before this constructor runs to
    // appear in this widget.
    m_content = createRootContent(this);
    if (!m_content) {
        logWarning(QStringLiteral("RootApp has no content installed; showing an empty page"));
        m_content = new QWidget(this);
    }
    layout->addWidget(m_content);
    resize(1280, 720);
}
