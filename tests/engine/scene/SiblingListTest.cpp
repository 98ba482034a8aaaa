#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using SiblingLists = test::EngineTest;

/// Whether the list holds the nodes of the model in its order, and finds each at its place.
testing::AssertionResult Matches(const SiblingList& list, const std::vector<Node*>& model)
{
    std::vector<Node*> listed;
    for (const Ptr<Node>& node : list) {
        listed.push_back(node.Get());
    }
    if (listed != model || list.size() != model.size() || list.empty() != model.empty()) {
        return testing::AssertionFailure() << list.size() << " nodes, not the model's " << model.size();
    }
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (list.IndexOf(model[i]) != static_cast<int>(i) || list[i].Get() != model[i]) {
            return testing::AssertionFailure() << "node " << i << " is found at " << list.IndexOf(model[i]);
        }
    }
    if (!model.empty() && (list.front().Get() != model.front() || list.back().Get() != model.back())) {
        return testing::AssertionFailure() << "the ends are not the model's";
    }
    return testing::AssertionSuccess();
}

TEST_F(SiblingLists, RemovalsAndInsertionsAnywhereKeepTheOrderAndLetGoOfTheNodes)
{
    std::mt19937 random(17);
    SiblingList list;
    std::vector<Node*> model;
    std::vector<Ref<Node>> made;
    const auto pick = [&](std::size_t below) {
        return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    };
    for (int step = 0; step < 4000; ++step) {
        // Some 120 nodes in the first half, some 20 in the second; removals near either end come most, as in the game.
        const bool grow = pick(100) < (model.size() < (step < 2000 ? 120U : 20U) ? 60U : 40U);
        if (grow || model.empty()) {
            const Ptr<Node> node = New<Node>("n" + std::to_string(step));
            made.push_back(node);
            if (pick(2) == 0) {
                list.PushBack(node);
                model.push_back(node.Get());
            } else {
                const std::size_t index = pick(model.size() + 1);
                list.Insert(index, node);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), node.Get());
            }
        } else {
            const std::size_t choices[] = {0, std::min<std::size_t>(1, model.size() - 1), model.size() - 1,
                                           pick(model.size())};
            const std::size_t index = choices[pick(4)];
            const Ptr<Node> removed = list.RemoveAt(index);
            ASSERT_EQ(removed.Get(), model[index]) << "step " << step;
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
        }
        ASSERT_TRUE(Matches(list, model)) << "step " << step;
    }
    EXPECT_EQ(list.IndexOf(New<Node>("absent").Get()), -1);
    ASSERT_GT(model.size(), 10U);

    // What left the list is let go of; what is in it is kept.
    Step();
    for (const Ref<Node>& node : made) {
        EXPECT_EQ(bool(node), std::ranges::count(model, node.Get()) == 1);
    }

    SiblingList moved = std::move(list);
    EXPECT_TRUE(Matches(moved, model));
    EXPECT_TRUE(Matches(list, {})); // NOLINT(bugprone-use-after-move): a moved list is empty and usable
    EXPECT_THROW(list.at(0), std::out_of_range);
    list.PushBack(New<Node>("again"));
    EXPECT_EQ(list.front()->Name, "again");
}

} // namespace
} // namespace engine
