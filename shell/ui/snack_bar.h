#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// The floating message at the bottom of the window, shown for 4 s: red for a failure, green for a success,
// navy for plain information, the primary blue for a hint in the brand's colour. The window has one queue:
// a message shown while another is on screen waits for it, so every message shows in the order it came, each
// for its full time. replace() is for the rare text that must take the place of the one on screen.
//   SnackBar::showError(this, state.error);  SnackBar::showSuccess(this, QStringLiteral("Saved"));
class SnackBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { info, success, error, primary };
    static constexpr int kLifetimeMs = 4000;

    static SnackBar* show(QWidget* anchor, const QString& text, Kind kind = Kind::info);
    static SnackBar* showError(QWidget* anchor, const QString& text) { return show(anchor, text, Kind::error); }
    static SnackBar* showSuccess(QWidget* anchor, const QString& text) { return show(anchor, text, Kind::success); }
    // A message in a colour of its own (a notice that is neither the app's failure red nor its success green).
    static SnackBar* show(QWidget* anchor, const QString& text, const QColor& background);
    // Shows at once, dismissing the message on screen; the waiting ones keep their turn after it.
    static SnackBar* replace(QWidget* anchor, const QString& text, Kind kind = Kind::info);
    // The message on screen in the window of anchor, if any.
    static SnackBar* current(QWidget* anchor);
    // The messages waiting for their turn in the window of anchor, oldest first.
    static QList<SnackBar*> waiting(QWidget* anchor);
    // Takes away every message of every window, on screen and waiting (a sign-out: what one account was told is
    // never shown to the next).
    static void dismissAll();

    static QColor colorOf(Kind kind);

    Kind kind() const { return m_kind; }
    QString text() const;
    QColor background() const { return m_background.isValid() ? m_background : colorOf(m_kind); }
    // How long it stays once on screen; the timer is a child named "snackBarTimer".
    int lifetimeMs() const;
    bool isWaiting() const { return m_waiting; }
    // Dressing for the few bars whose look is their own: a colour other than their kind's (the kind stays), and a
    // white leading icon with the text in bold (a confirmation).
    void setBackground(const QColor& background);
    void setLeadingIcon(const QPixmap& icon);
    bool isBold() const;
    QLabel* leadingIcon() const { return m_icon; }
    // Takes it away (on screen or waiting); the next waiting message then shows.
    void dismiss();
    // For a notice the user must not miss: it stays this long once on screen, and a click closes it earlier.
    void holdUntilClosed(int lifetimeMs);

protected:
    void mousePressEvent(QMouseEvent* event) override;

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* host, const QString& text, Kind kind);
    static QList<SnackBar*> waitingOn(QWidget* host);
    static SnackBar* enqueue(QWidget* anchor, const QString& text, Kind kind, bool replacing);
    void start();
    void place();

    Kind m_kind;
    QString m_text;
    QColor m_background;
    QLabel* m_label;
    QLabel* m_icon = nullptr;
    QTimer* m_timer;
    quint64 m_sequence;
    bool m_waiting = true;
    bool m_closable = false;
};
