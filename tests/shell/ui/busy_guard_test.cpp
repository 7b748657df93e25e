#include "shell/ui/busy_guard.h"

#include <gtest/gtest.h>
#include <QPushButton>

#include <memory>

namespace {

TEST(BusyGuard, OneRunPerKeyControlsOffMeanwhileAndAHoldOutlivesItsGuard) {
    auto guard = std::make_unique<BusyGuard>();
    QPushButton button;
    guard->attach(&button);
    int changes = 0;
    guard->onChange([&] { ++changes; });

    BusyGuard::Hold first = guard->tryHold();
    ASSERT_TRUE(first);
    EXPECT_FALSE(guard->tryHold()) << "a second press gets no hold";
    EXPECT_FALSE(button.isEnabled());
    // Another key runs beside it; the same key does not.
    BusyGuard::Hold seven = guard->tryHold(QStringLiteral("7"));
    EXPECT_TRUE(seven);
    EXPECT_FALSE(guard->tryHold(QStringLiteral("7")));
    first.release();
    EXPECT_FALSE(button.isEnabled()) << "still off while record 7 runs";
    seven = {};
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(changes, 4);

    // Joined holds are counted: busy until the last one ends.
    BusyGuard::Hold a = guard->join();
    BusyGuard::Hold b = guard->join();
    a.release();
    EXPECT_TRUE(guard->isBusy());
    b.release();
    EXPECT_FALSE(guard->isBusy());

    // The screen owning the guard goes while a run still holds it: ending the hold later touches nothing freed.
    BusyGuard::Hold late = guard->tryHold();
    guard.reset();
    EXPECT_FALSE(button.isEnabled());
    late.release();
    EXPECT_TRUE(button.isEnabled());
}

}  // namespace
