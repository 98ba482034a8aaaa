/*
 * An actor is asked for components on its node and its model, and is unloaded to see which
 * registered handlers hear of it and in what order. Loader stands in front of the QELActor and
 * gives it a model or takes it away. Unloading sends the notice, on which each Listener adds its
 * name to the global g_Heard; the tests compare that list with the order of registration and
 * removal.
 */
#include "actors/actor/ActorComponentHost.h"
#include "actors/actor/QELActor.h"
#include "base/object/Object.h"
#include "engine/scene/Node.h"
#include "support/core/CoreTest.h"

#include <string>
#include <vector>

namespace Q7::ScriptCore {

namespace {

using testing::ElementsAre;

struct Marker : engine::Component
{};

std::vector<std::string> g_Heard;

struct Listener : Object, IActorPreUnloadEventHandler
{
    explicit Listener(std::string name) : Name(std::move(name)) {}
    void OnActorPreUnload(QELActor& /*actor*/) override { g_Heard.push_back(Name); }
    std::string Name;
};

// It takes no pre-unload notice, so it can be registered beside the listeners without adding to
// g_Heard.
struct Bystander : Object, IActorEventHandler
{};

/// Lets go of the actor as it hears the notice, as an effect that ends on it does, and may take another with it.
struct Leaver : Listener
{
    Leaver(std::string name, QELActor& actor) : Listener(std::move(name)), Actor(actor) {}
    void OnActorPreUnload(QELActor& actor) override
    {
        // The name is recorded first, so a Leaver counts as having heard the notice even though it
        // then unregisters.
        Listener::OnActorPreUnload(actor);
        // It is removed under Listener, the same type it was registered under.
        Actor.UnregisterActorEvent<Listener>(Ref<Listener>(this));
        if (Also) {
            Actor.UnregisterActorEvent<Listener>(Also);
        }
    }
    QELActor& Actor;
    // Optional: when empty, the Leaver takes only itself away.
    Ref<Listener> Also;
};

class ActorComponentHostTest : public test::CoreTest
{
protected:
    // g_Heard is global and would otherwise carry names from one test into the next.
    void SetUp() override { g_Heard.clear(); }

    /// Gives the actor a node with a model under it.
    struct Loader
    {
        QELActor* Actor;
        // With this, actor->X reaches the QELActor while actor.Load() and the like reach the
        // helper.
        QELActor* operator->() const { return Actor; }
        void Load() const { Actor->LoadWithSceneObject(engine::Node::Create("Model")); }
        void Unload() const { Actor->Unload(nullptr); }
        const Ref<engine::Node>& Node() const { return Actor->m_ActorNode; }
        const Ref<engine::Node>& Model() const { return Actor->m_GameObject; }
    };

    // Declared before actor because members are initialised in this order and actor takes the raw
    // pointer from it.
    const Ptr<QELActor> model = New<QELActor>(1, "Actor");
    const Loader actor{model.Get()};
};

TEST_F(ActorComponentHostTest, LookupsAnswerNoneWithoutNodeOrModel)
{
    EXPECT_FALSE(actor->CheckComponent<Marker>());
    EXPECT_FALSE(actor->CheckGameObjectComponent<Marker>());
    EXPECT_FALSE(actor->GetComponentInChildren<Marker>());
    // Before loading there is no list at all; after loading there is a list that may be empty.
    // Callers have to tell the two apart.
    EXPECT_FALSE(actor->GetComponentsInChildren<Marker>().has_value());

    actor.Load();
    ASSERT_TRUE(actor->GetComponentsInChildren<Marker>().has_value());
    EXPECT_TRUE(actor->GetComponentsInChildren<Marker>()->empty());

    // CheckComponent adds the component when it is missing and returns the same one on the next
    // call. The node and the model get one Marker each, and since the search from the node
    // includes both, it finds 2.
    const Ref<Marker> own = actor->CheckComponent<Marker>();
    EXPECT_EQ(actor->CheckComponent<Marker>(), own);
    EXPECT_EQ(own->GetNode(), actor.Node());
    const Ref<Marker> onModel = actor->CheckGameObjectComponent<Marker>();
    EXPECT_EQ(onModel->GetNode(), actor.Model());
    EXPECT_EQ(actor->GetGameObjectComponent<Marker>(), onModel);
    EXPECT_EQ(actor->GetComponentsInChildren<Marker>()->size(), 2U);
}

TEST_F(ActorComponentHostTest, ChildLookupsSkipInactiveParts)
{
    actor.Load();
    const Ref<engine::Node> hidden = engine::Node::Create("Hidden", actor.Model());
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_FALSE(actor->GetComponentInChildren<Marker>());
    EXPECT_TRUE(actor->GetComponentsInChildren<Marker>()->empty());
}

TEST_F(ActorComponentHostTest, RemovalMovesTheLastHandlerIntoItsPlace)
{
    actor.Load();
    const auto a = New<Listener>("A");
    const auto b = New<Listener>("B");
    const auto c = New<Listener>("C");
    const auto other = New<Bystander>();
    actor->RegisterActorEvent<Bystander>(other);
    for (const Ptr<Listener>& listener : {a, b, c}) {
        actor->RegisterActorEvent<Listener>(listener);
    }
    actor->UnregisterActorEvent<Listener>(a);
    // Removing a handler that is already gone must change nothing. With A, B, C registered, the
    // first removal puts C in A's place, which gives C, B.
    actor->UnregisterActorEvent<Listener>(a);

    actor.Unload();

    EXPECT_THAT(g_Heard, ElementsAre("C", "B"));
}

TEST_F(ActorComponentHostTest, AHandlerThatLetsGoDuringTheNoticeMakesNoOtherMissIt)
{
    actor.Load();
    const auto first = New<Leaver>("first", *model);
    const auto second = New<Leaver>("second", *model);
    const auto third = New<Listener>("third");
    const auto fourth = New<Listener>("fourth");
    // Under the rule of the removal test, first's leaving moves fourth into slot 0, and second's
    // leaving then moves third into slot 1. A walk that simply went on to slot 2 would miss third,
    // which must still hear the notice.
    second->Also = fourth;
    for (const Ptr<Listener>& listener : std::vector<Ptr<Listener>>{first, second, third, fourth}) {
        actor->RegisterActorEvent<Listener>(listener);
    }

    actor.Unload();

    // The second takes the fourth with it before the fourth's turn.
    EXPECT_THAT(g_Heard, ElementsAre("first", "second", "third"));
}

TEST_F(ActorComponentHostTest, AHandlerRegisteredTwiceHearsOnceAndIsWarnedOf)
{
    actor.Load();
    const auto effect = New<Listener>("effect");
    actor->RegisterActorEvent<Listener>(effect);
    // The second registration is refused with one warning, so the handler is neither told twice
    // nor left behind twice.
    actor->RegisterActorEvent<Listener>(effect);

    actor.Unload();

    EXPECT_THAT(g_Heard, ElementsAre("effect"));
    EXPECT_EQ(Log.Count("[QELActor] Failed to register actor event"), 1);
}

} // namespace
} // namespace Q7::ScriptCore
