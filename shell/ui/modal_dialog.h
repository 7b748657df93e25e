#pragma once

#include "shell/ui/window_overlay.h"

#include <QColor>
#include <QString>

class PageViewport;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A dialog inside the window: a centred card over the dimmed page, with a title row, a body and a row of
// buttons at the end. The card is never taller than its window: a body taller than the room scrolls between the
// title and the buttons, which stay in view. Esc and a click on the dimmed page close it unless it is not dismissible.
// It deletes itself once closed, and closes with the widget it was opened for.
//
//   auto* dialog = new ModalDialog(this);
//   dialog->setTitle(tr2("Adjust", "تعديل"));
//   dialog->body()->addWidget(field);
//   connect(dialog->addButton(tr2("Cancel", "إلغاء")), &QPushButton::clicked, dialog, &ModalDialog::close);
//   dialog->open();
class ModalDialog : public WindowOverlay {
    Q_OBJECT
public:
    struct Options {
        bool dismissible = true;
        int maxWidth = 440;
        double radius = 16;
        // A border around the card; none when invalid.
        QColor border;
    };

    explicit ModalDialog(QWidget* anchor, Options options);
    explicit ModalDialog(QWidget* anchor) : ModalDialog(anchor, Options{}) {}

    // Opens a dialog around a content widget that brings its own title and buttons; the content closes it
    // through ModalDialog::of(this)->close().
    static ModalDialog* open(QWidget* anchor, QWidget* content);
    // The dialog that holds widget, or nullptr.
    static ModalDialog* of(const QWidget* widget);
    QWidget* content() const { return m_content; }

    // The title, in the given colour (the surface's text colour when invalid), after an optional icon.
    void setTitle(const QString& text, const QColor& color = {}, const QPixmap& icon = {});
    QLabel* titleLabel() const { return m_title; }
    QVBoxLayout* body() const { return m_body; }
    // A text button; filled ones are drawn in their colour with white text.
    QPushButton* addButton(const QString& text, const QColor& fill = {});
    QFrame* panel() const { return m_panel; }

    void open();
    bool isClosed() const { return m_closed; }

public slots:
    void close();

signals:
    void closed();

protected:
    // Esc; closes when the dialog is dismissible.
    virtual void escapePressed();
    void closeAtOnce() override { close(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPanel();

    Options m_options;
    QFrame* m_panel;
    QLabel* m_icon;
    QLabel* m_title;
    QVBoxLayout* m_body;
    QWidget* m_bodyHolder;
    PageViewport* m_bodyViewport;
    QHBoxLayout* m_buttons;
    QWidget* m_content = nullptr;
    bool m_closed = false;
};
