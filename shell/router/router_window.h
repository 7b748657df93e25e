#pragma once

#include <QPointer>
#include <QWidget>

class AppRouter;
class CaptionStrip;

// The router's view as the app's window content. Once a caption strip has taken the system's title bar away,
// a page that draws no strip of its own (the notifications centre, the profile page, a later splash) gets one
// here above it, so the frameless window can always be moved, minimised and closed.
class RouterWindow : public QWidget {
    Q_OBJECT
public:
    explicit RouterWindow(AppRouter* router, QWidget* parent = nullptr);

    // Nothing until a page has needed the strip.
    CaptionStrip* captionStrip() const { return m_caption; }

private:
    void refreshCaption();

    QPointer<AppRouter> m_router;
    CaptionStrip* m_caption = nullptr;
};
