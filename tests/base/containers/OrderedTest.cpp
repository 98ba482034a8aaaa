/*
 * Fixes the promises of the insertion-ordered containers: a key stays in its place when its value
 * changes, and goes to the end when it is removed and added again. Changing the map while walking
 * over it is allowed and tested as well.
 */
#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"

#include <gmock/gmock.h>

namespace base {
namespace {

using testing::ElementsAre;

TEST(OrderedMap, KeepsTheOrderOfInsertionThroughChanges)
{
    OrderedMap<std::string, int> map{{"z", 1}, {"a", 2}, {"m", 3}};
    map["z"] = 4;
    EXPECT_EQ(map.Take("a"), 2);
    map.Add("a", 5);
    for (auto& [key, value] : map) {
        value *= 10;
    }
    EXPECT_THAT(map.Keys(), ElementsAre("z", "m", "a"));
    EXPECT_THAT(map.Values(), ElementsAre(40, 30, 50));
    EXPECT_THROW(map.Add("m", 0), std::invalid_argument);
    EXPECT_THROW(map.at("none"), std::out_of_range);
    // The values are 40, 30 and 50 by now, so two entries go and "a" remains.
    EXPECT_EQ(map.EraseIf([](const auto& entry) { return entry.second < 50; }), 2U);
    EXPECT_EQ(map.GetOr(std::string_view("a")), 50);
}

TEST(OrderedMap, SurvivesChangesDuringAWalk)
{
    OrderedMap<int, int> map{{0, 0}, {1, 0}};
    const int* first = map.Find(0);
    int steps = 0;
    for (const auto& entry : map) {
        ++steps;
        for (int i = 0; i < 500; ++i) {
            // Adds 1000 entries in total, enough to force growth. The walk must still end after
            // the two original entries, and entry itself must stay valid, as its key is read again
            // after each insertion.
            map[1000 * (entry.first + 1) + i] = i;
        }
    }
    EXPECT_EQ(steps, 2);
    // Pointers to values survive growth.
    EXPECT_EQ(map.Find(0), first);

    for ([[maybe_unused]] const auto& entry : map) {
        ++steps;
        // Clearing in the first step ends the walk, so steps rises just from 2 to 3.
        map.clear();
    }
    EXPECT_EQ(steps, 3);
}

TEST(OrderedSet, KeepsTheFirstPlaceOfAKey)
{
    OrderedSet<std::pair<int, int>> set{{2, 1}, {1, 2}, {3, 3}};
    EXPECT_FALSE(set.Add({2, 1}));
    set.erase({1, 2});
    EXPECT_THAT(set.ToVector(), ElementsAre(std::pair(2, 1), std::pair(3, 3)));
}

} // namespace
} // namespace base
