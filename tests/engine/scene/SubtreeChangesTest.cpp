#include "engine/scene/Destroy.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/text/Text.h"
#include "support/base/RowName.h"
#include "support/engine/UiTest.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

/// A panel that something worked out from, with a button and a label in it, beside a node outside it.
class SubtreeChangesBase : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Panel = AddRect(Root, "Panel", {0, 0, 400, 200});
        Button = AddImage(Panel, "Button", {10, 10, 100, 40});
        Label = AddRect(Panel, "Label", {10, 60, 200, 40});
        Words = Label->AddComponent<Text>();
        Words->SetText("Wood");
        Group = Panel->AddComponent<CanvasGroup>();
        Outside = AddImage(Root, "Outside", {500, 0, 100, 100});
    }

public:
    Ref<Node> Panel;
    Ref<Node> Button;
    Ref<Node> Label;
    Ref<Text> Words;
    Ref<CanvasGroup> Group;
    Ref<Node> Outside;
};

using SubtreeChanges = SubtreeChangesBase;

struct Change
{
    const char* What;
    /// Changes something; called twice, with 1 and then with 2, each time in another way.
    std::function<void(SubtreeChangesBase&, int)> Make;
    /// Sets the scene up for the change, before the first look.
    std::function<void(SubtreeChangesBase&)> Prepare = {};
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.What;
}

/// Everything that a walk over the panel could read differently afterwards.
const std::vector<Change> kChangesBelow = {
    {"a local position", [](SubtreeChangesBase& t, int n) { t.Label->SetLocalPosition({5.0F * n, 0, 0}); }},
    {"a local rotation", [](SubtreeChangesBase& t, int n) { t.Label->SetLocalEulerAngles({0, 0, 10.0F * n}); }},
    {"a local scale", [](SubtreeChangesBase& t, int n) { t.Label->SetLocalScale(Vector3::One * (1.0F + n)); }},
    {"the node itself moved", [](SubtreeChangesBase& t, int n) { t.Panel->SetLocalPosition({1.0F * n, 2, 0}); }},
    {"hidden, then shown", [](SubtreeChangesBase& t, int n) { t.Button->SetActive(n == 2); }},
    {"moved among its siblings",
     [](SubtreeChangesBase& t, int n) { n == 1 ? t.Label->SetAsFirstSibling() : t.Label->SetAsLastSibling(); }},
    {"re-parented inside", [](SubtreeChangesBase& t, int n) { t.Label->SetParent(n == 1 ? t.Button : t.Panel); }},
    {"a node came from outside, and went again",
     [](SubtreeChangesBase& t, int n) { t.Outside->SetParent(n == 1 ? t.Panel : t.Root); }},
    {"a child made, then destroyed",
     [](SubtreeChangesBase& t, int n) {
         if (n == 1) {
             test::UiTest::AddRect(t.Button, "Badge", {0, 0, 10, 10});
         } else {
             DestroyImmediate(t.Button->Find("Badge"));
         }
     }},
    {"a component added, then destroyed",
     [](SubtreeChangesBase& t, int n) {
         if (n == 1) {
             t.Button->AddComponent<CanvasGroup>();
         } else {
             DestroyImmediate(Ref<Component>(t.Button->GetComponent<CanvasGroup>()));
         }
     }},
    {"a component disabled, then enabled", [](SubtreeChangesBase& t, int n) { t.Words->SetEnabled(n == 2); }},
    {"a colour",
     [](SubtreeChangesBase& t, int n) { t.Button->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0.5F * (n - 1))); }},
    {"a text, also while it is off", [](SubtreeChangesBase& t, int n) { t.Words->SetText(n == 1 ? "" : "Food"); },
     [](SubtreeChangesBase& t) { t.Label->SetActive(false); }},
    {"a canvas group's alpha", [](SubtreeChangesBase& t, int n) { t.Group->SetAlpha(0.5F * (n - 1)); }},
    {"a rectangle's size",
     [](SubtreeChangesBase& t, int n) { test::UiTest::RectOf(t.Label).SetSizeDelta({100.0F * n, 40}); }},
    {"the parent's rectangle, which a stretched child follows",
     [](SubtreeChangesBase& t, int n) { test::UiTest::RectOf(t.Panel).SetSizeDelta({400.0F + 50.0F * n, 200}); },
     [](SubtreeChangesBase& t) { test::UiTest::RectOf(t.Label).SetAnchors({0, 0}, {1, 1}); }},
    {"told by a component", [](SubtreeChangesBase& t, int /*n*/) { t.Label->NoteChange(); }},
};

class EachChangeBelow : public SubtreeChangesBase, public testing::WithParamInterface<Change>
{};

// Each change must move the mark, and so must the next one after a look in between: a mark read in the epoch of the
// change begins a new epoch, without which the second change would stop at the marks that the first one left.
TEST_P(EachChangeBelow, MovesTheMarkOfTheNodeAndSoDoesTheNextAfterALook)
{
    const Change& change = GetParam();
    if (change.Prepare) {
        change.Prepare(*this);
    }
    for (const int n : {1, 2}) {
        const std::uint32_t before = Panel->SubtreeChanges();
        EXPECT_EQ(Panel->SubtreeChanges(), before) << "a look alone changes nothing";
        change.Make(*this, n);
        EXPECT_NE(Panel->SubtreeChanges(), before) << "change " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(SubtreeChanges, EachChangeBelow, testing::ValuesIn(kChangesBelow),
                         [](const testing::TestParamInfo<Change>& info) { return test::RowName(info.param.What); });

TEST_F(SubtreeChanges, WhatChangesNothingBelowANodeLeavesItsMark)
{
    const std::uint32_t before = Panel->SubtreeChanges();
    Outside->SetLocalPosition({3, 4, 0});
    Outside->AddComponent<CanvasGroup>()->SetAlpha(0);
    Label->SetLocalPosition(Label->LocalPosition());
    Words->SetText("Wood");
    Button->GetComponent<Image>()->SetColor(Color::White);
    Label->LocalToWorld();
    Step();
    EXPECT_EQ(Panel->SubtreeChanges(), before);
    // A move above the node is not counted; its pose version tells.
    const std::uint32_t pose = Panel->PoseVersion();
    Root->SetLocalPosition({0, 10, 0});
    EXPECT_EQ(Panel->SubtreeChanges(), before);
    EXPECT_NE(Panel->PoseVersion(), pose);
}

// Two watchers, each reading its own node in turn, both see every change below their own.
TEST_F(SubtreeChanges, MarksOfNodesReadInTurnEachFollowTheirOwnChanges)
{
    for (int round = 0; round < 3; ++round) {
        const std::uint32_t panel = Panel->SubtreeChanges();
        const std::uint32_t outside = Outside->SubtreeChanges();
        Label->SetLocalPosition({1.0F + round, 0, 0});
        EXPECT_NE(Panel->SubtreeChanges(), panel) << round;
        EXPECT_EQ(Outside->SubtreeChanges(), outside) << round;
        Outside->SetLocalPosition({1.0F + round, 0, 0});
        EXPECT_NE(Outside->SubtreeChanges(), outside) << round;
    }
}

} // namespace
} // namespace engine
