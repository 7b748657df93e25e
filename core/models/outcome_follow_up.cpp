/*
 * Lets an operation answer at once while its reload runs on detached and reports its end through
 * the FollowUp shared with the returned outcome; a reload without a result is wrapped into one
 * that succeeds.
 */
#include "core/models/outcome_follow_up.h"

#include "core/startup/detached_task.h"

Outcome followedBy(Outcome done, QCoro::Task<Outcome> reload, std::shared_ptr<const void> keep) {
    done.followUp = std::make_shared<FollowUp>();
    // Everything reaches the lambda as a parameter, because parameters live in the coroutine's
    // frame while captures would die with the lambda object at its first suspension.
    startDetached([](std::shared_ptr<const void> /*kept*/, QCoro::Task<Outcome> reload,
                     std::shared_ptr<FollowUp> followUp) -> QCoro::Task<void> {
        const Outcome reloaded = co_await std::move(reload);
        followUp->finish(!reloaded && !reloaded.superseded ? reloaded.message : QString());
    }(std::move(keep), std::move(reload), done.followUp));
    return done;
}

Outcome followedBy(Outcome done, QCoro::Task<void> reload, std::shared_ptr<const void> keep) {
    return followedBy(std::move(done),
                      [](QCoro::Task<void> load) -> QCoro::Task<Outcome> {
                          co_await std::move(load);
                          co_return Outcome::success();
                      }(std::move(reload)),
                      std::move(keep));
}
