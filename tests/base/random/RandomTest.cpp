/*
 * Checks that integer ranges leave out their second bound and that a pinned sequence overrides
 * later seeding. The last test then runs this same program as a child, once for each way a test
 * can end, with an environment variable naming the ending. The two child tests skip themselves
 * without that variable, and they report through lines marked "pin:", which the parent compares.
 */
#include "base/random/Random.h"
#include "base/random/RandomGenerator.h"
#include "support/base/TestChild.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>

namespace base {
namespace {

TEST(Random, IntegersExcludeTheirMaximum)
{
    RandomGenerator generator(1);
    std::set<int> upwards;
    std::set<int> downwards;
    for (int i = 0; i < 200; ++i) {
        upwards.insert(generator.Range(-1, 2));
        // The second bound is the one left out in either direction: from 2 towards 0 gives 2 and
        // 1.
        downwards.insert(generator.Range(2, 0));
        // The span here is 2^32 - 1, more than an int can hold.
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
    // Has no effect while the pin holds, so the next draw is still the first number of seed 7.
    Random::Seed(99);
    EXPECT_EQ(Random::NextBits(), RandomGenerator(7).NextBits());
    Random::Pin(std::nullopt);
    Random::Seed(99);
    EXPECT_EQ(Random::NextBits(), RandomGenerator(99).NextBits());
}

constexpr const char* kEndingVariable = "Q7_PINNING_TEST_ENDS_BY";

/// A test that pins the numbers and ends as the variable says, and the test after it, which tells whether it finds
/// them still pinned. They run only as the child of the test below, in this order.
TEST(PinningChild, PinsAndEnds)
{
    const char* ending = std::getenv(kEndingVariable);
    if (!ending) {
        GTEST_SKIP() << "only as the child of the test of pinning";
    }
    Random::Pin(7);
    std::cout << "pin:pinned" << std::endl;
    const std::string how = ending;
    if (how == "assertion") {
        ASSERT_TRUE(how.empty()) << "a failed assertion after the pin";
    } else if (how == "exception") {
        throw std::runtime_error("an exception after the pin");
    } else if (how == "skip") {
        GTEST_SKIP() << "skipped after the pin";
    }
}

TEST(PinningChild, TellsWhetherItFindsThemPinned)
{
    if (!std::getenv(kEndingVariable)) {
        GTEST_SKIP() << "only as the child of the test of pinning";
    }
    // Seeding shows only once the pin is gone: a leftover pin of 7 would give other bits than a
    // generator of 99.
    Random::Seed(99);
    const bool seeded = Random::NextBits() == RandomGenerator(99).NextBits();
    std::cout << "pin:" << (seeded ? "unpinned" : "still pinned") << std::endl;
}

TEST(Random, ATestThatPinsLeavesTheNextUnpinnedHoweverItEnds)
{
    for (const char* ending : {"assertion", "exception", "skip", "the end of its body"}) {
        test::TestChild child("PinningChild.*", {std::string(kEndingVariable) + "=" + ending}, "pin:");
        child.WaitFor("unpinned");
        child.Wait();
        EXPECT_THAT(child.Lines, testing::ElementsAre("pinned", "unpinned")) << "ended by " << ending << ":\n"
                                                                             << child.Output;
    }
}

} // namespace
} // namespace base
