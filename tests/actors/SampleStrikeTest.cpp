/*
 * Plays two act sets on baked sample content and checks what can be seen of them. A test starts a
 * set through ActMgr, fills in its CommonInfo and variables before the first frame runs, and then
 * steps frames until the set is over. Play gathers the sightings of its frames in one set of
 * names, so the checks ask whether a thing was seen at some time and not in which order.
 */
#include "actors/RegisterTypes.h"
#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSet.h"
#include "actors/effects/EffectManager.h"
#include "core/module/ModuleMgr.h"
#include "engine/scene/SceneManager.h"
#include "net/time/GameTime.h"
#include "support/assets/AssetsTest.h"

#include <set>

namespace Q7::ScriptCore {
namespace {

const std::string kFigure = "Assets/Q7/Res/Act/act_sample_figure.prefab";

/// The sample content of the act sets, played through the real asset system.
class SampleStrikeTest : public test::AssetsTest
{
protected:
    void SetUp() override
    {
        RegisterActorTypes();
        Bake("", {"acts", "engine"});
        QEL::ModuleMgr::I().Register(QEL::GameTime::I());
        QEL::ModuleMgr::I().Register(EffectManager::I());
        ActorMgr::Init({});
        ActMgr::Init();
        Source = ActorMgr::CreateActor(kFigure, false, ActorCacheType::NoCache);
        Target = ActorMgr::CreateActor(kFigure, false, ActorCacheType::NoCache);
        Target->SetPosition({0, 0, 6});
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the acts go before the actors that they refer
        // to by ID, and the base fixture goes last.
        ActMgr::DeInit();
        ActorMgr::DeInit();
        AssetsTest::TearDown();
    }

    /// Plays the set from the source at the target, and notes what could be seen in each frame until it ends.
    std::set<std::string> Play(const std::string& name)
    {
        Ptr<ActSet> set;
        const std::int64_t cookie = ActMgr::StartActSet(name, set);
        EXPECT_NE(cookie, ActMgr::Invalid);
        // The 42 comes back as the id of the HitTarget event, which is why the test looks for "hit
        // 42".
        set->CommonInfo = ActCommonInfo(42, Source->ID, Target->ID, {}, 1);
        // The set keeps this handler, so it writes to the member Seen: a local captured by
        // reference would dangle if the set outlived this call. Both collections are merged at the
        // end.
        set->EventHandler.AddEvent(ActSetEventType::HitTarget, [this](const ActResultInfo& info) {
            Seen.insert("hit " + std::to_string(info.id));
        });
        std::set<std::string> seen;
        Step();
        // The condition doubles as the probe: the sightings are taken as a side effect of each
        // call, and its last line alone decides when to stop.
        RunUntil([&] {
            if (Source->IsPlayingAnimation("attack")) {
                seen.insert("attack");
            }
            if (engine::SceneManager::FindActive("fx_bolt")) {
                seen.insert("bolt");
            }
            for (const auto& [gid, effect] : EffectManager::I().MyCurEffectList().GetAllUsingObjList()) {
                if (effect->InnerFxObj() && effect->InnerFxObj()->ActiveInHierarchy()) {
                    seen.insert(effect->InnerFxObj()->Name);
                }
            }
            if (Target->IsGlitter()) {
                seen.insert("glitter");
            }
            return !ActMgr::IsActSetPlaying(cookie, {});
        });
        seen.insert(Seen.begin(), Seen.end());
        return seen;
    }

    Ptr<QELActor> Source;
    Ptr<QELActor> Target;
    std::set<std::string> Seen;
};

TEST_F(SampleStrikeTest, TheStrikeAttacksFliesABoltAndFlashesTheTargetThenLeavesNoEffect)
{
    const std::set<std::string> seen = Play("act_sample_strike");

    // Other effect names may turn up as well; these six must.
    EXPECT_THAT(seen, testing::IsSupersetOf({"attack", "hit 42", "bolt", "fx_hit", "fx_ring", "glitter"}));
    // Effects may outlast the set that started them, so they get half a second to run out before
    // they are counted.
    RunFor(0.5);
    EXPECT_EQ(EffectManager::I().MyCurEffectList().NowEffectNum(), 0);
    EXPECT_FALSE(Target->IsGlitter());
    EXPECT_FALSE(engine::SceneManager::FindActive("fx_bolt"));
    EXPECT_TRUE(Source->IsPlayingAnimation("idle"));
}

TEST_F(SampleStrikeTest, TheGeneralAnimationPlaysTheStateItIsGiven)
{
    Ptr<ActSet> set;
    ActMgr::StartActSet(std::string(ActConst::ActSetGeneralAnim), set);
    set->CommonInfo = ActCommonInfo(1, Source->ID, 0, {}, 1);
    set->EnvironmentVariables[std::string(ActConst::CActEvAnimName)].SetValue(std::string("attack"));
    set->EnvironmentVariables[std::string(ActConst::CActEvAnimTransitionTime)].SetValue(0.2f);
    StepFrames(3);
    EXPECT_TRUE(Source->IsPlayingAnimation("attack"));
    // Nothing asks for idle here: the actor must fall back to it by itself once the last set has
    // ended.
    RunUntil([&] { return ActMgr::CountLiveSets() == 0; });
    EXPECT_TRUE(Source->IsPlayingAnimation("idle"));
}

} // namespace
} // namespace Q7::ScriptCore
