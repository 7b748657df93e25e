#pragma once

#include "platform/engine/kestrel_engine.h"

#include <QBasicTimer>
#include <QLibrary>
#include <QWidget>

#include <string>
#include <vector>

// Starts the engine on the bundle's project ("data" beside the program) and makes its view controller, which
// loads the application library and makes the process's application object from it. None, after the engine's
// report on standard error, when the project is incomplete or the application library cannot be started.
KestrelViewControllerRef createEngineViewController(const std::vector<std::string>& arguments, const QSize& size);

// The Linux host's one window: the counterpart of the Windows runner's host window. It shows the engine's view as
// its content, registers the native plug-ins and shows itself once the engine reports the first frame. Unlike the
// runner, it is made after the view controller: a widget needs the application object, and that comes with the
// application library, which the program does not link.
class LinuxHostWindow : public QWidget {
    Q_OBJECT
  public:
    // Takes over the view controller; it ends with the window or when the window is closed.
    explicit LinuxHostWindow(KestrelViewControllerRef viewController);
    ~LinuxHostWindow() override;

    // Places the window, hidden, at the origin and size (logical pixels, kept inside the screen's available area)
    // with the engine's view inside and the plug-ins registered; false when the controller has no engine or view,
    // or a plug-in cannot be found.
    bool createWindow(const QString& title, const QPoint& origin, const QSize& size);
    // Shows the window; true when it was visible before.
    bool showNormalWindow();

  signals:
    void firstFrameShown(bool wasVisible);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    static void firstFrameCallback(void* window);
    bool registerNativePlugins(KestrelEngineRef engine);
    void destroyViewController();
    // Places the window at the asked-for box, kept inside the screen's available area.
    void keepInsideScreen();
    QMargins frameMargins() const;

    KestrelViewControllerRef m_viewController = nullptr;
    QLibrary m_plugins;
    QRect m_wanted;
    QMargins m_frameFitted;
    QBasicTimer m_frameWatch;
    int m_frameChecks = 0;
};
