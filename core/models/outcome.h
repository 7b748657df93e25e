#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The reloads an operation starts once its own work is done. They run on after the operation has answered, so
// the user hears how the work went at once; whoever shows the outcome hears the reloads' failure when they end.
class FollowUp {
  public:
    // Calls then with the reloads' failure text (empty when they went well) once they end; at once if they have.
    void whenDone(std::function<void(const QString& failure)> then) {
        if (m_done) {
            then(m_failure);
            return;
        }
        m_waiting.push_back(std::move(then));
    }
    void finish(const QString& failure) {
        if (m_done) return;
        m_done = true;
        m_failure = failure;
        for (auto& then : std::exchange(m_waiting, {})) then(m_failure);
    }
    bool isDone() const { return m_done; }

  private:
    bool m_done = false;
    QString m_failure;
    std::vector<std::function<void(const QString&)>> m_waiting;
};

// What an operation a screen awaits answers: whether it did its work, and the text that belongs to it (the
// success text it stored, or its failure's message). A screen shows this text, not whatever the shared state
// holds by the time it resumes: a listener elsewhere may have cleared it, or another operation replaced it.
//
//   const Outcome saved = co_await workspace->createLead(fields);
//   if (!saved) SnackBar::showError(this, saved.message);
struct Outcome {
    bool ok = false;
    QString message;
    // The reloads that follow the work, when the operation started any; they may still run.
    std::shared_ptr<FollowUp> followUp;
    // A load that a newer one of its kind replaced: it neither did its work nor failed, and has nothing to say.
    bool superseded = false;

    static Outcome success(QString text = {}) { return Outcome{true, std::move(text), nullptr, false}; }
    static Outcome failure(QString text) { return Outcome{false, std::move(text), nullptr, false}; }
    static Outcome replaced() { return Outcome{false, {}, nullptr, true}; }

    // Reads as the operation's flag, so `if (co_await op())` keeps its meaning.
    operator bool() const { return ok; }  // NOLINT(google-explicit-constructor)
};
