/*
 * Keeps one opener function for the whole process and forwards each request to it, or logs a
 * warning and returns false while none is set.
 */
#include "features/marketing/ui/activity_discussion_opener.h"

#include "core/logging/logging.h"

namespace {
ActivityDiscussionOpener& registered() {
    // Created on the first call, so registering during static initialisation does not depend on
    // the order of source files.
    static ActivityDiscussionOpener opener;
    return opener;
}
}  // namespace

void setActivityDiscussionOpener(ActivityDiscussionOpener opener) { registered() = std::move(opener); }

bool openActivityDiscussionSheet(QWidget* anchor, qint64 activityId, const QString& title, const QString& repName) {
    const ActivityDiscussionOpener& opener = registered();
    if (!opener) {
        logWarning(QStringLiteral("No activity discussion sheet is registered (activity %1).").arg(activityId));
        return false;
    }
    opener(anchor, activityId, title, repName);
    return true;
}
