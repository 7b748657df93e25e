#pragma once

#include <QString>

// What an operation a screen awaits answers: whether it did its work, and the text that belongs to it (the
// success text it stored, or its failure's message). A screen shows this text, not whatever the shared state
// holds by the time it resumes: a listener elsewhere may have cleared it, or another operation replaced it.
//
//   const Outcome saved = co_await workspace->createLead(fields);
//   if (!saved) SnackBar::showError(this, saved.message);
struct Outcome {
    bool ok = false;
    QString message;
    // A failure that came after the work was done (a reload that followed it); empty when none.
    QString followUpError;
    // A load that a newer one of its kind replaced: it neither did its work nor failed, and has nothing to say.
    bool superseded = false;

    static Outcome success(QString text = {}) { return Outcome{true, std::move(text), {}, false}; }
    static Outcome failure(QString text) { return Outcome{false, std::move(text), {}, false}; }
    static Outcome replaced() { return Outcome{false, {}, {}, true}; }

    // Reads as the operation's flag, so `if (co_await op())` keeps its meaning.
    operator bool() const { return ok; }  // NOLINT(google-explicit-constructor)
};
