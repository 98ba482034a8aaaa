#include "engine/loop/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Routine.h"
#include "support/engine/EngineTest.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> g_Trace;

std::vector<std::string> TakeTrace()
{
    return std::exchange(g_Trace, {});
}

struct IMarked
{
    virtual ~IMarked() = default;
};

struct Probe : Component, IMarked
{
    void Note(const std::string& what) const { g_Trace.push_back(GetNode()->Name + " " + what); }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool) override { Note("pause"); }
    void Update() override
    {
        OnUpdate();
        g_Trace.push_back("update");
    }

    Routine Blink()
    {
        for (;;) {
            co_await Pause();
            Note("blink");
        }
    }
    static Routine Pause() { co_await Delay(1); }

    Action<> OnUpdate;
};

/// Does its frame's work in an object of its own, which the update pass steps in its place.
struct Delegating : Component
{
    struct Work : UpdateStep
    {
        explicit Work(std::string name) : Name(std::move(name)) {}
        void StepUpdate() override { g_Trace.push_back(Name + " step"); }
        std::string Name;
    };

    void Update() override { g_Trace.push_back(GetNode()->Name + " update"); }
    void Delegate(bool on) { SetUpdateStep(on ? &Steps : nullptr); }

    Work Steps{"work"};
};

/// Notes, as it is destroyed, the roots that its scene still holds, then does what it was given.
struct RootWatcher : Component
{
    void OnDestroy() override
    {
        std::string seen = GetNode()->Name + " sees";
        for (const Ptr<Node>& root : Watched->Roots()) {
            seen += " " + root->Name;
        }
        g_Trace.push_back(seen);
        if (OnGone) {
            OnGone();
        }
    }

    Ref<Scene> Watched;
    Action<> OnGone;
};

std::string NamesOf(const auto& nodes)
{
    std::string names;
    for (const Ptr<Node>& node : nodes) {
        names += node->Name;
    }
    return names;
}

/// Notes, as it is destroyed, the children that the watched node still holds.
struct ChildWatcher : Component
{
    void OnDestroy() override { g_Trace.push_back(GetNode()->Name + " sees " + NamesOf(Watched->Children())); }

    Ref<Node> Watched;
};

class Scenes : public test::EngineTest
{
protected:
    // The nodes of the test before were destroyed as that test ended, and noted so.
    Scenes() { g_Trace.clear(); }
};

TEST_F(Scenes, HooksFollowTheEffectiveActiveFlag)
{
    const Ref<Node> parent = Node::Create("a");
    parent->SetActive(false);
    const Ref<Node> child = Node::Create("b", parent);
    child->AddComponent<Probe>();
    Node::Create("never", parent)->SetActive(false);
    parent->Find("never")->AddComponent<Probe>();
    EXPECT_THAT(TakeTrace(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(TakeTrace(), ElementsAre("b awake", "b enable"));
    Step();
    Lifecycle::SetPaused(true);
    EXPECT_THAT(TakeTrace(), ElementsAre("b start", "update", "b pause"));

    Destroy(parent);
    Destroy(child);
    EXPECT_TRUE(child);
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("update", "b disable", "b destroy"));
    EXPECT_FALSE(child);
}

TEST_F(Scenes, ANodeMayDieInItsOwnCallbackAndAFailingStepSparesTheNext)
{
    const Ref<Node> doomed = Node::Create("doomed");
    doomed->AddComponent<Probe>()->OnUpdate = [&] { DestroyImmediate(doomed); };
    Node::Create("failing")->AddComponent<Probe>()->OnUpdate = [] { Ptr<Node>()->SetActive(true); };
    bool reached = false;
    Node::Create("last")->AddComponent<Probe>()->OnUpdate = [&] { reached = true; };

    test::ExpectError("null reference to engine::Node");
    Step();
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(reached);
}

TEST_F(Scenes, AnUpdateStepRunsInItsComponentsPlaceInThePass)
{
    Node::Create("a")->AddComponent<Probe>()->OnUpdate = [] { g_Trace.push_back("a"); };
    const Ref<Delegating> delegating = Node::Create("b")->AddComponent<Delegating>();
    Node::Create("c")->AddComponent<Probe>()->OnUpdate = [] { g_Trace.push_back("c"); };
    delegating->Delegate(true); // before the first frame lists it
    TakeTrace();
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("a start", "c start", "a", "update", "work step", "c", "update"));

    delegating->Delegate(false);
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("a", "update", "b update", "c", "update"));

    // Set while it is out of the pass, the step is kept for its return, which lists it last.
    delegating->SetEnabled(false);
    delegating->Delegate(true);
    Step();
    delegating->SetEnabled(true);
    Step();
    EXPECT_THAT(TakeTrace(), ElementsAre("a", "update", "c", "update", "a", "update", "c", "update", "work step"));
}

TEST_F(Scenes, DestructionWaitsForItsDelayAndSparesARescuedChild)
{
    const Ref<Node> parent = Node::Create("parent");
    const Ref<Node> rescued = Node::Create("rescued", parent);
    Destroy(parent, 1);
    RunFor(0.9);
    rescued->SetParent(nullptr);
    EXPECT_TRUE(parent);
    RunFor(0.2);
    EXPECT_FALSE(parent);
    EXPECT_TRUE(rescued->ActiveInHierarchy());
}

TEST_F(Scenes, ReparentingKeepsTheWorldPoseOrTheLocalOne)
{
    const Ref<Node> parent = Node::Create("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    const Ref<Node> kept = Node::Create("kept");
    const Ref<Node> carried = Node::Create("carried");
    kept->SetPosition({0, 0, 1});
    carried->SetPosition({0, 0, 1});

    kept->SetParent(parent);
    carried->SetParent(parent, false);
    EXPECT_EQ(kept->Position(), Vector3(0, 0, 1));
    EXPECT_EQ(kept->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(carried->Position(), Vector3(12, 0, 0));

    parent->SetPosition({0, 5, 0});
    EXPECT_EQ(carried->Position(), Vector3(2, 5, 0));
    carried->SetAsFirstSibling();
    EXPECT_EQ(kept->SiblingIndex(), 1);
    EXPECT_THROW(parent->SetParent(kept), std::invalid_argument);
}

TEST_F(Scenes, TheWayIntoANodesSpaceFollowsItsAncestorsAndAFlatAxisGivesZero)
{
    const Ref<Node> top = Node::Create("top");
    const Ref<Node> middle = Node::Create("middle", top);
    const Ref<Node> leaf = Node::Create("leaf", middle);
    top->SetPosition({10, 2, -4});
    top->SetEulerAngles({0, 90, 0});
    middle->SetLocalPosition({1, 0, 3});
    middle->SetLocalEulerAngles({20, 0, 35});
    middle->SetLocalScale({2, 0.5f, 1});
    leaf->SetLocalPosition({0, 1, 0});
    const auto expectSame = [&](Vector3 point) {
        EXPECT_LT(Vector3::Distance(leaf->WorldToLocal().MultiplyPoint3x4(point), leaf->InverseTransformPoint(point)),
                  1e-4f)
            << point.ToString();
    };
    expectSame({3, -1, 7});
    EXPECT_LT(Vector3::Distance(leaf->WorldToLocal().MultiplyPoint3x4(leaf->Position()), Vector3::Zero), 1e-4f);

    top->SetPosition({-6, 0, 1});
    expectSame({3, -1, 7});
    middle->SetLocalScale({2, 0, 1});
    expectSame({3, -1, 7});
    EXPECT_EQ(middle->WorldToLocal().MultiplyPoint3x4({5, 5, 5}).y, 0);
    EXPECT_EQ(leaf->WorldToLocal().MultiplyPoint3x4({5, 5, 5}).y, -1) << "the leaf stands one above its flat parent";
}

TEST_F(Scenes, LookupsLeaveOutInactiveNodesUnlessAsked)
{
    const Ref<Node> root = Node::Create("root");
    const Ref<Node> leaf = Node::Create("leaf", Node::Create("branch", root));
    const Ref<Probe> probe = leaf->AddComponent<Probe>();
    EXPECT_TRUE(root->GetComponentInChildren<IMarked>() == probe);
    EXPECT_TRUE(SceneManager::FindActive("branch/leaf") == leaf);
    EXPECT_FALSE(SceneManager::FindActive("/branch/leaf"));

    root->Find("branch")->SetActive(false);
    EXPECT_FALSE(root->GetComponentInChildren<IMarked>());
    EXPECT_FALSE(SceneManager::FindActive("leaf"));
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
    EXPECT_TRUE(root->Find("branch/leaf") == leaf);
}

TEST_F(Scenes, RoutinesStopByNameAndWithTheirNode)
{
    const Ref<Probe> probe = Node::Create("a")->AddComponent<Probe>();
    probe->SetEnabled(false);
    TakeTrace();
    probe->StartRoutine(probe->Blink(), "named");
    const Ref<RunningRoutine> other = probe->StartRoutine(probe->Blink());

    RunFor(1);
    EXPECT_THAT(TakeTrace(), ElementsAre("a blink", "a blink"));
    probe->StopRoutine("named");
    RunFor(1);
    EXPECT_THAT(TakeTrace(), ElementsAre("a blink"));
    probe->GetNode()->SetActive(false);
    probe->GetNode()->SetActive(true);
    RunFor(1);
    EXPECT_THAT(TakeTrace(), IsEmpty());
    EXPECT_FALSE(other);
}

TEST_F(Scenes, UnloadingSparesWhatIsKeptAcrossLoads)
{
    const Ref<Node> lost = Node::Create("lost");
    const Ref<Node> kept = Node::Create("kept", lost);
    SceneManager::KeepAcrossLoads(kept);
    SceneManager::Unload(SceneManager::ActiveScene());
    EXPECT_FALSE(lost);
    EXPECT_TRUE(kept->ActiveInHierarchy());
}

TEST_F(Scenes, AnUnloadDestroysTheRootsInTheirOrderAndItsHooksSeeWhatIsLeft)
{
    const Ref<Scene> scene = SceneManager::CreateScene("harbour");
    SceneManager::SetActiveScene(scene);
    std::map<std::string, Ref<RootWatcher>> watchers;
    using Made = std::pair<std::string, std::string>;
    for (const auto& [name, parent] : std::vector<Made>{{"a", ""}, {"b", ""}, {"c", ""}, {"d", "c"}, {"e", ""}}) {
        const Ref<Node> node = Node::Create(name, parent.empty() ? nullptr : watchers.at(parent)->GetNode());
        watchers[name] = node->AddComponent<RootWatcher>();
        watchers[name]->Watched = scene;
    }
    const Ref<Node> d = watchers["d"]->GetNode();
    const Ref<Node> e = watchers["e"]->GetNode();
    watchers["a"]->OnGone = [&] { DestroyImmediate(e); };
    watchers["b"]->OnGone = [&] { d->SetParent(nullptr); };
    TakeTrace();

    SceneManager::Unload(scene);
    // d, taken out of c while b went, is a root behind the rest and goes last, alone.
    EXPECT_THAT(TakeTrace(), ElementsAre("a sees a b c e", "e sees a b c e", "b sees b c", "c sees c d", "d sees d"));
    EXPECT_FALSE(scene);
    EXPECT_FALSE(d);
}

TEST_F(Scenes, ChildrenGoInTheOrderTheyAreTakenAndHooksSeeTheSiblingsLeft)
{
    struct Way
    {
        std::string Name;
        std::function<void(const Ref<Node>& parent, const std::vector<Ref<Node>>& children)> TakeAway;
        std::vector<std::string> Seen;
        /// The children that stay.
        std::string Left;
    };
    const auto destroyEach = [](std::vector<int> order) {
        return [order](const Ref<Node>&, const std::vector<Ref<Node>>& children) {
            for (const int index : order) {
                DestroyImmediate(children.at(static_cast<std::size_t>(index)));
            }
        };
    };
    const std::vector<Way> ways{
        {"from the front",
         destroyEach({0, 1, 2, 3, 4, 5}),
         {"a sees abcdef", "b sees bcdef", "c sees cdef", "d sees def", "e sees ef", "f sees f"}},
        {"behind a template",
         destroyEach({1, 2, 3, 4, 5}),
         {"b sees abcdef", "c sees acdef", "d sees adef", "e sees aef", "f sees af"},
         "a"},
        {"from the back",
         destroyEach({5, 4, 3, 2, 1, 0}),
         {"f sees abcdef", "e sees abcde", "d sees abcd", "c sees abc", "b sees ab", "a sees a"}},
        {"from the middle out",
         destroyEach({2, 3, 1, 4, 0, 5}),
         {"c sees abcdef", "d sees abdef", "b sees abef", "e sees aef", "a sees af", "f sees f"}},
        {"in the frame's pass",
         [](const Ref<Node>&, const std::vector<Ref<Node>>& children) {
             for (const Ref<Node>& child : children) {
                 Destroy(child);
             }
         },
         {"a sees abcdef", "b sees bcdef", "c sees cdef", "d sees def", "e sees ef", "f sees f"}},
        {"with their parent",
         [](const Ref<Node>& parent, const std::vector<Ref<Node>>&) { Destroy(parent); },
         {"a sees abcdef", "b sees abcdef", "c sees abcdef", "d sees abcdef", "e sees abcdef", "f sees abcdef"}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        const Ref<Node> parent = Node::Create("parent");
        std::vector<Ref<Node>> children;
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            children.push_back(Node::Create(name, parent));
            children.back()->AddComponent<ChildWatcher>()->Watched = parent;
        }
        TakeTrace();
        way.TakeAway(parent, children);
        Step();
        EXPECT_EQ(TakeTrace(), way.Seen);
        for (const Ref<Node>& child : children) {
            EXPECT_EQ(bool(child), child && way.Left.find(child->Name) != std::string::npos);
        }
        if (parent) {
            EXPECT_EQ(NamesOf(parent->Children()), way.Left);
            DestroyImmediate(parent);
        }
    }
}

TEST_F(Scenes, ManyChildrenKeepTheirOrderAsTheyMoveBetweenParentsAndPlaces)
{
    const Ref<Node> from = Node::Create("from");
    const Ref<Node> to = Node::Create("to");
    std::vector<Ref<Node>> children;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        children.push_back(Node::Create(name, from));
    }
    for (std::size_t i = 1; i < children.size(); i += 2) {
        children[i]->SetParent(to);
    }
    EXPECT_EQ(NamesOf(from->Children()), "aceg");
    EXPECT_EQ(NamesOf(to->Children()), "bdfh");

    // Each move as the list stands after the one before.
    for (const auto& [index, order] :
         std::vector<std::pair<int, std::string>>{{2, "acge"}, {0, "gace"}, {-1, "aceg"}, {1, "agce"}, {9, "aceg"}}) {
        children[6]->SetSiblingIndex(index);
        EXPECT_EQ(NamesOf(from->Children()), order) << "g moved to " << index;
    }
    children[0]->SetAsLastSibling();
    children[5]->SetAsFirstSibling();
    EXPECT_EQ(NamesOf(from->Children()), "cega");
    EXPECT_EQ(NamesOf(to->Children()), "fbdh");
    for (const Ref<Node>& parent : {from, to}) {
        for (int i = 0; i < parent->ChildCount(); ++i) {
            EXPECT_EQ(parent->GetChild(i)->SiblingIndex(), i);
        }
    }
    EXPECT_THROW(from->GetChild(4), std::out_of_range);

    // Taken from the front of one and put back at the other's, then all given back.
    children[2]->SetParent(to);
    children[2]->SetAsFirstSibling();
    EXPECT_EQ(NamesOf(to->Children()), "cfbdh");
    for (const Ref<Node>& child : std::vector<Ref<Node>>(to->Children().begin(), to->Children().end())) {
        child->SetParent(from);
    }
    EXPECT_EQ(NamesOf(from->Children()), "egacfbdh");
    EXPECT_EQ(to->ChildCount(), 0);
}

} // namespace
} // namespace engine
