/*
 * Holds the fixed directive priorities, built once on first use and returned by reference, and
 * picks their labels by language when asked.
 */
#include "features/supervision/data/directive_priority.h"

#include "core/l10n/bilingual.h"

QString DirectivePriority::label() const { return tr2(english, arabic); }

const std::vector<DirectivePriority>& DirectivePriority::all() {
    static const std::vector<DirectivePriority> priorities = {
        {"NORMAL", "Normal Guidance", "توجيه عادي"},
        {"HIGH", "High Priority Push", "أولوية عالية"},
        {"URGENT", "Urgent / Mandatory", "عاجل / ملزم"},
    };
    return priorities;
}
