/*
 * Checks a list that keeps its first few elements in place and moves to the heap beyond that. The
 * tests cross that border, clear the list and use it again, watching that copies stay independent
 * and cleared elements are released.
 */
#include "base/containers/SmallList.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace base {
namespace {

using testing::ElementsAre;

TEST(SmallList, MovesToTheHeapPastItsPlacesAndBackAfterAClear)
{
    SmallList<std::string, 2> list;
    EXPECT_TRUE(list.empty());
    list.push_back("a");
    list.push_back("b");
    EXPECT_THAT(list, ElementsAre("a", "b"));
    // The third element exceeds the two places, so the earlier ones have to move along in order.
    list.push_back("c");
    list.push_back("d");
    EXPECT_THAT(list, ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(list.at(3), "d");
    EXPECT_THROW(list.at(4), std::out_of_range);

    const SmallList<std::string, 2> copy = list;
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(list.at(0), std::out_of_range);
    list.push_back("e");
    EXPECT_THAT(list, ElementsAre("e"));
    EXPECT_THAT(copy, ElementsAre("a", "b", "c", "d"));
}

TEST(SmallList, AClearLetsGoOfWhatItHeldInPlace)
{
    const auto held = std::make_shared<int>(1);
    SmallList<std::shared_ptr<int>, 1> list;
    list.push_back(held);
    EXPECT_EQ(held.use_count(), 2);
    // The list is still alive here, so clear itself must destroy the element instead of leaving it
    // in its place until later.
    list.clear();
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace base
