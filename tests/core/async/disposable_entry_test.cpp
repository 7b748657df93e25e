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
