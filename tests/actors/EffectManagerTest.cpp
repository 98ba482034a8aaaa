/*
 * Drives the shared EffectManager through create, release and frame steps, and checks when a
 * handle loads, is reused, expires and closes. Create passes a callback that counts arrivals in a
 * local of the test, held by reference, so that local has to outlive the steps in which a load may
 * arrive. A released handle comes back from the next create of the same path under a new id. Ids
 * are compared with one another and not with fixed numbers, because the manager's counter runs on
 * even across DeInit and Init.
 */
#include "actors/effects/EffectManager.h"

#include "support/actors/ActsTest.h"

namespace Q7::ScriptCore {
namespace {

const std::string kSpark = "Assets/Q7/Res/Effect/Spark.prefab";
const std::string kMissing = "Assets/Q7/Res/Effect/Missing.prefab";

class EffectManagerTest : public test::ActsTest
{
protected:
    EffectManagerTest() { AddTemplate(kSpark); }

    EffectManager& effects = EffectManager::I();

    /// Creates an effect whose arrival counts in `loads`.
    Ptr<Effect> Create(const std::string& path, int& loads, float aliveTime = -1)
    {
        return effects.CreateEffect(
            path, aliveTime, [&loads](const Ptr<Effect>&) { ++loads; }, EffectCacheType::Normal, false);
    }
};

TEST_F(EffectManagerTest, AnEffectArrivesLaterAndIsReusedLoadedAfterItsRelease)
{
    int loads = 0;
    const Ptr<Effect> first = Create(kSpark, loads);
    EXPECT_EQ(loads, 0);
    Step();
    Step();
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(first->InnerFxObj());
    EXPECT_EQ(first->InnerFxObj()->Parent(), first->Obj);
    EXPECT_TRUE(first->Active());
    // Copied now, because the reuse below gives this same object a new id.
    const std::int32_t firstId = first->GId;

    effects.RemoveEffect(first);
    effects.RemoveEffect(first);
    EXPECT_EQ(effects.MyCurEffectList().NowEffectNum(), 0);
    EXPECT_FALSE(first->Active());

    const Ptr<Effect> second = Create(kSpark, loads);
    EXPECT_EQ(second, first);
    // The reused handle already has its inner object, so the callback runs inside CreateEffect,
    // with no step between: 1 + 1 = 2.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(second->GId, firstId + 1);
}

TEST_F(EffectManagerTest, ACallerThatLetGoBeforeTheArrivalHearsNothing)
{
    int firstLoads = 0;
    const Ptr<Effect> first = Create(kSpark, firstLoads);
    effects.RemoveEffect(first);
    int secondLoads = 0;
    const Ptr<Effect> second = Create(kSpark, secondLoads);
    ASSERT_EQ(second, first);
    EXPECT_EQ(secondLoads, 1); // the reused handle counts as loading already

    StepFrames(3);
    // The load begun for the first caller still fills the shared handle, but the release has
    // dropped that caller's callback.
    EXPECT_EQ(firstLoads, 0);
    EXPECT_TRUE(second->InnerFxObj());
    EXPECT_EQ(effects.GetEffect(second->GId), second);
}

TEST_F(EffectManagerTest, AFailedLoadIsTriedAgainAtTheNextUse)
{
    test::AllowError(kMissing);
    test::ExpectError("Effect ASyncLoad go == null");
    int loads = 0;
    const Ptr<Effect> failed = Create(kMissing, loads);
    StepFrames(3);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(failed->IsLoaded);
    effects.RemoveEffect(failed);

    AddTemplate(kMissing);
    const Ptr<Effect> again = Create(kMissing, loads);
    // Unlike a handle reused during its first load, one whose load failed does not count as
    // arrived; it has to load again.
    EXPECT_EQ(loads, 0);
    StepFrames(3);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(again->InnerFxObj());
}

TEST_F(EffectManagerTest, AnAliveTimeReleasesTheEffectAtTheFirstCheckAfterIt)
{
    int loads = 0;
    const Ptr<Effect> timed = Create(kSpark, loads, 2.5f);
    const Ptr<Effect> lasting = Create(kSpark, loads, 0);
    int closed = 0;
    timed->OnCloseCallback = [&closed](const Ptr<Effect>&) { ++closed; };
    RunFor(2.4);
    EXPECT_EQ(effects.GetEffect(timed->GId), timed);
    // 2.4 + 0.7 = 3.1 s, which leaves 0.6 s after the alive time of 2.5 s for a check to come
    // round.
    RunFor(0.7);
    EXPECT_FALSE(effects.GetEffect(timed->GId));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(effects.GetEffect(lasting->GId), lasting);

    // Zero at creation let the effect live on past 3.1 s; zero here makes it due at the next
    // check.
    effects.ResetEffectTime(lasting->GId, 0);
    RunFor(0.6);
    EXPECT_FALSE(effects.GetEffect(lasting->GId));
}

TEST_F(EffectManagerTest, EndingTheManagerClosesEveryEffectOnceAndKeepsCountingIds)
{
    int loads = 0;
    int closed = 0;
    std::int32_t lastId = 0;
    for (int i = 0; i < 3; ++i) {
        const Ptr<Effect> effect = Create(kSpark, loads);
        effect->OnCloseCallback = [&closed](const Ptr<Effect>&) { ++closed; };
        lastId = effect->GId;
    }
    effects.DeInit();
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(effects.MyCurEffectList().NowEffectNum(), 0);
    test::ExpectError("[EffectManager] not initialized, will return null!");
    EXPECT_FALSE(Create(kSpark, loads));

    effects.Init();
    const Ptr<Effect> again = Create(kSpark, loads);
    // The refused create in between took no id.
    EXPECT_EQ(again->GId, lastId + 1);
    // The effects idle at the end went with the old root: the new one is whole.
    Step();
    Step();
    ASSERT_TRUE(again->Obj);
    EXPECT_TRUE(again->InnerFxObj());
    EXPECT_EQ(again->Obj->Parent(), effects.EffectRoot());
}

} // namespace
} // namespace Q7::ScriptCore
