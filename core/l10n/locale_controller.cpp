#include "core/l10n/locale_controller.h"

#include "core/l10n/app_localizations.h"

#include <QPointer>

LocaleController::LocaleController(std::shared_ptr<SecureStorage> storage, QObject* parent)
    : QObject(parent), m_storage(std::move(storage)) {
    loadSavedLanguage();
}

LocaleController& LocaleController::instance() {
    static LocaleController controller(nullptr);
    return controller;
}

std::shared_ptr<SecureStorage> LocaleController::storage() const {
    return m_storage ? m_storage : SecureStorage::installed();
}

void LocaleController::publish(const QString& language) {
    if (language == m_language) return;
    const QString previous = m_language;
    m_language = language;
    emit languageChanged(previous, m_language);
}

QCoro::Task<void> LocaleController::setLanguage(QString code) {
    if (code == m_language || !AppLocalizations::Delegate::isSupported(code)) co_return;
    ++m_choices;
    publish(code);
    const std::shared_ptr<SecureStorage> storage = this->storage();
    if (!storage) co_return;
    try {
        co_await keyring::write(storage, QString::fromLatin1(kStorageKey), code);
    } catch (...) {
        // The switch holds for this run; the next start comes up in the last stored language.
    }
}

QCoro::Task<void> LocaleController::loadSavedLanguage() {
    const std::shared_ptr<SecureStorage> storage = this->storage();
    if (!storage) co_return;
    QPointer<LocaleController> self(this);
    const quint64 choicesBefore = m_choices;
    std::optional<QString> stored;
    try {
        stored = co_await keyring::read(storage, QString::fromLatin1(kStorageKey));
    } catch (...) {
        // An unreadable or silent storage leaves the app in English for this run (or in the language chosen
        // meanwhile).
        co_return;
    }
    if (!self || self->m_choices != choicesBefore || !stored) co_return;
    if (*stored == QLatin1String("ar") || *stored == QLatin1String("en")) self->publish(*stored);
}
