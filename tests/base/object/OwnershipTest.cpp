/*
 * Checks how Ptr owns an object, how Ref observes it, and how callbacks depend on their owner.
 * Letting go of the last Ptr only releases an object; FreeReleasedObjects frees it later and
 * returns how many it freed, so the tests call it wherever a frame would end. The counts are
 * shared by the whole process, so tests that compare LiveObjectCount first free what is already
 * released.
 */
#include "base/object/CallbackList.h"
#include "support/base/ExpectedErrors.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>

namespace base {
namespace {

using testing::ElementsAre;

struct INamed
{
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

struct Thing : Object, INamed
{
    // The temporary Ptr lets go while the object is still being constructed, and that must not
    // cost the object its life. Self only observes, so the object does not keep itself alive.
    Thing() : Self(Ptr(this)) {}
    std::string Name() const override { return "thing"; }
    void Count(int step) { Counted += step; }
    using Object::MarkDestroyed;

    Ref<Thing> Self;
    Ptr<Thing> Child;
    int Counted = 0;
};

TEST(Ownership, AnObjectAndWhatItOwnsLastUntilTheFrameEnds)
{
    Ptr<Thing> owner = New<Thing>();
    owner->Child = New<Thing>();
    // Observes through an interface that does not derive from Object itself.
    const Ref<INamed> child = owner->Child->Self;

    owner = nullptr;
    EXPECT_EQ(child->Name(), "thing");
    // The child is released only as its owner is freed, yet the same call frees it too, so both
    // are counted.
    EXPECT_EQ(FreeReleasedObjects(), 2u);
    EXPECT_FALSE(child);
    EXPECT_THROW(child->Name(), NullReference);
    EXPECT_THROW(owner->Name(), NullReference);
}

TEST(Ownership, AnObserverCanTakeOverAReleasedObject)
{
    // The Ptr that New returns is gone after this line, so the object is already released and
    // lives only until the next freeing.
    const Ref<Thing> observer = New<Thing>();
    Ptr<INamed> rescuer = observer;
    EXPECT_EQ(FreeReleasedObjects(), 0u);
    EXPECT_TRUE(rescuer.As<Thing>() == observer);

    rescuer = nullptr;
    // Taken over once more before the freeing, then released again: the object must be counted
    // once, not once for each release.
    rescuer = observer;
    rescuer = nullptr;
    EXPECT_EQ(FreeReleasedObjects(), 1u);
}

TEST(Ownership, ADestroyedObjectIsGoneForObserversButStillAKey)
{
    const Ptr<Thing> thing = New<Thing>();
    const Ref<Thing> early = thing;
    std::unordered_set<Ref<Thing>> keys{early};

    thing->MarkDestroyed();
    EXPECT_TRUE(early == nullptr);
    // The object is still owned by a Ptr, but a Ref made after the mark is empty as well.
    EXPECT_FALSE(Ref(thing));
    // Hash and equality between keys must not change with the mark, or the set could no longer
    // find its entry.
    EXPECT_EQ(keys.erase(early), 1u);
}

// Thousands of observed objects, more than one batch of anchors; the anchors of the dead are used again only once
// their last observer has let go.
TEST(Ownership, ObserversOfManyDeadObjectsStayApartFromTheLiving)
{
    std::vector<Ref<Thing>> dead;
    for (int i = 0; i < 10'000; ++i) {
        dead.push_back(New<Thing>()->Self);
    }
    FreeReleasedObjects();
    std::vector<Ptr<Thing>> living;
    for (int i = 0; i < 10'000; ++i) {
        living.push_back(New<Thing>());
    }
    const std::unordered_set<Ref<Thing>> keys(dead.begin(), dead.end());
    // Two dead objects that shared an anchor would count as one key and make the set smaller.
    EXPECT_EQ(keys.size(), dead.size());
    EXPECT_TRUE(std::ranges::none_of(dead, [](const Ref<Thing>& ref) { return static_cast<bool>(ref); }));
    // A new object that was given the anchor of a dead, still observed one would be found among
    // the keys.
    EXPECT_TRUE(std::ranges::none_of(living, [&](const Ptr<Thing>& thing) { return keys.contains(thing->Self); }));

    // With the last observers gone the anchors may be used again, and an object made afterwards
    // must be reachable through its own.
    dead.clear();
    living.clear();
    FreeReleasedObjects();
    const Ptr<Thing> later = New<Thing>();
    EXPECT_EQ(later->Self->Name(), "thing");
}

TEST(Ownership, OtherThreadsMayLetGoWhileTheMainThreadFrees)
{
    std::size_t freed = 0;
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([] {
                for (int made = 0; made < 1000; ++made) {
                    // The returned Ptr is dropped at once, so the release happens on this thread,
                    // possibly in the middle of a freeing on the main one.
                    New<Thing>();
                }
            });
            freed += FreeReleasedObjects();
        }
    }
    // The end of the block above has joined the threads, so this last call picks up whatever the
    // earlier ones missed: 4 * 1000 in all.
    EXPECT_EQ(freed + FreeReleasedObjects(), 4000u);
}

TEST(Ownership, TheLiveCountFollowsObjectsWhicheverThreadMakesAndFreesThem)
{
    FreeReleasedObjects();
    const std::int64_t before = LiveObjectCount();
    std::vector<Ptr<Thing>> kept(3);
    std::ranges::generate(kept, [] { return New<Thing>(); });
    {
        // Made on threads that end before they are freed, and freed on this one.
        std::vector<std::jthread> threads;
        std::vector<std::vector<Ptr<Thing>>> made(2);
        for (std::vector<Ptr<Thing>>& batch : made) {
            threads.emplace_back([&batch] {
                for (int i = 0; i < 100; ++i) {
                    New<Thing>();
                }
                batch.assign({New<Thing>(), New<Thing>()});
            });
        }
        // Destroying the threads joins them, so both batches are complete before anything is
        // counted.
        threads.clear();
        FreeReleasedObjects();
        // The three kept ones and two from each thread remain, 3 + 2 * 2; the 200 dropped ones are
        // freed.
        EXPECT_EQ(LiveObjectCount(), before + 7);
    }
    FreeReleasedObjects();
    EXPECT_EQ(LiveObjectCount(), before + 3);
    {
        // Objects that New did not make are counted too.
        const Thing onTheStack;
        EXPECT_EQ(LiveObjectCount(), before + 4);
    }
    kept.clear();
    FreeReleasedObjects();
    EXPECT_EQ(LiveObjectCount(), before);
}

// What its destructor was handed by each of its children, as it was freed.
struct Parent : Object
{
    ~Parent() override
    {
        for (Ptr<Object>& child : Children) {
            // Hands over the raw object only during a freeing, and only if this Ptr is the sole
            // owner and no Ref observes it; the caller must then delete it. Otherwise it gives
            // null, which the delete below accepts.
            Object* const handed = child.ReleaseToFree();
            Handed->push_back(handed != nullptr);
            delete handed;
        }
    }

    std::vector<Ptr<Object>> Children;
    std::vector<bool>* Handed = nullptr;
};

TEST(Ownership, AParentBeingFreedMayFreeAtOnceOnlyWhatItAloneOwnsAndNobodyObserves)
{
    FreeReleasedObjects();
    const std::int64_t before = LiveObjectCount();
    // Declared before the parent, because the parent's destructor still writes to it.
    std::vector<bool> handed;
    Ptr<Parent> parent = New<Parent>();
    parent->Handed = &handed;
    parent->Children = {New<Object>(), New<Object>(), New<Object>()};
    const Ptr<Object> alsoOwned = parent->Children[1];
    const Ref<Object> observed = parent->Children[2];
    EXPECT_EQ(parent->Children[0].ReleaseToFree(), nullptr); // not while the objects are not being freed
    EXPECT_TRUE(parent->Children[0]);

    parent = nullptr;
    EXPECT_EQ(FreeReleasedObjects(), 3u); // the parent, the one it alone owned and the observed one
    EXPECT_THAT(handed, ElementsAre(true, false, false));
    EXPECT_FALSE(observed);
    // Only the child that alsoOwned holds has outlived the parent.
    EXPECT_EQ(LiveObjectCount(), before + 1);
}

TEST(Callback, IsSkippedOnceItsOwnerIsGone)
{
    Ptr<Thing> thing = New<Thing>();
    const Action<int> method{thing.Get(), &Thing::Count};
    // The raw pointer does not keep the object alive; the first argument names the owner whose end
    // switches the callback off.
    const Callback<int()> lambda{thing, [raw = thing.Get()] { return raw->Counted; }};
    method(3);
    EXPECT_EQ(lambda(), 3);

    thing = nullptr;
    FreeReleasedObjects();
    method(3);
    // A skipped callback returns the default of its result type, not the 3 that the object had
    // counted.
    EXPECT_EQ(lambda(), 0);
    EXPECT_FALSE(method);
}

TEST(Callback, MayClearItselfWhileItRuns)
{
    std::string seen;
    Action<> callback;
    // The text is captured by value and read after the callback has cleared itself, so the running
    // function must not be destroyed before it returns. A hundred letters are too long for the
    // usual storage inside a string, so reading them too late would touch freed memory.
    callback = [&, text = std::string(100, 'x')] {
        callback = nullptr;
        seen = text;
    };
    callback();
    EXPECT_EQ(seen.size(), 100u);
}

TEST(CallbackList, MayChangeWhileItFiresAndSurvivesAThrow)
{
    CallbackList<> list;
    std::vector<std::string> calls;
    CallbackId first{};
    CallbackId third{};
    first = list.Add([&] {
        list.Remove(first);
        list.Remove(third);
        list.Add([&] { calls.push_back("late"); });
        // Calling through an empty Ptr throws. It stands last, so that the list has already been
        // changed when the exception leaves the callback.
        Ptr<Thing>()->Count(1);
    });
    list.Add([&] { calls.push_back("second"); });
    third = list.Add([&] { calls.push_back("third"); });

    test::ExpectError("null reference to base::(anonymous namespace)::Thing");
    list.Invoke();
    list.Invoke();
    // The first round runs only "second": the third was removed before its turn, and an entry
    // added during a round waits for the next. The exception is reported as an error and does not
    // stop the round.
    EXPECT_THAT(calls, ElementsAre("second", "second", "late"));
}

TEST(CallbackList, ASubscriptionLeavesTheListThatItJoinedWhateverBecameOfIt)
{
    struct Case
    {
        const char* name;
        /// Changes what holds the list that `joined` joined and ends the subscription; gives the list to raise then.
        std::function<CallbackList<>*(std::unique_ptr<CallbackList<>>& joined, Subscription& subscription)> end;
    };
    const std::vector<Case> cases{
        {"cancelled",
         [](std::unique_ptr<CallbackList<>>& joined, Subscription& subscription) {
             subscription.Cancel();
             return joined.get();
         }},
        {"replaced by another subscription",
         [](std::unique_ptr<CallbackList<>>& joined, Subscription& subscription) {
             // The temporary list dies at the end of this statement, so the new subscription is
             // inactive at once, while the old one must have left its own list.
             subscription = CallbackList<>().Subscribe([] {});
             return joined.get();
         }},
        {"its list moved elsewhere",
         [](std::unique_ptr<CallbackList<>>& joined, Subscription& subscription) {
             // The entries now belong to a list at another address, and Cancel has to find them
             // there.
             joined = std::make_unique<CallbackList<>>(std::move(*joined));
             subscription.Cancel();
             return joined.get();
         }},
        {"its list swapped with another",
         [](std::unique_ptr<CallbackList<>>& joined, Subscription& subscription) {
             CallbackList<> other;
             // The first swap carries the entries into the other list and the second brings them
             // back, so the subscription has to follow them twice.
             std::swap(*joined, other);
             std::swap(*joined, other);
             subscription.Cancel();
             return joined.get();
         }},
        {"its list gone",
         [](std::unique_ptr<CallbackList<>>& joined, Subscription& subscription) {
             joined = nullptr;
             EXPECT_FALSE(subscription.IsActive());
             // Cancelling after the list is gone must do nothing, and in particular must not reach
             // for the list.
             subscription.Cancel();
             return static_cast<CallbackList<>*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int joinedCalls = 0;
        int othersCalls = 0;
        auto joined = std::make_unique<CallbackList<>>();
        CallbackList<> bystanders;
        joined->Add([&] { ++othersCalls; });
        Subscription subscription = joined->Subscribe([&] { ++joinedCalls; });
        EXPECT_TRUE(subscription.IsActive());
        // Each list numbers its entries apart from every other: the bystanders never hold the subscription's id.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(bystanders.Add([&] { ++othersCalls; }), subscription.Id());
        }
        // An id from a different list must remove nothing here, which the count of calls below
        // confirms.
        bystanders.Remove(subscription.Id());

        if (CallbackList<>* list = c.end(joined, subscription)) {
            list->Invoke();
        }
        bystanders.Invoke();
        EXPECT_EQ(joinedCalls, 0);
        // The four bystanders run in each case; the plain entry beside the subscription makes it
        // five where the joined list still exists.
        EXPECT_EQ(othersCalls, joined ? 5 : 4);
        EXPECT_FALSE(subscription.IsActive());
    }
}

} // namespace
} // namespace base
