#include "core/async/disposable_entry.h"

#include <gtest/gtest.h>

namespace {

struct Holder : Retirable, std::enable_shared_from_this<Holder> {
    int serial = 0;
};

TEST(DisposableEntry, SharedWhileHeldRetiredWithTheLastScreenThenMadeAnew) {
    int made = 0;
    DisposableEntry<Holder> entry([&] {
        auto h = std::make_shared<Holder>();
        h->serial = ++made;
        return h;
    });
    EXPECT_FALSE(entry.isLive());
    EXPECT_EQ(entry.peek(), nullptr);

    auto first = entry.acquire();
    auto second = entry.acquire();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(made, 1);

    // A running operation keeps the object alive through its own count, yet the screens' release retires it.
    std::shared_ptr<Holder> operation = first->shared_from_this();
    first.reset();
    EXPECT_FALSE(operation->isRetired()) << "one screen still holds it";
    second.reset();
    EXPECT_TRUE(operation->isRetired());
    EXPECT_FALSE(entry.isLive());

    auto next = entry.acquire();
    EXPECT_EQ(made, 2);
    EXPECT_NE(next.get(), operation.get());
    EXPECT_FALSE(next->isRetired());
}

}  // namespace

namespace {

// What an operation or a sheet holds keeps the controller alive but never the screens' lease.
TEST(DisposableEntry, AnOperationsReferenceDoesNotKeepTheHolderFromRetiring) {
    DisposableEntry<Holder> entry([] { return std::make_shared<Holder>(); });
    auto screen = entry.acquire();
    std::shared_ptr<Holder> running = operationRef(screen);
    std::shared_ptr<Holder> copied = screen;
    screen.reset();
    EXPECT_TRUE(entry.isLive()) << "a copy of the screen's pointer counts as a screen";
    copied.reset();
    EXPECT_FALSE(entry.isLive());
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->isRetired());
    EXPECT_NE(entry.acquire().get(), running.get()) << "the next opening gets a new controller";
}

}  // namespace
