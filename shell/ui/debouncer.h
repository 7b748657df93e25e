#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;

// Runs the latest call once the input has been quiet for the delay (search and preview fields, 400 to 600 ms).
//   m_search = new Debouncer(std::chrono::milliseconds(500), this);
//   connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_search->call([this, t] { find(t); }); });
class Debouncer : public QObject {
    Q_OBJECT
public:
    explicit Debouncer(std::chrono::milliseconds delay, QObject* parent = nullptr);

    // Replaces any pending call and starts the delay again.
    void call(std::function<void()> action);
    // Drops the pending call.
    void cancel();
    // Runs the pending call now.
    void flush();
    bool isPending() const;
    std::chrono::milliseconds delay() const;
    // Changes the delay; a pending call then waits the new delay from now.
    void setDelay(std::chrono::milliseconds delay);

private:
    QTimer* m_timer;
    std::function<void()> m_pending;
};
