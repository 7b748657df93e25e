#include "shell/ui/state_messages.h"

#include "core/startup/detached_task.h"
#include "shell/router/top_page.h"
#include "shell/ui/snack_bar.h"

#include <QHash>

namespace {

// The operations running now whose outcome someone has taken on, by holder: a watch's own (keyed by the watch),
// or a sheet's, dialog's or page's that shows its outcome from the answer (keyed by nothing).
QMultiHash<const QObject*, const void*>& claims() {
    static QMultiHash<const QObject*, const void*> running;
    return running;
}

OwnedOperation claim(const QObject* holder, const void* owner) {
    claims().insert(holder, owner);
    return OwnedOperation(nullptr, [holder, owner](void*) {
        auto& running = claims();
        if (const auto found = running.find(holder, owner); found != running.end()) running.erase(found);
    });
}

}  // namespace

OwnedOperation claimOutcome(const QObject* holder) { return claim(holder, nullptr); }

StateMessageWatch::StateMessageWatch(QWidget* page, const QObject* holder, HolderUse use, std::function<void()> clear,
                                     MessageOrder order)
    : m_page(page), m_holder(holder), m_use(use), m_clear(std::move(clear)), m_order(order) {}

StateMessageWatch::~StateMessageWatch() { claims().remove(m_holder, this); }

void StateMessageWatch::show(const MessageChange& success, const MessageChange& error) {
    // While another's operation on the holder runs, its texts are that one's to show.
    if (!ownsRunning()) {
        if (claims().contains(m_holder)) return;
        if (m_use == HolderUse::shared && !isOnTopPage(m_page)) return;
    }
    const auto showSuccess = [&] {
        if (!success.isNew()) return;
        if (!m_presentSuccess || !m_presentSuccess(*success.current)) SnackBar::showSuccess(m_page, *success.current);
        if (m_clear) m_clear();
    };
    const auto showError = [&] {
        if (!error.isNew()) return;
        if (m_presentError) {
            m_presentError(*error.current);
            return;
        }
        SnackBar::showError(m_page, *error.current);
        if (m_clear) m_clear();
    };
    if (m_order == MessageOrder::successFirst) {
        showSuccess();
        showError();
    } else {
        showError();
        showSuccess();
    }
}

OwnedOperation StateMessageWatch::own() {
    if (m_clear) m_clear();
    const std::shared_ptr<int> running = m_running;
    ++*running;
    auto claimed = std::make_shared<OwnedOperation>(claim(m_holder, this));
    return OwnedOperation(nullptr, [running, claimed](void*) { --*running; });
}

OwnedOperation StateMessageWatch::ownLoad() {
    OwnedOperation owned = own();
    // Keyed by the load itself, so that the claim stays when the page's watch goes before the load ends.
    auto load = std::make_shared<char>();
    auto outliving = std::make_shared<OwnedOperation>(claim(m_holder, load.get()));
    return OwnedOperation(nullptr, [owned, load, outliving](void*) mutable {
        outliving.reset();
        owned.reset();
    });
}

OutcomeAnchor::OutcomeAnchor(QWidget* page) : m_page(page), m_window(page ? page->window() : nullptr) {}

QWidget* OutcomeAnchor::widget() const { return m_page ? m_page.data() : m_window.data(); }

void showFollowUp(const OutcomeAnchor& anchor, const Outcome& outcome) {
    if (!outcome.followUp) return;
    outcome.followUp->whenDone([anchor](const QString& failure) {
        QWidget* where = anchor.widget();
        if (!where || failure.isEmpty()) return;
        // A page on top that watches the holder may have told this very failure as it came: once is enough.
        QList<SnackBar*> queued = SnackBar::waiting(where);
        if (SnackBar* current = SnackBar::current(where)) queued.prepend(current);
        for (const SnackBar* bar : queued) {
            if (bar->kind() == SnackBar::Kind::error && bar->text() == failure) return;
        }
        SnackBar::showError(where, failure);
    });
}

void showOutcome(const OutcomeAnchor& anchor, const Outcome& outcome) {
    if (QWidget* where = anchor.widget(); where && !outcome.message.isEmpty()) {
        if (outcome) {
            SnackBar::showSuccess(where, outcome.message);
        } else {
            SnackBar::showError(where, outcome.message);
        }
    }
    showFollowUp(anchor, outcome);
}

QCoro::Task<Outcome> showingOutcome(OutcomeAnchor anchor, QCoro::Task<Outcome> operation) {
    Outcome outcome = co_await std::move(operation);
    showOutcome(anchor, outcome);
    co_return outcome;
}

void showOutcomeWhenDone(QWidget* page, QCoro::Task<Outcome> operation) {
    startDetached([](OutcomeAnchor anchor, QCoro::Task<Outcome> operation) -> QCoro::Task<void> {
        co_await showingOutcome(anchor, std::move(operation));
    }(OutcomeAnchor(page), std::move(operation)));
}

void keepLoadFailure(std::optional<QString>& kept, bool wasFailed, bool failed, const std::optional<QString>& error) {
    if (!failed) {
        kept.reset();
    } else if (!wasFailed && error) {
        kept = error;
    }
}
