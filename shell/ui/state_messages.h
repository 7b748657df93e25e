#pragma once

#include "core/models/outcome.h"
#include "core/startup/detached_task.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// How the outcome of what a user started reaches that user, wherever the user is when it arrives: on the page
// that started it while that page is on top, through the window's one queue while another page covers it or
// after it has closed. Each outcome shows once.

// The text of a holder's record before and after a change.
struct MessageChange {
    std::optional<QString> previous;
    std::optional<QString> current;
    bool isNew() const { return current && current != previous; }
};

// The order the two texts are looked at in; a screen whose record may carry both keeps its own order.
enum class MessageOrder { successFirst, errorFirst };

// Whose texts a holder carries: those of this page alone (its own holder and the sheets over it), or those of
// every page that works on it (a workspace several pages share).
enum class HolderUse { thisPage, shared };

// The message watch of a page over its holder's records. A new success text shows on green, a new error text on
// red, and after each the holder's texts are cleared. While the page is on top it shows every new text. While
// another page covers it, it shows the texts of its own holder, and of a shared holder only while one of its own
// operations runs: what the page above started is that page's to show. An operation or load the page starts
// clears the holder's stale texts first, so that the same failure twice is told twice.
//   m_messages.emplace(this, m_controller.get(), HolderUse::thisPage, [c = operationRef(m_controller)] {
//       c->clearMessages();
//   });
//   connect(feed, &Feed::stateChanged, this, [this](auto& before, auto& now) {
//       m_messages->show({before.successMessage, now.successMessage}, {before.errorMessage, now.errorMessage});
//   });
//   OwnedOperation owned = m_messages->own();  co_await feed->coach(id, text);
using OwnedOperation = std::shared_ptr<void>;

class StateMessageWatch {
  public:
    StateMessageWatch(QWidget* page, const QObject* holder, HolderUse use, std::function<void()> clear,
                      MessageOrder order = MessageOrder::successFirst);
    // A page gone with operations still running leaves their texts to the pages that remain.
    ~StateMessageWatch();
    StateMessageWatch(const StateMessageWatch&) = delete;
    StateMessageWatch& operator=(const StateMessageWatch&) = delete;

    void show(const MessageChange& success, const MessageChange& error);
    // A page that tells failures in a dialog of its own instead of the red bar; the dialog clears the texts.
    void presentErrorsWith(std::function<void(const QString&)> present) { m_presentError = std::move(present); }
    // Marks an operation or load of this page as running until the answer (and every copy of it) is let go.
    [[nodiscard]] OwnedOperation own();
    // Marks a load of this page as running, as own() does; what it publishes stays this page's also once the page
    // has gone: a load of a page the user has left tells nobody, and the pages that remain leave its texts alone.
    [[nodiscard]] OwnedOperation ownLoad();
    bool ownsRunning() const { return *m_running > 0; }
    // Starts an operation of this page (start answers its task) and holds it as the page's until it ends.
    template <class Start>
    void run(Start start) {
        OwnedOperation owned = own();
        startDetached(awaitOwned(std::move(owned), start()));
    }
    // The same for a load (see ownLoad).
    template <class Start>
    void runLoad(Start start) {
        OwnedOperation owned = ownLoad();
        startDetached(awaitOwned(std::move(owned), start()));
    }
    // A load of this page as a task of its own (for a refresh that waits for it), held as its load until it ends.
    template <class Start>
    QCoro::Task<void> loading(Start start) {
        OwnedOperation owned = ownLoad();
        return awaitOwned(std::move(owned), start());
    }
    // A page that shows some of its success texts in a dialog of its own (a text that carries a login): present
    // answers true when it has shown the text; the texts are cleared after it as after a bar.
    void presentSuccessWith(std::function<bool(const QString&)> present) { m_presentSuccess = std::move(present); }

  private:
    template <class T>
    static QCoro::Task<void> awaitOwned(OwnedOperation /*held until the end*/, QCoro::Task<T> operation) {
        co_await std::move(operation);
    }

    QWidget* m_page;
    const QObject* m_holder;
    HolderUse m_use;
    std::function<void()> m_clear;
    std::function<void(const QString&)> m_presentError;
    std::function<bool(const QString&)> m_presentSuccess;
    MessageOrder m_order;
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
};

// Marks an operation on holder whose outcome its sheet, dialog or page shows itself from the answer: until the
// answer is let go, the watches of the pages beneath leave the holder's new texts alone.
[[nodiscard]] OwnedOperation claimOutcome(const QObject* holder);

// Where an operation's own outcome is shown: on the page that started it while it lives, else in the window
// that held it (the user closed the page before the reply).
class OutcomeAnchor {
  public:
    explicit OutcomeAnchor(QWidget* page);
    QWidget* widget() const;

  private:
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_window;
};

// Shows an outcome's text (green for success, red for failure; nothing when it has none) and, when its reloads
// fail, their failure after it, once they end.
void showOutcome(const OutcomeAnchor& anchor, const Outcome& outcome);
// Only what follows the work: the reloads' failure, when they end.
void showFollowUp(const OutcomeAnchor& anchor, const Outcome& outcome);
// Awaits the operation and shows its outcome as above; answers it.
QCoro::Task<Outcome> showingOutcome(OutcomeAnchor anchor, QCoro::Task<Outcome> operation);
// The same, for a page that only tells the outcome: runs on by itself.
void showOutcomeWhenDone(QWidget* page, QCoro::Task<Outcome> operation);

// The failure text a list emptied by a failed load shows in place of its empty text: taken from the error text when
// the load turns failed, kept after that text has been told and cleared, dropped once a load no longer fails.
//   keepLoadFailure(m_loadFailure, previous.leadsFailed, current.leadsFailed, current.errorMessage);
void keepLoadFailure(std::optional<QString>& kept, bool wasFailed, bool failed, const std::optional<QString>& error);
