#pragma once

#include "shell/ui/window_overlay.h"

#include <QCoro/QCoroTask>
#include <QSize>
#include <QVariant>

class PageViewport;
class QVariantAnimation;

// The modal sheet that rises from the bottom of the window over a dimmed page: top corners of 28, a drag
// handle, the content below it. It is never taller than its window: a content taller than the room scrolls
// inside the sheet, so its last button stays within reach in a short window. Esc, a click on the dimmed page or close()
// without a value end it with no result (an invalid QVariant). The content ends it with a value through
// BottomSheet::of(this)->close(value).
//
//   auto* sheet = BottomSheet::open(this, new CountryPickerList);
//   QVariant picked = co_await sheet->result();      // or connect to finished()
class BottomSheet : public WindowOverlay {
    Q_OBJECT
public:
    struct Options {
        // The panel may take the whole height (up to the top of the window) instead of fitting its content.
        bool fullHeight = false;
        // No panel, handle or corners of its own: the content paints itself (it still sits at the bottom).
        bool transparent = false;
        // Esc and a click outside close it.
        bool dismissible = true;
        // The drag handle at the top of the panel.
        QSize handle{32, 4};
    };

    static BottomSheet* open(QWidget* anchor, QWidget* content, Options options);
    static BottomSheet* open(QWidget* anchor, QWidget* content) { return open(anchor, content, Options{}); }
    // The sheet that holds widget, or nullptr.
    static BottomSheet* of(const QWidget* widget);
    // What a sheet's content measures a share of the window against: the sheet (which covers the window's content)
    // once the content is in one, else the content's parent. The content's own parent is the sheet's scroll area.
    static const QWidget* hostOf(const QWidget* content);

    QWidget* content() const { return m_content; }
    bool isFinished() const { return m_finished; }

    // Ends the sheet with a result (none when invalid); the sheet goes away.
    void close(QVariant result = {});
    // The result once the sheet has ended.
    QCoro::Task<QVariant> result();

signals:
    void finished(QVariant result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeAtOnce() override { close(); }

private:
    BottomSheet(QWidget* anchor, QWidget* content, Options options);
    QRect panelRect() const;
    void layoutPanel();

    QWidget* m_content;
    PageViewport* m_viewport;
    Options m_options;
    bool m_finished = false;
    QVariant m_result;
    QVariantAnimation* m_rise;
};
