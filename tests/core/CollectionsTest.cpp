/*
 * Holds the collection types to their behaviour at the edges: iteration order, repeated or absent
 * keys, empty containers, and changes made while a walk is under way. The tests build small
 * containers of their own and compare the whole resulting sequence, so a changed ordering rule
 * shows up even when the right elements are present. Two groups go beyond plain containers: the
 * helpers that work on standard ones, and the dictionaries that are stored as a list of keys
 * beside a list of values.
 */
#include "core/collections/BetterList.h"
#include "core/collections/CollectionHelpers.h"
#include "core/collections/LinkedDictionary.h"
#include "core/collections/LinkedHashset.h"
#include "core/collections/ModifiableDictionary.h"
#include "core/collections/OrderedDictionary.h"
#include "core/collections/PriorityQueue.h"
#include "core/collections/SerializableDictionary.h"
#include "core/values/StringMixedDictionary.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/LogCapture.h"

#include <gmock/gmock.h>

#include <set>

namespace QEL {
namespace {

using testing::ElementsAre;

TEST(ModifiableDictionary, AWalkOutlivesTheRemovalOfItsValueButEndsWithClear)
{
    ModifiableDictionary<int, std::string> names;
    for (int i = 1; i <= 4; ++i) {
        names.Add(i, std::to_string(i));
    }
    EXPECT_THROW(names.Add(1, "again"), std::invalid_argument);

    std::string seen;
    // The walk runs from 4 downwards. The callback removes the very value it was handed, so the
    // reference must stay readable until the callback returns.
    names.ForEach([&](const std::string& name) {
        names.Remove(std::stoi(name));
        // Clear ends the walk once this callback is done: "1" is gone and the new "9" is not
        // visited, which leaves "432".
        if (name == "2") {
            names.Clear();
            names.Add(9, "9");
        }
        seen += name;
    });
    EXPECT_EQ(seen, "432");
    EXPECT_TRUE(names.IsDirty);

    names.AddOrUpdate(8, "8");
    names.AddOrUpdate(9, "nine");
    // Key 9 went in before 8, yet 8 comes out first. Asking for the elements also resets IsDirty.
    EXPECT_THAT(names.Elements(), ElementsAre("8", "nine"));
    EXPECT_FALSE(names.IsDirty);
}

TEST(OrderedDictionary, PutLastShiftsOrSwaps)
{
    OrderedDictionary<char, int> order;
    for (const char key : {'a', 'b', 'c', 'd'}) {
        order.Add(key, key - 'a');
    }
    EXPECT_THROW(order.Add('a', 9), std::invalid_argument);
    // With false the key swaps places with the last one, so a b c d becomes a d c b.
    order.PutLast('b', false);
    EXPECT_THAT(order.Keys(), ElementsAre('a', 'd', 'c', 'b'));
    // With true the later keys shift forward instead, giving d c b a. The count of 99 is cut to
    // what is there, so b and a go and the values 3 and 2 stay.
    order.PutLast('a', true);
    order.RemoveRange(2, 99);
    EXPECT_THAT(order.Values(), ElementsAre(3, 2));
    EXPECT_FALSE(order.Contains('a'));
    // An index past the end yields a zero key and does not throw.
    EXPECT_EQ(order.GetKeyByIndex(2), '\0');
}

TEST(LinkedDictionary, ItemsMoveAndLeaveAtBothEnds)
{
    LinkedDictionary<std::string, int> items;
    // The value comes before the key in these calls.
    items.AddLast(1, "one");
    items.AddLast(2, "two");
    items.AddFirst(3, "three");
    EXPECT_THROW(items.AddFirst(9, "two"), std::invalid_argument);
    items.MoveToFirst("two");

    // The copy has its own links: emptying it below must leave the order two, three, one in the
    // original.
    LinkedDictionary<std::string, int> copy = items;
    EXPECT_EQ(copy.PopFirst(), 2);
    EXPECT_EQ(copy.PopLast(), 1);
    EXPECT_EQ(copy.Remove("three"), 3);
    // Popping an empty dictionary gives the value type's default.
    EXPECT_EQ(copy.PopLast(), 0);
    EXPECT_THAT(std::vector(items.Items().begin(), items.Items().end()), ElementsAre(2, 3, 1));
}

TEST(LinkedHashset, AMemberStaysWhereItWasFirstPut)
{
    LinkedHashset<std::string> set;
    // The result counts the members that were new, so the second "x" is left out.
    EXPECT_EQ(set.AddLastRange(std::vector<std::string>{"x", "y", "x"}), 2);
    // A member already present is refused and keeps its place; only the Move calls change it.
    EXPECT_FALSE(set.AddFirst("y"));
    EXPECT_TRUE(set.AddFirst("w"));
    EXPECT_THAT(std::vector(set.begin(), set.end()), ElementsAre("w", "x", "y"));
    EXPECT_EQ(set.PopLast(), "y");
    EXPECT_TRUE(set.MoveToLast("w"));
    EXPECT_THAT(std::vector(set.begin(), set.end()), ElementsAre("x", "w"));

    set.Clear();
    EXPECT_EQ(set.PopFirst(), "");
    EXPECT_EQ(set.Count(), 0);
}

TEST(BetterList, GrowsByDoublingAndKeepsItsStorage)
{
    BetterList<int> list;
    for (int i = 0; i < 33; ++i) {
        list.Add(i);
    }
    list.Clear();
    // The 33rd element no longer fits in 32, so the buffer doubles to 64. Clear empties the list
    // but keeps that buffer.
    EXPECT_EQ(list.buffer.size(), 64U);

    // An index of -1 appends, so the list reads 31, 12, 30.
    for (const int value : {31, 12, 30}) {
        list.Insert(-1, value);
    }
    list.Insert(1, 11);
    // Comparing tens alone makes 31 and 30 equal, and they must keep their order: 11, 12, 31, 30.
    // Without that, Pop would not return 30.
    list.Sort([](int left, int right) { return left / 10 - right / 10; });
    EXPECT_TRUE(list.Remove(12));
    EXPECT_EQ(list.Pop(), 30);
    EXPECT_THAT(list.ToArray(), ElementsAre(11, 31));
}

TEST(PriorityQueue, PopsTheGreatestAndRefusesWhenEmpty)
{
    const test::LogCapture log;
    PriorityQueue<int> queue(1);
    // The failed Pop must leave the count at 0, not -1, as well as log the assertion.
    EXPECT_THROW(queue.Pop(), std::out_of_range);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(log.Count("[ASSERT] [Global] [PriorityQueue.h] [Pop]"), 1);

    for (const int value : {5, 9, 7}) {
        queue.Push(value);
    }
    // Room for 1 doubles to 2 and then 4 as three elements go in.
    EXPECT_EQ(queue.Capability(), 4);
    // Braces evaluate their elements from left to right, so the three pops happen in the order
    // written.
    EXPECT_THAT((std::vector{queue.Pop(), queue.Pop(), queue.Pop()}), ElementsAre(9, 7, 5));
}

/// Ordered by its key alone, so that the queue's order of ties shows in the tags.
struct Tagged
{
    int Key;
    char Tag;
    bool operator<(const Tagged& other) const { return Key < other.Key; }
};

TEST(PriorityQueue, TiesLeaveInTheOrderOfItsOwnHeap)
{
    // Pushing sifts up only past a smaller parent; popping sifts down to the left child on a tie, and past a child
    // that only equals the element.
    PriorityQueue<Tagged> queue(1);
    for (const Tagged item : {Tagged{3, 'a'}, {3, 'b'}, {3, 'c'}, {1, 'd'}, {3, 'e'}, {2, 'f'}, {3, 'g'}}) {
        queue.Push(item);
    }
    EXPECT_EQ(queue.Peek().Tag, 'a');
    std::string order;
    while (!queue.Empty()) {
        order += queue.Pop().Tag;
    }
    // After a leaves, the last element g moves to the root and sinks past its equals b and e. That
    // is why b and e leave before g, and g before c.
    EXPECT_EQ(order, "abegcfd");
}

TEST(CollectionHelpers, GroupByFirstAppearanceAndTellWhatWasThere)
{
    const std::vector<std::string> words = {"b1", "a1", "b2", "c1", "a2"};
    const auto initial = [](const std::string& word) { return word[0]; };
    // The groups follow the first appearance of their key, b before a, and c1 drops out because
    // its key occurs once.
    EXPECT_THAT(Common::GetDuplicatedItems(words, initial), ElementsAre("b1", "b2", "a1", "a2"));
    EXPECT_EQ(Common::GroupJoin(words, initial, "; "), "b x 2; a x 2; c x 1");
    EXPECT_EQ(*Common::FindLast(words, [](const std::string& word) { return word[0] == 'b'; }), "b2");

    OrderedMap<int, std::map<int, int>> nested;
    EXPECT_FALSE(Common::AddOrNewToDictValue(nested, 1, 2, 3));
    // True means the inner key was there. The 4 replaces the 3, so adding 10 below gives 14.
    EXPECT_TRUE(Common::AddOrNewToDictValue(nested, 1, 2, 4));
    Common::AddOrUpdate(nested[1], 2, 10, std::plus());
    EXPECT_EQ(nested[1][2], 14);

    std::set<int> set = {2};
    // False reports that 2 was already present; 1 is added all the same.
    EXPECT_FALSE(Common::AddRange(set, std::vector{2, 1}));
    EXPECT_THAT(set, ElementsAre(1, 2));
}

TEST(StringMixedDictionary, RefusesARepeatedKeyAndStopsAtTheShorterList)
{
    StringMixedDictionary stored;
    stored.BoolValues.Add("on", 1);
    test::ExpectError("Key already exists: on");
    // The refused Add logs an error and leaves the stored 1, which later reads as true.
    stored.BoolValues.Add("on", 0);
    stored.IntValues = {{"a", "b"}, {7}};

    const MixedValueMap map = stored.ToMap();
    EXPECT_TRUE(map.GetValue<bool>("on"));
    EXPECT_EQ(map.GetValue<int>("a"), 7);
    EXPECT_FALSE(map.HasValue<int>("b"));
}

} // namespace
} // namespace QEL

namespace QEL {
namespace {

TEST(SerializableDictionary, LoadsAsFarAsBothListsReachAndStopsAtARepeatedKey)
{
    SerializableDictionary<int, std::string> loaded;
    loaded.keys = {1, 2, 3};
    loaded.values = {"x", "y"};
    loaded.OnAfterDeserialize();
    EXPECT_THAT(loaded, ::testing::UnorderedElementsAre(std::pair<const int, std::string>(1, "x"),
                                                        std::pair<const int, std::string>(2, "y")));
    EXPECT_EQ(loaded.keys.size(), 3u); // the stored lists stay as they were

    loaded.keys = {4, 5, 4, 6};
    loaded.values = {"a", "b", "c", "d"};
    // The old pairs are dropped first, then 4 and 5 load before the second 4 throws. Key 6 is
    // never reached.
    EXPECT_THROW(loaded.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_FALSE(loaded.contains(6));
}

TEST(SerializableSortedDictionary, StoresItsPairsInAscendingKeyOrder)
{
    SerializableSortedDictionary<int, std::string> sorted;
    sorted[5] = "five";
    sorted[1] = "one";
    sorted[3] = "three";
    // A leftover key that saving must replace, not add to.
    sorted.keys = {9};
    sorted.OnBeforeSerialize();
    EXPECT_THAT(sorted.keys, ::testing::ElementsAre(1, 3, 5));
    EXPECT_THAT(sorted.values, ::testing::ElementsAre("one", "three", "five"));

    SerializableSortedDictionary<int, std::string> copy;
    copy.keys = sorted.keys;
    copy.values = sorted.values;
    copy.OnAfterDeserialize();
    using Sorted = std::map<int, std::string>;
    // Compared as plain maps, so the pairs count and the stored lists do not.
    EXPECT_EQ(static_cast<const Sorted&>(copy), static_cast<const Sorted&>(sorted));
}

} // namespace
} // namespace QEL
