#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// The floating message at the bottom of the window, shown for 4 s: red for a failure, green for a success,
// navy for plain information, brand blue for a notice about the record at hand. A new message replaces the one
// on screen.
//   SnackBar::showError(this, state.error);  SnackBar::showSuccess(this, QStringLiteral("Saved"));
class SnackBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { info, success, error, brand };
    static constexpr int kLifetimeMs = 4000;

    static SnackBar* show(QWidget* anchor, const QString& text, Kind kind = Kind::info);
    static SnackBar* showError(QWidget* anchor, const QString& text) { return show(anchor, text, Kind::error); }
    static SnackBar* showSuccess(QWidget* anchor, const QString& text) { return show(anchor, text, Kind::success); }
    // The message on screen in the window of anchor, if any.
    static SnackBar* current(QWidget* anchor);

    static QColor colorOf(Kind kind);

    Kind kind() const { return m_kind; }
    QString text() const;
    QColor background() const { return colorOf(m_kind); }
    // How long it stays; the timer is a child named "snackBarTimer".
    int lifetimeMs() const;
    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* host, const QString& text, Kind kind);
    void place();

    Kind m_kind;
    QLabel* m_label;
    QTimer* m_timer;
};
