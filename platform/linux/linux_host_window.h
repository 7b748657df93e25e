#pragma once

#include "platform/engine/kestrel_engine.h"

#include <QWidget>

#include <string>
#include <vector>

// The Linux host's one window: the counterpart of the Windows runner's host window. It starts the engine on the
// application library, shows the engine's view as its content, registers the native plug-ins and shows itself
// once the engine reports the first frame.
class LinuxHostWindow : public QWidget {
    Q_OBJECT
  public:
    explicit LinuxHostWindow(std::vector<std::string> arguments);
    ~LinuxHostWindow() override;

    // Creates the window hidden at the origin and size (logical pixels) and the engine's view inside it; false
    // when the view cannot be made.
    bool createWindow(const QString& title, const QPoint& origin, const QSize& size);
    // Shows the window; true when it was visible before.
    bool showNormalWindow();

  signals:
    void firstFrameShown(bool wasVisible);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    static void firstFrameCallback(void* window);
    void destroyViewController();

    std::vector<std::string> m_arguments;
    KestrelViewControllerRef m_viewController = nullptr;
};
