#pragma once

// What the tenant walks share: pictures in both languages and widths, and the page the router shows.
#include "core/theme/root_app.h"
#include "shell/router/app_router.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QString>
#include <QTest>

// Pictures of what is on screen in both languages, wide and narrow, for a person to look at.
inline void shootTurnkey(RootApp* root, const QString& name) {
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        for (const int width : {1280, 600}) {
            root->resize(width, 800);
            // Sheets rise and cards fade in over a few hundred milliseconds.
            QTest::qWait(450);
            e2e::settle();
            saveScreenshot(root, QStringLiteral("turnkey_%1_%2_%3").arg(name, QString::fromLatin1(language)).arg(width));
        }
    }
    switchLanguageForTests(QStringLiteral("en"));
    root->resize(1280, 800);
    e2e::settle();
}

template <class T>
inline T* turnkeyPage(AppRouter& router) {
    T* page = nullptr;
    e2e::waitFor([&] { return (page = qobject_cast<T*>(router.currentPage())) != nullptr; });
    return page;
}

