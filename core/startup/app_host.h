#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// What the application library needs of the program that hosts it: somewhere to show its root view, and a way
// to tell the host that the held-back first frame may be drawn. The engine fills these in before it calls the
// application's entry; tests fill them with recorders.
struct AppHostHooks {
    std::function<void(QWidget*)> showRootView;
    std::function<void()> firstFrameReleased;
    // Where the root view will be shown, when the host says so: the root view is built there from the start.
    std::function<QWidget*()> rootViewParent;
    // The host program's "ProductVersion" ("1.1.2+2"); empty when the host has none.
    QString productVersion;
    // The engine's asset folder (the bundle's data/kestrel_assets); empty when no engine hosts the app.
    QString assetsPath;
};

AppHostHooks& appHostHooks();

// Holds back the first frame until releaseFirstFrame; the release reaches the host exactly once.
void holdFirstFrame();
void releaseFirstFrame();
bool isFirstFrameReleased();
// True from holdFirstFrame until the release.
bool isFirstFrameHeld();
// Runs work once the held first frame has been let through: at once when it already has, else right after the
// release reaches the host, so that the host's frame is asked for before the work starts.
void afterFirstFrameReleased(std::function<void()> work);
// Runs work from the event loop once the released first frame is out: the release asks the host for its frame,
// and work posted after it starts only when that frame has been drawn.
void afterFirstFrameOut(std::function<void()> work);
// Tests that start the app more than once in one process.
void resetFirstFrameForTesting();
