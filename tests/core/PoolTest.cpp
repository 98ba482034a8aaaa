/*
 * Takes elements from pools, gives them back, and checks what is reused, what is destroyed and
 * when. The covered layers build up from a plain object pool over a cache with categories and an
 * idle timer to pooled scene instances and a counted text asset. The cache tests work with
 * integers and collect the destroyed ones in the fixture, so the order of destruction can be
 * compared directly.
 */
#include "core/pool/Pool.h"

#include "core/pool/AssetCachePool.h"
#include "core/pool/ObjectAliveHandler.h"
#include "core/resource/ResourceMgr.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Device.h"
#include "engine/scene/Destroy.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <thread>

namespace QEL {
namespace {

using testing::ElementsAre;

class Pools : public test::CoreTest
{
protected:
    // A created element is the negated data, so it cannot be mistaken for a released one, and 13
    // is the value that the cache refuses to take back. The destroy callback writes into the
    // fixture.
    Ptr<CachePool<int, int>> MakeCache(int types, int elements)
    {
        return New<CachePool<int, int>>(
            types, elements, [](int data) { return -data; }, [this](int value) { Destroyed.push_back(value); },
            [](int value) { return value != 13; });
    }

    std::vector<int> Destroyed;
};

TEST_F(Pools, AnElementReleasedTwiceInARowIsHandedOutOnce)
{
    Utility::ObjectPool<std::string> pool;
    const auto element = pool.Get();
    pool.Release(element);
    test::ExpectError("Internal error. Trying to destroy object that is already released to pool.");
    pool.Release(element);

    // Had the second release been accepted, both Gets would return the same element to two users.
    EXPECT_EQ(pool.Get(), element);
    EXPECT_NE(pool.Get(), element);
    EXPECT_EQ(pool.CountActive(), 2);
}

TEST_F(Pools, SharedListsComeBackEmptyAndBelongToOneThreadAtATime)
{
    // Both threads use the one static pool. A list that came back unemptied, or was handed to both
    // threads at once, would hold more than the thread's own id.
    const auto work = [](int id) {
        for (int i = 0; i < 2000; ++i) {
            const auto list = Utility::ListPool<int>::Get();
            list->push_back(id);
            ASSERT_THAT(*list, ElementsAre(id));
            Utility::ListPool<int>::Release(list);
        }
    };
    // Both threads are joined when these go out of scope at the end of the test.
    const std::jthread first(work, 1);
    const std::jthread second(work, 2);
}

TEST_F(Pools, ACacheDestroysWhatIsRefusedSurplusOrLeastRecent)
{
    const auto cache = MakeCache(2, 2);
    // Two categories of two elements fit. "a" takes 1 and 3, so 4 is surplus, and 13 is refused.
    // "c" is a third category and pushes out "b", used less recently than "a", which destroys 2.
    for (const auto& [category, value] : {std::pair("a", 1), {"b", 2}, {"a", 3}, {"a", 4}, {"a", 13}, {"c", 5}}) {
        cache->Release(category, value);
    }
    EXPECT_THAT(Destroyed, ElementsAre(4, 13, 2));
    // The element released last comes out first. "b" is empty by now, so its Get creates -8 from
    // the 8 passed in.
    EXPECT_EQ(cache->Get("a"), 3);
    EXPECT_EQ(cache->Get("b", 8), -8);

    cache->Dispose();
    EXPECT_THAT(Destroyed, ElementsAre(4, 13, 2, 1, 5));
}

struct BrokenCache : Object, IObjectAlive
{
    void CheckAlive(int) override { throw std::runtime_error("boom"); }
};

TEST_F(Pools, IdleCategoriesGoSoonerOnASmallDeviceEvenIfAnotherCacheFails)
{
    Device::Profile().MemoryMegabytes = 4096;
    const Ptr<BrokenCache> broken = New<BrokenCache>();
    const auto cache = MakeCache(9, 9);
    // The failing cache is registered first, so its exception would keep the later ones from being
    // checked if it were not caught. The test keeps no handle to the second.
    ObjectAliveHandler::AutoRelease(broken, 1);
    ObjectAliveHandler::AutoRelease(MakeCache(1, 1), 1);
    ObjectAliveHandler::AutoRelease(cache, 100'000);
    test::ExpectError("boom");

    cache->Release("old", 1);
    RunFor(31, 1);
    cache->Release("new", 2);
    EXPECT_THAT(Destroyed, ElementsAre());
    // "old" has now been idle for 61 and "new" for 30. Just the first goes, long before the
    // 100,000 asked for, because the small memory shortens the time.
    RunFor(30, 1);
    EXPECT_THAT(Destroyed, ElementsAre(1));
}

TEST_F(Pools, InstancesAreReusedAndNeverDeliveredInsideTheCall)
{
    Resources->Add("Res/Hut.prefab", New<Node>("Hut"));
    int created = 0;
    const auto pool = New<AssetCachePool>("", New<AssetCachePool::Instances>(4, 4),
                                          [&](const std::string&, const Ref<Node>&) { ++created; });
    const Ref<Node> hut = pool->Load("Res/Hut.prefab");
    const Ref<Node> lost = pool->Load("Res/Hut.prefab");
    pool->Release("Res/Hut.prefab", hut);
    pool->Release("Res/Hut.prefab", lost);
    EXPECT_FALSE(hut->ActiveSelf());
    EXPECT_EQ(pool->Holder()->ChildCount(), 1);
    // A pooled instance can be destroyed from outside. The next load has to pass over it and
    // deliver the other one, and the count of 2 created shows that nothing new was made.
    DestroyImmediate(lost);

    Ref<Node> delivered;
    pool->LoadAsync("Res/Hut.prefab", [&](const Ref<Node>& instance) { delivered = instance; });
    // Even an instance that lies ready in the pool is delivered in a later step, so a caller can
    // finish its own work before its callback runs.
    EXPECT_FALSE(delivered);
    Step();
    EXPECT_EQ(delivered, hut);
    EXPECT_EQ(created, 2);

    const Ref<Node> caller = Node::Create("Caller");
    pool->LoadAsync("Res/Hut.prefab", {caller, [](const Ref<Node>&) { FAIL(); }});
    // The callback is tied to this node and must not run once the node is gone. The instance
    // loaded for it is not lost: it is the one counted in the pool.
    DestroyImmediate(caller);
    Step();
    EXPECT_EQ(pool->Pool()->Count("Res/Hut.prefab"), 1);
}

TEST_F(Pools, ATextAssetIsHeldOnlyAsLongAsItsStream)
{
    const Ptr<TextAsset> asset = New<TextAsset>();
    asset->Text = "abc";
    Resources->Add("a.txt", asset);

    auto stream = ResourceMgr::LoadTextUnmanagedStream("a.txt");
    EXPECT_EQ(ResourceMgr::LoadText("a.txt"), "abc");
    // LoadText gives back its own reference when it returns, so the one left is the stream's.
    EXPECT_EQ(Resources->References("a.txt"), 1);
    stream.reset();
    EXPECT_EQ(Resources->References("a.txt"), 0);
}

} // namespace
} // namespace QEL
