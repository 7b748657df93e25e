#pragma once

#include "shell/ui/window_overlay.h"

// A dialog in the window itself: a white panel (corners of 20, at most 440 px wide) centred over the dimmed
// page. Esc or a click on the dimmed page closes it like close(). It never runs an event loop of its own:
// the content acts through its buttons and closes it.
//   auto* dialog = ModalDialog::open(this, new DeleteCampaignDialog);
class ModalDialog : public WindowOverlay {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 440;

    static ModalDialog* open(QWidget* anchor, QWidget* content);
    // The dialog that holds widget, or nullptr.
    static ModalDialog* of(const QWidget* widget);

    QWidget* content() const { return m_content; }
    bool isClosed() const { return m_closed; }
    // Hides the dialog at once and deletes it later; emits closed once.
    void close();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ModalDialog(QWidget* anchor, QWidget* content);
    void layoutPanel();

    QWidget* m_content;
    bool m_closed = false;
};
