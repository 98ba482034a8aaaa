#include "base/random/Random.h"
#include "base/random/RandomGenerator.h"

#include <gmock/gmock.h>

#include <set>

namespace base {
namespace {

TEST(Random, IntegersExcludeTheirMaximum)
{
    RandomGenerator generator(1);
    std::set<int> upwards;
    std::set<int> downwards;
    for (int i = 0; i < 200; ++i) {
        upwards.insert(generator.Range(-1, 2));
        downwards.insert(generator.Range(2, 0));
        EXPECT_LT(generator.Range(INT32_MIN, INT32_MAX), INT32_MAX);
        EXPECT_THAT(generator.Range(1.f, 2.f), testing::AllOf(testing::Ge(1), testing::Le(2)));
    }
    EXPECT_EQ(upwards, (std::set{-1, 0, 1}));
    EXPECT_EQ(downwards, (std::set{1, 2}));
    EXPECT_EQ(generator.Range(4, 4), 4);
}

TEST(Random, APinnedSequenceIgnoresTheGamesOwnSeed)
{
    Random::Pin(7);
    Random::Seed(99);
    EXPECT_EQ(Random::NextBits(), RandomGenerator(7).NextBits());
    Random::Pin(std::nullopt);
    Random::Seed(99);
    EXPECT_EQ(Random::NextBits(), RandomGenerator(99).NextBits());
}

} // namespace
} // namespace base
