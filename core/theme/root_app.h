#pragma once

#include <QString>
#include <QWidget>

// The top of the UI: the app's theme, its title and the router's page stack, following the chosen language.
// A language change flips the layout direction of the whole app at once; pages keep their state and set their
// texts again in retranslate() (shell/ui/page.h). It holds no state of its own.
class RootApp : public QWidget {
    Q_OBJECT
public:
    explicit RootApp(QWidget* parent = nullptr);

    static QString title();

private:
    QWidget* m_content = nullptr;
};

// Keeps the application's layout direction on the language in force (right to left for Arabic) from now on.
// RootApp calls it; widget tests that switch languages without a RootApp call it too. Idempotent.
void followLanguageDirection();
