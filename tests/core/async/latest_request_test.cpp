/*
 * Shows which tickets LatestRequest still accepts after newer requests, a supersede() or a change
 * of session, and when it counts as waiting.
 */
#include "core/async/latest_request.h"

#include <gtest/gtest.h>

namespace {

TEST(LatestRequest, OnlyTheNewestTicketMayPublishAndItEndsTheWait) {
    LatestRequest loads;
    EXPECT_FALSE(loads.isWaiting());
    EXPECT_FALSE(loads.accept(RequestTicket{})) << "a ticket of no request is never the newest";

    const RequestTicket older = loads.issue();
    const RequestTicket newer = loads.issue();
    EXPECT_TRUE(loads.isWaiting());
    EXPECT_FALSE(loads.accept(older));
    EXPECT_TRUE(loads.isWaiting()) << "a stale reply leaves the newer request waiting";
    EXPECT_TRUE(loads.accept(newer));
    EXPECT_FALSE(loads.isWaiting());
    EXPECT_TRUE(loads.accept(newer)) << "a request may end in two steps (data, then a failure reading it)";
    EXPECT_FALSE(loads.accept(older));

    // supersede() ends the wait without issuing a new ticket, so even the newest one, cut, is
    // refused from then on.
    const RequestTicket cut = loads.issue();
    loads.supersede();
    EXPECT_FALSE(loads.isWaiting());
    EXPECT_FALSE(loads.isNewest(cut));
    EXPECT_FALSE(loads.accept(cut));

    // A sign-in or sign-out between a request and its reply voids its ticket: no holder publishes it.
    const RequestTicket beforeSignOut = loads.issue();
    // No newer request is issued here: the advanced generation alone voids the ticket, while one
    // issued afterwards is accepted.
    sessionGeneration::advance();
    EXPECT_FALSE(loads.accept(beforeSignOut));
    EXPECT_TRUE(loads.accept(loads.issue()));
}

}  // namespace
