#pragma once

#include <QList>
#include <QString>

// The codes the server sends for a lead's specialty and a sample request's status, with the words a user reads
// for them in each language. A screen shows a code through these, never the code itself, wherever a word exists;
// a code outside the tables is shown as it came (free text from the server).

struct VocabularyEntry {
    QString key;
    QString english;
    QString arabic;

    // The word in the language in force.
    QString label() const;
};

// Every medical specialty key, in the order the filter lists offer them, "other" last.
const QList<VocabularyEntry>& specialtyVocabulary();
// The specialty word for a key (compared without case); the text itself when it is not a known key.
QString specialtyLabel(const QString& key);
// The first entry of a specialty filter, for "no specialty chosen".
QString allSpecialtiesLabel();

// A sample request's status: the upper-cased code in English ("PENDING"), the Arabic word in Arabic.
QString sampleStatusLabel(const QString& status);

// A campaign's status the same way: "ACTIVE" in English, its Arabic word in Arabic.
QString campaignStatusLabel(const QString& status);
