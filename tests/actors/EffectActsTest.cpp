/*
 * Runs effect, glitter, lightning chain and track acts between two actors and checks what they
 * show and what they leave behind. A test describes its acts as data, adds them as a named set,
 * calls Begin to start the acts and create both actors, then starts the set and steps frames until
 * it stops playing. The effects in use are counted along the way, and the count must be back at
 * zero once their acts or their actor are gone.
 */
#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActPlayables.h"
#include "actors/acts/ActSet.h"
#include "actors/effects/EffectManager.h"
#include "core/math/TrackInfo.h"
#include "engine/reflect/Reflect.h"
#include "map/effects/LightningChain.h"
#include "support/actors/ActsTest.h"

namespace Q7::ScriptCore {
namespace {

const std::string kFigure = "Assets/Q7/Res/Model/Figure.prefab";
const std::string kSpark = "Assets/Q7/Res/Effect/Spark.prefab";
const std::string kFlash = "Assets/Q7/Res/Effect/Flash.asset";

/// Notes where its node stood each time it was hidden.
struct HiddenPlaces : engine::Component
{
    // Static, because the components that write here sit on copies of a template that the test has
    // no hold of. A test has to clear it before use.
    static inline std::vector<Vector3> Seen;

    void OnDisable() override { Seen.push_back(GetNode()->Position()); }
};

class EffectActsTest : public test::ActsTest
{
protected:
    EffectActsTest()
    {
        AddTemplate(kFigure);
        AddTemplate(kSpark);
        Resources->Add(kFlash, New<SimpleTrackInfo>());
        ActorMgr::Init({});
    }
    void TearDown() override
    {
        // The acts go before the actors they work on, and both before the base fixture takes down
        // what lies beneath them.
        ActMgr::DeInit();
        ActorMgr::DeInit();
        ActsTest::TearDown();
    }

    // Each test adds its sets before this call.
    void Begin()
    {
        StartActs();
        Source = ActorMgr::CreateActor(kFigure, false, ActorCacheType::NoCache);
        Target = ActorMgr::CreateActor(kFigure, false, ActorCacheType::NoCache);
    }

    std::int64_t Play(const std::string& name)
    {
        Ptr<ActSet> set;
        const std::int64_t cookie = ActMgr::StartActSet(name, set);
        // The set is already started here but no frame has passed, so its acts find both actors
        // when they first run. The position stays empty; a test that needs one starts its set
        // itself.
        set->CommonInfo = ActCommonInfo(1, Source->ID, Target->ID, {}, 1);
        return cookie;
    }

    // The effect is placed at the target actor unless the test changes the target type afterwards.
    static Ptr<ActEffectData> Spark(const std::string& prefab, float time)
    {
        const Ptr<ActEffectData> data = New<ActEffectData>();
        data->prefab = prefab;
        data->time = time;
        data->targetType = TargetType::Target;
        return data;
    }

    static Ptr<ActGlitterData> Glitter(float time, int periods)
    {
        const Ptr<ActGlitterData> data = New<ActGlitterData>();
        data->targetType = TargetType::Target;
        data->color = {1, 0, 0, 1};
        data->trackData = {ActGlitterTrackMode::Period, 0.5f, periods, kFlash};
        // Counted from the start of the set, which lets two glitters of one set begin one after
        // the other.
        data->trigger.time = time;
        return data;
    }

    int InUse() const { return EffectManager::I().MyCurEffectList().NowEffectNum(); }

    Ptr<QELActor> Source;
    Ptr<QELActor> Target;
};

TEST_F(EffectActsTest, AnEffectThatNeverLoadsStillGoesBackAtTheEnd)
{
    const std::string missing = "Assets/Q7/Res/Effect/Missing.prefab";
    test::AllowError(missing);
    test::AllowError("Effect ASyncLoad go == null");
    const Ptr<ActEffectData> broken = Spark(missing, 0.3f);
    broken->fadeAway = kSpark;
    AddSet("broken", {broken});
    Begin();
    const std::int64_t cookie = Play("broken");
    StepFrames(2);
    // The effect and its fade-away are both taken at the start, so the count is 2 although the
    // first one can never load.
    EXPECT_EQ(InUse(), 2);
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });
    EXPECT_EQ(InUse(), 0);
}

TEST_F(EffectActsTest, AnEffectEndedBeforeItArrivesIsHandedBackAndNeverShown)
{
    AddSet("brief", {Spark(kSpark, 0)});
    Begin();
    const std::int64_t cookie = Play("brief");
    Step();
    // One frame after the start the load is still under way, so the cancel has to deal with an
    // effect that has no node yet.
    ActMgr::CancelActSet(cookie);
    // Leaves time for the late arrival, which must neither appear nor be counted as in use again.
    RunFor(0.5);
    EXPECT_EQ(InUse(), 0);
    EXPECT_FALSE(engine::SceneManager::FindActive("Spark"));
}

TEST_F(EffectActsTest, AnEndAnimationWithoutAnAnimatorLeavesTheFadeAwayWhereTheEffectWas)
{
    const std::string fade = "Assets/Q7/Res/Effect/Fade.prefab";
    engine::Reflect<HiddenPlaces, engine::Component>("HiddenPlaces");
    AddTemplate(fade)->AddComponent<HiddenPlaces>();
    HiddenPlaces::Seen.clear();
    const Ptr<ActEffectData> spark = Spark(kSpark, 0.2f);
    // The effect stands at the position given to the set, here 1, 2, 3, and the fade-away must be
    // found at that same place.
    spark->targetType = TargetType::Position;
    spark->hasEndAnimation = true;
    spark->fadeAway = fade;
    AddSet("fading", {spark});
    Begin();
    Ptr<ActSet> set;
    const std::int64_t cookie = ActMgr::StartActSet("fading", set);
    set->CommonInfo = ActCommonInfo(1, Source->ID, Target->ID, {1, 2, 3}, 1);
    StepFrames(3);
    ASSERT_EQ(InUse(), 2);
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });
    // The fade-away may be hidden elsewhere too, for instance before it is placed, so one matching
    // entry is enough.
    EXPECT_THAT(HiddenPlaces::Seen, testing::Contains(Vector3(1, 2, 3)));
    EXPECT_EQ(InUse(), 0);
}

TEST_F(EffectActsTest, ASecondGlitterGivesUpAndItsEndResetsTheActorUnderTheFirst)
{
    AddSet("flash", {Glitter(0, 4), Glitter(0.05f, 1)});
    Begin();
    const std::int64_t cookie = Play("flash");
    StepFrames(4);
    EXPECT_TRUE(Target->IsGlitter());
    // The second glitter found the first running, gave up and has ended by now, and its end lowered the flag.
    StepFrames(3);
    // The actor has a single flag and no count of its glitters, so the end of any one of them
    // lowers it for all.
    EXPECT_FALSE(Target->IsGlitter());
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });
    EXPECT_FALSE(Target->IsGlitter());
}

TEST_F(EffectActsTest, AnAttachedEffectLeavesWithItsActor)
{
    // Five seconds outlast the test, so the effect can only go back because its actor is
    // destroyed.
    const Ptr<ActEffectData> ring = Spark(kSpark, 5);
    ring->isAttach = true;
    AddSet("ring", {ring});
    Begin();
    const std::int64_t cookie = Play("ring");
    StepFrames(4);
    ASSERT_EQ(InUse(), 1);
    // The sole effect in use. The pointer is kept because the list no longer holds it once it has
    // gone back.
    const Ptr<Effect> effect = EffectManager::I().MyCurEffectList().GetAllUsingObjList().begin()->second;
    EXPECT_TRUE(effect->Obj->IsChildOf(Target->m_ActorNode));

    ActorMgr::DestroyActor(Target, ActorCacheType::NoCache);
    // Checked before the next step: the effect goes back within the call that destroys the actor.
    EXPECT_EQ(InUse(), 0);
    Step();
    // The node was a child of the actor and would have gone with it, had it not been taken off
    // first. The set itself plays on without its target.
    EXPECT_TRUE(effect->Obj);
    EXPECT_TRUE(ActMgr::IsActSetPlaying(cookie, {}));
}

TEST_F(EffectActsTest, ALightningChainJoinsTheTwoActorsForItsLiveTime)
{
    const std::string bolt = "Assets/Q7/Res/Effect/Chain.prefab";
    AddTemplate(bolt)->AddComponent<QEL::Map::LightningChain>();
    const Ptr<ActLightningChainData> chain = New<ActLightningChainData>();
    chain->prefab = bolt;
    chain->liveTime = 0.3f;
    chain->targetType = TargetType::Target;
    AddSet("chain", {chain});
    Begin();
    const std::int64_t cookie = Play("chain");
    StepFrames(3);
    const Ref<QEL::Map::LightningChain> shown = engine::SceneManager::FindComponent<QEL::Map::LightningChain>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->start, Source->ActorTransform());
    EXPECT_EQ(shown->target, Target->ActorTransform());
    RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });
    // The set has ended, but the chain may need one more frame to leave the scene.
    Step();
    EXPECT_FALSE(engine::SceneManager::FindComponent<QEL::Map::LightningChain>());
}

TEST_F(EffectActsTest, ATrackLandsOnItsTargetAndStartsItsHitActThere)
{
    const std::string track = "Assets/Q7/Res/Effect/Straight.asset";
    Resources->Add(track, New<QEL::TrackInfo>());
    const Ptr<ActTrackEffectData> bolt = New<ActTrackEffectData>();
    bolt->prefab = kFigure;
    bolt->trackId = track;
    bolt->trackTime = 0.2f;
    bolt->scale = Vector3::One;
    bolt->startType = TargetType::Position;
    bolt->targetType = TargetType::Position;
    bolt->targetPosition = {4, 0, 2};
    bolt->needFireHitEvent = true;
    bolt->hitAct = Spark(kSpark, 1);
    AddSet("bolt", {bolt});
    Begin();
    for (const bool closed : {false, true}) {
        Ptr<ActSet> set;
        const std::int64_t cookie = ActMgr::StartActSet("bolt", set);
        set->CommonInfo = ActCommonInfo(1, Source->ID, Target->ID, {}, 1);
        set->CommonInfo.forceCloseEffect = closed;
        // This number has to come back as the hit index in the event below.
        set->EnvironmentVariables["targetIndex"].SetValue(3);
        std::vector<int> hits;
        set->EventHandler.AddEvent(ActSetEventType::HitTarget,
                                   [&hits](const ActResultInfo& info) { hits.push_back(info.hitIndex); });
        // Keeps the last position of an effect in use, even after the list is empty. In the closed
        // run nothing ever writes it, so it stays zero.
        Vector3 landed;
        RunUntil([&] {
            for (const auto& [gid, effect] : EffectManager::I().MyCurEffectList().GetAllUsingObjList()) {
                landed = effect->Position();
            }
            // The hit act can outlast the set that started it. Waiting until no set is live lets
            // the second run begin with nothing left over, and keeps the handler from outliving
            // the hits it refers to.
            return !ActMgr::IsActSetPlaying(cookie, {}) && ActMgr::CountLiveSets() == 0;
        });
        EXPECT_THAT(hits, testing::ElementsAre(3)) << closed;
        // A closed set shows no effect, but still reports its hit.
        EXPECT_EQ(landed, closed ? Vector3::Zero : Vector3(4, 0, 2)) << closed;
        EXPECT_EQ(InUse(), 0);
    }
}

TEST_F(EffectActsTest, AnEffectActReusedFromThePoolForgetsItsLastRun)
{
    const Ptr<ActEffectData> attached = Spark(kSpark, 0.3f);
    attached->isAttach = true;
    AddSet("attached", {attached});
    const Ptr<ActEffectData> loose = Spark(kSpark, 0.3f);
    loose->targetType = TargetType::Position;
    AddSet("loose", {loose});
    Begin();
    // The order matters: the attached run comes first, so the loose one would show an attachment
    // that the reused act had kept.
    for (const std::string name : {"attached", "loose"}) {
        Ptr<ActSet> set;
        const std::int64_t cookie = ActMgr::StartActSet(name, set);
        set->CommonInfo = ActCommonInfo(1, Source->ID, Target->ID, {1, 2, 3}, 1);
        StepFrames(4);
        ASSERT_EQ(InUse(), 1);
        const Ptr<Effect> effect = EffectManager::I().MyCurEffectList().GetAllUsingObjList().begin()->second;
        EXPECT_EQ(effect->Obj->IsChildOf(Target->m_ActorNode), name == "attached");
        RunUntil([&] { return !ActMgr::IsActSetPlaying(cookie, {}); });
    }
    // One act made for two runs proves that the second was served from the pool; without that the
    // checks above would say nothing about reuse.
    EXPECT_EQ(ActMgr::CountPools().ActsMade, 1);
    // The attached run must also have taken its handler off the target, or handlers would pile up
    // with every reuse.
    EXPECT_EQ(Target->CountActorEventHandlers(), 0);
}

} // namespace
} // namespace Q7::ScriptCore
