#pragma once

#include "core/storage/secure_storage.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>

// The app-wide holder of the chosen language, "en" or "ar", kept in secure storage across runs. It starts in
// English and reads the stored choice in the background; every change is published with the previous and the
// new language.
class LocaleController : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kStorageKey = "enterprise_app_language";

    // Sets English and starts reading the stored choice without waiting for it. Without a storage of its own the
    // controller uses the one installed at each operation.
    explicit LocaleController(std::shared_ptr<SecureStorage> storage, QObject* parent = nullptr);

    // The app-wide controller, created on first use and kept for the run; it keeps the choice in the installed
    // secure storage.
    static LocaleController& instance();

    const QString& language() const { return m_language; }
    QLocale locale() const { return QLocale(m_language); }
    bool isArabic() const { return m_language == QLatin1String("ar"); }

    // Switches at once and then stores the choice; a failed write keeps the switch for this run only. The
    // language in force and any language other than "en" or "ar" change nothing.
    QCoro::Task<void> setLanguage(QString code);

    // Applies a stored "en" or "ar"; anything else, nothing stored or an unreadable storage leaves the language
    // as it is. A choice made while the read is under way wins over the stored value.
    QCoro::Task<void> loadSavedLanguage();

signals:
    void languageChanged(const QString& previous, const QString& current);

private:
    void publish(const QString& language);
    std::shared_ptr<SecureStorage> storage() const;

    std::shared_ptr<SecureStorage> m_storage;
    QString m_language = QStringLiteral("en");
    // Counts the user's choices, so that a stored value read from before the latest choice is not applied.
    quint64 m_choices = 0;
};
