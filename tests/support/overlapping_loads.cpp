/*
 * Drives two overlapping loads through a fixed order of replies. Each reply has its own gate, and
 * a gate opens only when the load before it has ended, so the order does not depend on timing.
 */
#include "tests/support/overlapping_loads.h"

#include "core/async/async_helpers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

void overlapLoads(FakeRestService& service, const QByteArray& method, const QString& path, const OverlapCase& c,
                  FakeResponse older, FakeResponse newer, FakeResponse failure,
                  const std::function<QCoro::Task<void>()>& start, const std::function<void()>& between) {
    auto olderGate = std::make_shared<ReplyGate>();
    auto newerGate = std::make_shared<ReplyGate>();
    FakeResponse olderReply = c.olderFails ? failure : std::move(older);
    FakeResponse newerReply = c.newerFails ? failure : std::move(newer);
    // The first request to arrive takes the older reply and the second the newer. This replaces
    // any route already set for the method and path.
    service.routeSequence(method, path, {olderReply.heldBy(olderGate), newerReply.heldBy(newerGate)});
    // One request at a time, so that the service pairs each with its own reply.
    const size_t before = service.requestsTo(method, path).size();
    QCoro::Task<void> first = start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.requestsTo(method, path).size() == before + 1; }, 5000));
    QCoro::Task<void> second = start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.requestsTo(method, path).size() == before + 2; }, 5000));
    if (c.newerFirst) {
        newerGate->open();
        // Runs the event loop until the newer load ends, so `between` sees its result while the
        // older reply is still held.
        async::waitFor(std::move(second));
        if (between) between();
        olderGate->open();
        async::waitFor(std::move(first));
    } else {
        olderGate->open();
        async::waitFor(std::move(first));
        if (between) between();
        newerGate->open();
        async::waitFor(std::move(second));
    }
}
