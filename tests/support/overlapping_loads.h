#pragma once

#include "tests/support/fake_rest_service.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <type_traits>
#include <vector>

// Two loads of one kind whose replies overlap, and the ways their replies can arrive. Whatever the order, the
// reply to the newer request is the one shown and the older one publishes nothing.
struct OverlapCase {
    const char* name;
    bool newerFirst;
    bool olderFails;
    bool newerFails;
};

inline const std::vector<OverlapCase>& overlapCases() {
    static const std::vector<OverlapCase> cases{
        {"newer data, then older data", true, false, false},
        {"older data, then newer data", false, false, false},
        {"newer data, then older failure", true, true, false},
        {"older failure, then newer data", false, true, false},
        {"newer failure, then older data", true, false, true},
    };
    return cases;
}

// Sends two loads (each started by `start`, which gives its task) while the service holds both replies on
// method and path, then lets them arrive in the case's order; each load has ended when this returns. `between`
// runs once the first reply to arrive has been handled. The replies are `older` and `newer`, or `failure` where
// the case says.
void overlapLoads(FakeRestService& service, const QByteArray& method, const QString& path, const OverlapCase& c,
                  FakeResponse older, FakeResponse newer, FakeResponse failure,
                  const std::function<QCoro::Task<void>()>& start, const std::function<void()>& between);

// The same for a load whose task answers a value (an outcome), which the overlap does not look at.
template <class Start>
    requires(!std::is_convertible_v<Start, std::function<QCoro::Task<void>()>>)
void overlapLoads(FakeRestService& service, const QByteArray& method, const QString& path, const OverlapCase& c,
                  FakeResponse older, FakeResponse newer, FakeResponse failure, Start start,
                  const std::function<void()>& between) {
    overlapLoads(service, method, path, c, std::move(older), std::move(newer), std::move(failure),
                 std::function<QCoro::Task<void>()>([start]() -> QCoro::Task<void> { co_await start(); }), between);
}
