#pragma once

#include "core/models/outcome.h"
#include "core/storage/session_generation.h"
#include "core/startup/detached_task.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class SnackBar;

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
// clears the holder's stale texts first, so that the same failure twice is told twice. A text is told once
// however many pages watch the holder. What a press starts goes through tellingOutcome instead, which tells its
// outcome also when the page has closed meanwhile; the watch is for loads and what they leave in the record.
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
    // A page gone with operations still running ends their claims: the pages that remain tell what comes (a load
    // it left running keeps its failures to itself, see ownLoad).
    ~StateMessageWatch();
    StateMessageWatch(const StateMessageWatch&) = delete;
    StateMessageWatch& operator=(const StateMessageWatch&) = delete;

    void show(const MessageChange& success, const MessageChange& error);
    // A page that tells failures in a dialog of its own instead of the red bar; the dialog clears the texts.
    void presentErrorsWith(std::function<void(const QString&)> present) { m_presentError = std::move(present); }
    // Marks an operation or load of this page as running until the answer (and every copy of it) is let go.
    [[nodiscard]] OwnedOperation own();
    // Marks a load of this page as running, as own() does; once the page has gone, the failures the holder
    // publishes until the load ends are taken for that load's and told by nobody (a load of a page the user has
    // left tells nobody); the other pages' success texts still show.
    [[nodiscard]] OwnedOperation ownLoad();
    bool ownsRunning() const { return *m_running > 0; }
    // Starts work of this page (start answers its task) and holds it as the page's until it ends; what a press
    // starts goes through tell/telling instead, so that its outcome outlives the page.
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
    // An operation a press on this page starts, on the outcome route (see tellingOutcome): its outcome is told
    // once, wherever the user is when it ends; while the page is on top, in this watch's own way (its dialogs).
    template <class Start>
    QCoro::Task<Outcome> telling(Start start);
    // The same, running on by itself.
    template <class Start>
    void tell(Start start);
    // A page that shows some of its success texts in a dialog of its own (a text that carries a login): present
    // answers true when it has shown the text; the texts are cleared after it as after a bar.
    void presentSuccessWith(std::function<bool(const QString&)> present) { m_presentSuccess = std::move(present); }

    // A text kept while a sheet's or page's claimed operation ran, told now unless that operation told it (told:
    // it told an outcome of the same kind); cleared either way.
    void tellKept(bool isError, const QString& text, bool told);

  private:
    void consider(bool isError, const MessageChange& change);
    void present(bool isError, const QString& text);
    // Shows an outcome of the route the watch's way, while the page is on top; false when it leaves it to the bars.
    std::function<bool(const Outcome&)> presenter();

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
    // Lets a kept text know whether its watch is still there.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

// Marks an operation on holder whose outcome its sheet, dialog or page shows itself from the answer: until the
// answer is let go, the watches of the pages beneath leave the holder's new texts alone, and a page that runs a
// load of its own on the holder keeps the texts that come meanwhile until then; what the answer told is not told
// again. tellingOutcome takes this claim itself.
[[nodiscard]] OwnedOperation claimOutcome(const QObject* holder);

// An operation started by a press, carried from the press to its end: its page (weakly), the page's window and
// the session it was started under. Its outcome shows on the page while the page lives, in the window's one queue
// once the page has closed, and nowhere once the session has ended (a sign-out, or another account signed in).
class OutcomeAnchor {
  public:
    explicit OutcomeAnchor(QWidget* page);
    OutcomeAnchor(QWidget* page, SessionTicket since);
    // Where the outcome shows now; null once the session ended or the window went.
    QWidget* widget() const;
    // The page while it lives and its session holds.
    QWidget* page() const;
    bool sessionHolds() const { return m_since.holds(); }
    const SessionTicket& session() const { return m_since; }

  private:
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_window;
    SessionTicket m_since;
};

// Shows an outcome's text (green for success, red for failure; nothing when it has none) and, when its reloads
// fail, their failure after it, once they end; nothing once the anchor's session ended. Answers the bar it put up,
// for a page that dresses it.
SnackBar* showOutcome(const OutcomeAnchor& anchor, const Outcome& outcome);
// Only what follows the work: the reloads' failure, when they end.
void showFollowUp(const OutcomeAnchor& anchor, const Outcome& outcome);
// Awaits the operation and shows its outcome as above. Answers it, or, once the session ended, an outcome with
// nothing to say (superseded, not ok): what the page does next on a success is not done for another account.
QCoro::Task<Outcome> showingOutcome(OutcomeAnchor anchor, QCoro::Task<Outcome> operation);
// The same, for a page that only tells the outcome: runs on by itself.
void showOutcomeWhenDone(QWidget* page, QCoro::Task<Outcome> operation);

// Dressing for the bar of an outcome whose look is its own (a colour, an icon), on the page and in the window alike.
using OutcomeDress = std::function<void(SnackBar&, const Outcome&)>;

namespace outcomeRoute {
// The operations on the route whose outcome is not told yet.
int inFlight();
// present, when given, may show the outcome its own way and answers whether it did.
QCoro::Task<Outcome> tell(OutcomeAnchor anchor, OwnedOperation claimed, QCoro::Task<Outcome> operation,
                          std::function<bool(const Outcome&)> present = {}, OutcomeDress dress = {});
}

// The outcome route of an operation a press starts: start answers the operation's task, its Outcome; holder is
// the holder the operation publishes its texts on too (null when none). The operation is started under a claim
// on the holder, so the watches leave its texts alone and the outcome is told once, here, from what the operation
// answered, wherever the user is by then (see OutcomeAnchor); a holder that has retired with its page meanwhile
// does not matter. Answers as showingOutcome. A page that acts on the answer checks itself first:
//   const Outcome saved = co_await tellingOutcome(this, controller.get(), [&] { return controller->save(f); });
//   if (!self || !saved) co_return;
// Inside a co_await, capture by reference: g++ 12 destroys a closure that owns values (a shared_ptr, a QString)
// twice when it is a temporary of the awaited expression. start runs before the first suspension, so the
// references are still good.
template <class Start>
QCoro::Task<Outcome> tellingOutcome(QWidget* page, const QObject* holder, Start start, OutcomeDress dress = {}) {
    OutcomeAnchor anchor(page);
    OwnedOperation claimed = holder ? claimOutcome(holder) : nullptr;
    return outcomeRoute::tell(std::move(anchor), std::move(claimed), start(), {}, std::move(dress));
}
// The same for a page that only tells the outcome: runs on by itself.
template <class Start>
void tellOutcomeWhenDone(QWidget* page, const QObject* holder, Start start, OutcomeDress dress = {}) {
    startDetached([](QCoro::Task<Outcome> told) -> QCoro::Task<void> { co_await std::move(told); }(
        tellingOutcome(page, holder, std::move(start), std::move(dress))));
}

template <class Start>
QCoro::Task<Outcome> StateMessageWatch::telling(Start start) {
    OutcomeAnchor anchor(m_page);
    OwnedOperation claimed = claimOutcome(m_holder);
    if (m_clear) m_clear();
    return outcomeRoute::tell(std::move(anchor), std::move(claimed), start(), presenter());
}

template <class Start>
void StateMessageWatch::tell(Start start) {
    startDetached([](QCoro::Task<Outcome> told) -> QCoro::Task<void> { co_await std::move(told); }(
        telling(std::move(start))));
}

// The failure text a list emptied by a failed load shows in place of its empty text: taken from the error text when
// the load turns failed, kept after that text has been told and cleared, dropped once a load no longer fails.
//   keepLoadFailure(m_loadFailure, previous.leadsFailed, current.leadsFailed, current.errorMessage);
void keepLoadFailure(std::optional<QString>& kept, bool wasFailed, bool failed, const std::optional<QString>& error);
