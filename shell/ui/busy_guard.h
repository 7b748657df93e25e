#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

// Keeps a control that sends or launches from doing it twice: while a hold runs, a second press gets no hold
// and the attached controls are off. Holds may carry a key (one per record) so that two records can run at
// once while the same record cannot. A hold outlives the guard safely: a coroutine keeps it across its awaits
// and the screen owning the guard may go first.
//
//   BusyGuard m_deleting;  m_deleting.attach(m_deleteButton);
//   QCoro::Task<void> remove() {
//       BusyGuard::Hold hold = m_deleting.tryHold();
//       if (!hold) co_return;
//       co_await workspace->deleteLead(id);
//   }
class BusyGuard {
  public:
    class Hold {
      public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

        explicit operator bool() const { return static_cast<bool>(m_state); }
        // Ends the hold now (the controls come back on); later calls do nothing.
        void release();

      private:
        friend class BusyGuard;
        struct State;
        Hold(std::shared_ptr<State> state, QString key);
        std::shared_ptr<State> m_state;
        QString m_key;
    };

    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // A control that is off while any hold of this guard runs.
    void attach(QWidget* control);
    // Called whenever a hold starts or ends (a screen that paints the busy state itself).
    void onChange(std::function<void()> changed);

    // A hold when nothing under the key runs; an empty one (false) while it does.
    Hold tryHold(const QString& key = QString());
    // A hold that runs beside the others under the same key: work that may overlap and is counted, so the
    // guard stays busy until the last one ends.
    Hold join(const QString& key = QString());
    bool isBusy() const;
    bool isBusy(const QString& key) const;

  private:
    std::shared_ptr<Hold::State> m_state;
};

struct BusyGuard::Hold::State {
    std::multiset<QString> running;
    std::vector<QPointer<QWidget>> controls;
    std::function<void()> changed;
    void apply();
};
