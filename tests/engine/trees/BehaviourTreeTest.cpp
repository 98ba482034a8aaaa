/*
 * Bakes small behaviour trees from text, ticks them by hand and reads from g_Trace in which order
 * their nodes start and end. A test calls Start first: it registers the two node types, bakes the
 * asset, and builds and enables the tree. Probe and Gate write the trace, and Tick hands it over
 * and empties it. What happens between ticks, such as an abort by Disable, is read from g_Trace
 * directly.
 */
#include "engine/trees/BehaviourTree.h"
#include "base/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/trees/Decorator.h"
#include "engine/trees/Shared.h"
#include "engine/trees/TreeAsset.h"
#include "support/engine/ContentTest.h"

namespace engine {
namespace {

using enum TaskStatus;

std::string g_Trace;

// Whatever is not Success is written as x, so a node aborted while Running looks the same as one
// that failed.
void TraceEnd(const TreeNode& node)
{
    g_Trace += node.FriendlyName + (node.Status() == Success ? "! " : "x ");
}

/// Traces "+name" at its start, and "name!" or "namex" at its end.
struct Probe : TreeNode
{
    TaskStatus Result = Success;
    Shared<std::int64_t> Id;
    bool Disables = false;
    bool Throws = false;
    Ptr<TreeNode> Nested;

    void OnStart() override { g_Trace += "+" + FriendlyName + " "; }
    void OnEnd() override { TraceEnd(*this); }

    // The event goes out before Id is raised, so listeners hear the old value. Nested is updated
    // by a direct call without OnStart or OnEnd, so it leaves no trace of its own.
    TaskStatus OnUpdate() override
    {
        Tree()->SendEvent("Step", Result, Id.Value());
        Id.SetValue(Id.Value() + 1);
        if (Disables) {
            Tree()->Disable();
        }
        if (Throws) {
            throw std::runtime_error("probe broke");
        }
        return Nested ? Nested->OnUpdate() : Result;
    }
};

struct Gate : Decorator
{
    Shared<bool> Open = true;

    // With -1 the gate has no child to run; it keeps running and asks again on a later tick
    // instead of ending.
    int CurrentChildIndex() override { return Open.Value() ? 0 : -1; }
    void OnEnd() override { TraceEnd(*this); }
};

class BehaviourTreeTest : public test::ContentTest
{
protected:
    void Start(const std::string& root)
    {
        // The tree of the test before was ended as that test ended, and noted so.
        g_Trace.clear();
        Reflect<Gate, Decorator>("Gate").Field("Open", &Gate::Open);
        Reflect<Probe, TreeNode>("Probe")
            .Field("Result", &Probe::Result)
            .Field("Id", &Probe::Id)
            .Field("Disables", &Probe::Disables)
            .Field("Throws", &Probe::Throws)
            .Field("Nested", &Probe::Nested);
        Bake("BehaviourTree Job:\n  Variables: {Id: 7, Open: false, Spot: [1, 2, 3]}\n  Root: " + root);
        m_Tree = New<BehaviourTree>(*Load<TreeAsset>("Job"));
        m_Tree->Enable();
    }

    std::string Tick()
    {
        m_Tree->Tick();
        return std::exchange(g_Trace, {});
    }

    Ptr<BehaviourTree> m_Tree;
};

TEST_F(BehaviourTreeTest, SuccessorsStartInTheSameTickAndAWaitHoldsThem)
{
    Start(R"(
    Sequence:
      - Selector: [{Probe: {Name: a, Result: Failure}}, {Probe: {Name: b}}, {Probe: {Name: never}}]
      - Wait: 1
      - Invert: {Children: {Probe: {Name: c}}}
      - Probe: {Name: never})");
    EXPECT_EQ(m_Tree->Status(), Running);
    EXPECT_EQ(g_Trace, "");
    // The success of b ends the Selector before its third probe, and the Wait begins in this same
    // tick.
    EXPECT_EQ(Tick(), "+a ax +b b! ");
    Step(0.9f);
    EXPECT_EQ(Tick(), "");
    Step(0.2f);
    // 0.9 and 0.2 make 1.1 seconds, past the Wait of 1. Invert turns the success of c into a
    // failure, which ends the Sequence before its last probe.
    EXPECT_EQ(Tick(), "+c c! ");
    EXPECT_EQ(m_Tree->Status(), Failure);
    EXPECT_EQ(Tick(), "");
}

TEST_F(BehaviourTreeTest, TheLoserOfARaceIsAbortedInnermostFirst)
{
    Start(R"(
    Race:
      - Gate: {Name: outer, Children: {Gate: {Name: inner, Children: {Probe: {Name: walk, Result: Running}}}}}
      - Repeat: {Count: 2, Children: {Probe: {Name: knock}}})");
    EXPECT_EQ(Tick(), "+walk +knock knock! ");
    // The second knock completes Repeat and with it the Race. The other branch is still running,
    // so it is ended from walk outwards, with x because none of its nodes had succeeded.
    EXPECT_EQ(Tick(), "+knock knock! walkx innerx outerx ");
    EXPECT_EQ(m_Tree->Status(), Success);
}

TEST_F(BehaviourTreeTest, ATreeDisabledFromItsOwnTickEndsOnceAndRunsNothingMore)
{
    Start("{Gate: {Children: {Sequence: [{Probe: {Name: stop, Disables: true}}, {Probe: {Name: never}}]}}}");
    // The probe's Result is Success, but its tree was disabled during the update, so it ends with
    // x and the Sequence goes no further. The gate has no Name here and shows its type's.
    EXPECT_EQ(Tick(), "+stop stopx Gatex ");
    EXPECT_FALSE(m_Tree->IsEnabled());
    m_Tree->Disable();
    EXPECT_EQ(Tick(), "");
}

TEST_F(BehaviourTreeTest, ADecoratorCanHoldItsChildBackAndDisablingAbortsIt)
{
    Start("{Gate: {Open: {Variable: Open}, Children: {Probe: {Result: Running}}}}");
    EXPECT_EQ(Tick(), "");
    m_Tree->SetVariable("Open", 1);
    EXPECT_EQ(Tick(), "+Probe ");
    m_Tree->Disable();
    EXPECT_EQ(g_Trace, "Probex Gatex ");
}

TEST_F(BehaviourTreeTest, VariablesReachNestedNodesAndBelongToOneTree)
{
    Start("{Probe: {Id: 1, Nested: {Probe: {Id: {Variable: Id}, Result: Running}}}}");
    const Ptr<Object> owner = New<Object>();
    std::vector<std::int64_t> heard;
    m_Tree->RegisterEvent<TaskStatus>("Step", {owner, [&](TaskStatus, std::int64_t id) { heard.push_back(id); }});
    // A double has 53 bits of precision and cannot hold this number, so a detour through one would
    // lose the final 1.
    constexpr std::int64_t kLargeId = (1LL << 60) + 1;
    m_Tree->SetVariable("Id", kLargeId);
    m_Tree->SetVariable("Undeclared", "text");
    Tick();
    m_Tree->UnregisterEvent("Step", owner.Get());
    Tick();

    EXPECT_THAT(heard, testing::ElementsAre(1, kLargeId));
    // The nested probe ran in both ticks and added 1 each time, while the listener was gone before
    // the second.
    EXPECT_EQ(m_Tree->GetVariable("Id").As<std::int64_t>(), kLargeId + 2);
    EXPECT_EQ(m_Tree->GetVariable("Undeclared").As<std::string>(), "text");
    EXPECT_THROW(m_Tree->SetVariable("Spot", "north"), std::invalid_argument);
    EXPECT_EQ(m_Tree->GetVariable("Spot").As<Vector3>(), Vector3(1, 2, 3));
    // A second tree made from the same asset starts with the baked 7, untouched by what the first
    // tree wrote.
    EXPECT_EQ(New<BehaviourTree>(*Load<TreeAsset>("Job"))->GetVariable("Id").As<int>(), 7);
}

TEST_F(BehaviourTreeTest, ANodeThatThrowsFailsAndIsEnded)
{
    test::ExpectError("probe broke");
    Start("{UntilSuccess: {Children: {Probe: {Throws: true}}}}");
    // UntilSuccess tries again in the next tick and not at once, so one tick shows one start and
    // one end.
    EXPECT_EQ(Tick(), "+Probe Probex ");
    EXPECT_EQ(Tick(), "+Probe Probex ");
}

} // namespace
} // namespace engine
