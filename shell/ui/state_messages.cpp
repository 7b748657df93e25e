#include "shell/ui/state_messages.h"

#include "core/startup/detached_task.h"
#include "shell/router/top_page.h"
#include "shell/ui/snack_bar.h"

#include <QApplication>
#include <QHash>
#include <QTimer>

#include <array>

namespace {

// A text a watch keeps while a claimed operation on its holder runs.
struct KeptText {
    std::weak_ptr<char> alive;
    StateMessageWatch* watch;
    bool isError;
    QString text;
    // A page beneath that owns nothing: the text is the claimer's; the watch only clears it afterwards.
    bool clearOnly = false;
};

// How many outcomes of each kind (success, failure) the kit has told: a claim that ends after one of a kind was
// told knows the texts of that kind kept meanwhile for the same outcome.
std::array<quint64, 2>& outcomesTold() {
    static std::array<quint64, 2> told{0, 0};
    return told;
}

// An operation running now whose outcome someone has taken on: a watch's own operation or load, or a sheet's,
// dialog's or page's that tells its outcome from the answer (claimed).
struct Claim {
    enum class Kind { own, load, claimed };
    Kind kind;
    const StateMessageWatch* watch;
    // A load whose page has gone: the failures meanwhile are taken for its own.
    bool orphaned = false;
    std::vector<KeptText> kept;
    std::array<quint64, 2> toldAtStart = outcomesTold();
};

QMultiHash<const QObject*, std::shared_ptr<Claim>>& claims() {
    static QMultiHash<const QObject*, std::shared_ptr<Claim>> running;
    return running;
}

std::shared_ptr<Claim> firstClaimed(const QObject* holder) {
    for (auto it = claims().find(holder); it != claims().end() && it.key() == holder; ++it) {
        if ((*it)->kind == Claim::Kind::claimed) return *it;
    }
    return nullptr;
}

void release(const QObject* holder, const std::shared_ptr<Claim>& claim) {
    auto& running = claims();
    for (auto it = running.find(holder); it != running.end() && it.key() == holder; ++it) {
        if (*it == claim) {
            running.erase(it);
            break;
        }
    }
    if (claim->kept.empty()) return;
    // Another claimed operation still runs: the texts wait for it too.
    if (const auto next = firstClaimed(holder)) {
        for (KeptText& text : claim->kept) next->kept.push_back(std::move(text));
        return;
    }
    const std::array<quint64, 2> told = outcomesTold();
    for (const KeptText& text : std::exchange(claim->kept, {})) {
        if (!text.alive.lock()) continue;
        const size_t kind = text.isError ? 1 : 0;
        text.watch->tellKept(text.isError, text.text, text.clearOnly || told[kind] > claim->toldAtStart[kind]);
    }
}

OwnedOperation claim(const QObject* holder, Claim::Kind kind, const StateMessageWatch* watch) {
    auto made = std::make_shared<Claim>();
    made->kind = kind;
    made->watch = watch;
    claims().insert(holder, made);
    return OwnedOperation(nullptr, [holder, made](void*) { release(holder, made); });
}

// The texts told in this turn of the event loop, by holder: a holder's publish reaches all its watches in one
// turn, and the first that tells a text tells it for all.
QHash<const QObject*, QStringList>& toldThisTurn() {
    static QHash<const QObject*, QStringList> told;
    return told;
}

QString toldKey(bool isError, const QString& text) { return (isError ? QLatin1Char('e') : QLatin1Char('s')) + text; }

bool firstTelling(const QObject* holder, bool isError, const QString& text) {
    auto& told = toldThisTurn();
    QStringList& texts = told[holder];
    const QString key = toldKey(isError, text);
    if (texts.contains(key)) return false;
    if (told.size() == 1 && texts.isEmpty()) QTimer::singleShot(0, qApp, [] { toldThisTurn().clear(); });
    texts.append(key);
    return true;
}

// Whether the window of where shows or holds this very text now.
bool inQueue(QWidget* where, SnackBar::Kind kind, const QString& text) {
    QList<SnackBar*> queued = SnackBar::waiting(where);
    if (SnackBar* current = SnackBar::current(where)) queued.prepend(current);
    for (const SnackBar* bar : queued) {
        if (bar->kind() == kind && bar->text() == text) return true;
    }
    return false;
}

int& runningOutcomes() {
    static int running = 0;
    return running;
}

struct RunningOutcome {
    RunningOutcome() { ++runningOutcomes(); }
    ~RunningOutcome() { --runningOutcomes(); }
    RunningOutcome(const RunningOutcome&) = delete;
    RunningOutcome& operator=(const RunningOutcome&) = delete;
};

}  // namespace

int outcomeRoute::inFlight() { return runningOutcomes(); }

OwnedOperation claimOutcome(const QObject* holder) { return claim(holder, Claim::Kind::claimed, nullptr); }

StateMessageWatch::StateMessageWatch(QWidget* page, const QObject* holder, HolderUse use, std::function<void()> clear,
                                     MessageOrder order)
    : m_page(page), m_holder(holder), m_use(use), m_clear(std::move(clear)), m_order(order) {}

StateMessageWatch::~StateMessageWatch() {
    // The page's operations tell nothing more through it; its loads running on keep their failures to themselves.
    auto& running = claims();
    for (auto it = running.find(m_holder); it != running.end() && it.key() == m_holder;) {
        Claim& claimed = **it;
        if (claimed.watch != this) {
            ++it;
            continue;
        }
        if (claimed.kind == Claim::Kind::load) {
            claimed.orphaned = true;
            claimed.watch = nullptr;
            ++it;
        } else {
            it = running.erase(it);
        }
    }
}

void StateMessageWatch::show(const MessageChange& success, const MessageChange& error) {
    if (m_order == MessageOrder::successFirst) {
        consider(false, success);
        consider(true, error);
    } else {
        consider(true, error);
        consider(false, success);
    }
}

void StateMessageWatch::consider(bool isError, const MessageChange& change) {
    if (!change.isNew()) return;
    const QString& text = *change.current;
    if (ownsRunning()) {
        // A sheet or page tells its claimed operation's outcome itself: this page's texts wait for it to end, and
        // what it told is not told twice.
        if (const auto claimed = firstClaimed(m_holder)) {
            claimed->kept.push_back(KeptText{m_alive, this, isError, text});
            return;
        }
    } else {
        // While another's operation on the holder runs, its texts are that one's to show.
        for (auto it = claims().find(m_holder); it != claims().end() && it.key() == m_holder; ++it) {
            if ((*it)->watch == this) continue;
            if ((*it)->kind == Claim::Kind::claimed) {
                (*it)->kept.push_back(KeptText{m_alive, this, isError, text, true});
                return;
            }
            if (!(*it)->orphaned || isError) return;
        }
        if (m_use == HolderUse::shared && !isOnTopPage(m_page)) return;
    }
    present(isError, text);
}

void StateMessageWatch::present(bool isError, const QString& text) {
    if (!firstTelling(m_holder, isError, text)) return;
    if (!isError) {
        if (!m_presentSuccess || !m_presentSuccess(text)) SnackBar::showSuccess(m_page, text);
        if (m_clear) m_clear();
        return;
    }
    if (m_presentError) {
        m_presentError(text);
        return;
    }
    SnackBar::showError(m_page, text);
    if (m_clear) m_clear();
}

void StateMessageWatch::tellKept(bool isError, const QString& text, bool told) {
    if (told || inQueue(m_page, isError ? SnackBar::Kind::error : SnackBar::Kind::success, text)) {
        if (m_clear) m_clear();
        return;
    }
    present(isError, text);
}

std::function<bool(const Outcome&)> StateMessageWatch::presenter() {
    return [alive = std::weak_ptr<char>(m_alive), this](const Outcome& outcome) {
        if (!alive.lock() || !isOnTopPage(m_page) || outcome.message.isEmpty()) return false;
        if (!outcome.ok) {
            if (!m_presentError) return false;
            m_presentError(outcome.message);
            return true;
        }
        return m_presentSuccess && m_presentSuccess(outcome.message);
    };
}

OwnedOperation StateMessageWatch::own() {
    if (m_clear) m_clear();
    const std::shared_ptr<int> running = m_running;
    ++*running;
    auto claimed = std::make_shared<OwnedOperation>(claim(m_holder, Claim::Kind::own, this));
    return OwnedOperation(nullptr, [running, claimed](void*) mutable {
        claimed.reset();
        --*running;
    });
}

OwnedOperation StateMessageWatch::ownLoad() {
    if (m_clear) m_clear();
    const std::shared_ptr<int> running = m_running;
    ++*running;
    auto claimed = std::make_shared<OwnedOperation>(claim(m_holder, Claim::Kind::load, this));
    return OwnedOperation(nullptr, [running, claimed](void*) mutable {
        claimed.reset();
        --*running;
    });
}

OutcomeAnchor::OutcomeAnchor(QWidget* page) : OutcomeAnchor(page, SessionTicket::now()) {}

OutcomeAnchor::OutcomeAnchor(QWidget* page, SessionTicket since)
    : m_page(page), m_window(page ? page->window() : nullptr), m_since(since) {}

QWidget* OutcomeAnchor::widget() const {
    if (!m_since.holds()) return nullptr;
    return m_page ? m_page.data() : m_window.data();
}

QWidget* OutcomeAnchor::page() const { return m_since.holds() ? m_page.data() : nullptr; }

void showFollowUp(const OutcomeAnchor& anchor, const Outcome& outcome) {
    if (!outcome.followUp) return;
    outcome.followUp->whenDone([anchor](const QString& failure) {
        QWidget* where = anchor.widget();
        if (!where || failure.isEmpty()) return;
        // A page on top that watches the holder may have told this very failure as it came: once is enough.
        if (inQueue(where, SnackBar::Kind::error, failure)) return;
        SnackBar::showError(where, failure);
        ++outcomesTold()[1];
    });
}

SnackBar* showOutcome(const OutcomeAnchor& anchor, const Outcome& outcome) {
    SnackBar* shown = nullptr;
    if (QWidget* where = anchor.widget(); where && !outcome.message.isEmpty()) {
        shown = outcome ? SnackBar::showSuccess(where, outcome.message) : SnackBar::showError(where, outcome.message);
        ++outcomesTold()[outcome ? 0 : 1];
    }
    showFollowUp(anchor, outcome);
    return shown;
}

QCoro::Task<Outcome> outcomeRoute::tell(OutcomeAnchor anchor, OwnedOperation claimed, QCoro::Task<Outcome> operation,
                                        std::function<bool(const Outcome&)> present, OutcomeDress dress) {
    Outcome outcome;
    {
        const RunningOutcome running;
        outcome = co_await std::move(operation);
    }
    if (anchor.sessionHolds() && present && present(outcome)) {
        ++outcomesTold()[outcome ? 0 : 1];
        showFollowUp(anchor, outcome);
    } else if (SnackBar* bar = showOutcome(anchor, outcome); bar && dress) {
        dress(*bar, outcome);
    }
    // What the pages beneath kept meanwhile shows after the outcome, unless it was the outcome.
    claimed.reset();
    if (!anchor.sessionHolds()) co_return Outcome::replaced();
    co_return outcome;
}

QCoro::Task<Outcome> showingOutcome(OutcomeAnchor anchor, QCoro::Task<Outcome> operation) {
    return outcomeRoute::tell(std::move(anchor), nullptr, std::move(operation));
}

void showOutcomeWhenDone(QWidget* page, QCoro::Task<Outcome> operation) {
    startDetached([](QCoro::Task<Outcome> told) -> QCoro::Task<void> { co_await std::move(told); }(
        showingOutcome(OutcomeAnchor(page), std::move(operation))));
}

void keepLoadFailure(std::optional<QString>& kept, bool wasFailed, bool failed, const std::optional<QString>& error) {
    if (!failed) {
        kept.reset();
    } else if (!wasFailed && error) {
        kept = error;
    }
}
