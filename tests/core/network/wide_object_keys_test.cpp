#include "core/network/keyed_hash.h"
#include "core/network/reply_decoder.h"
#include "tests/support/colliding_keys.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace {

// Keys a sender built to share one value of the standard string hash cost what ordinary keys cost: in the
// index's own hash they spread over the buckets, and an object of 100,000 of them decodes in linear time.
TEST(WideObjectKeys, KeysBuiltToCollideInTheStandardHashSpreadInTheIndex) {
    const std::vector<std::string> keys = keysSharingOneStandardHash(100000);
    if (keys.empty()) GTEST_SKIP() << "this standard library's string hash is not the one the keys were built for";
    ASSERT_EQ(keys.size(), 100000u);
    const std::size_t shared = std::hash<std::string>{}(keys.front());
    EXPECT_EQ(std::hash<std::string>{}(keys.back()), shared);
    EXPECT_EQ(std::hash<std::string>{}(keys[keys.size() / 2]), shared);

    // Spread as random values would be: in as many buckets as keys, the fullest holds a handful, not them all.
    std::vector<int> buckets(keys.size());
    const KeyedStringHash indexHash;
    for (const std::string& key : keys) ++buckets[indexHash(key) % buckets.size()];
    EXPECT_LE(*std::max_element(buckets.begin(), buckets.end()), 32);

    QElapsedTimer timer;
    timer.start();
    const DecodedBody decoded = replyDecoder::decode(objectOfKeys(keys), "application/json");
    // Quadratic, this takes minutes in this build; linear, well under a second. The bound leaves room for a
    // machine under any load.
    EXPECT_LT(timer.elapsed(), 30000);
    ASSERT_TRUE(decoded.problem.isEmpty()) << decoded.problem.toStdString();
    ASSERT_EQ(decoded.value.size(), keys.size());
    std::size_t position = 0;
    for (const auto& [key, value] : decoded.value.items()) {
        if (position % 9973 == 0 || position + 1 == keys.size()) {
            EXPECT_EQ(key, keys[position]);
            EXPECT_EQ(value, position);
        }
        ++position;
    }
}

}  // namespace
