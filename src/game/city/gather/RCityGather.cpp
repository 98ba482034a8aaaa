/*
 * Drives the model of a single gather point: it places and raises a newly created point, plays its
 * effects and sounds, turns it with the logic half and opens the gather window on a tap. OnLoad
 * finds the animation root and starts PlaySpawnEffect; that and PlayClickEffect end in
 * PlayBirthEffect, which m_BirthEffect keeps from overlapping. The two are coroutines, so they
 * test the root or the actor again after a wait, because the model may have been unloaded
 * meanwhile.
 */
#include "game/city/gather/RCityGather.h"

#include "actors/actor/QELActor.h"
#include "actors/effects/EffectManager.h"
#include "actors/motion/JobMotion.h"
#include "actors/motion/MotionCurves.h"
#include "config/tables/city.h"
#include "core/audio/GameAudio.h"
#include "core/log/D.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/gather/UIGather.h"
#include "game/kit/utils/LRandom.h"
#include "protocol/messages/city.h"
#include "script/settings/DisplayKeyID.h"
#include "ui/window/WndMgr.h"

#include <exception>

namespace Q7::ScriptGame::City {

using ScriptCore::DisplayKeyID::GatherBirthEffect;
using ScriptCore::DisplayKeyID::GatherDestroyEffect;

// A missing row is thrown and caught here, so it ends like a failed table read: logged with the
// config id, and 0 returned.
int32_t RCityGather::DisplayKey() const
{
    const int32_t cfgId = L ? L->CfgID() : 0;
    try {
        XCfg::CityGatherUnit::Container& table = XCfg::CityGatherUnit::I();
        if (!table.Contains(cfgId)) {
            throw std::out_of_range("no row");
        }
        return table.Get(cfgId)->DisplayKey;
    } catch (const std::exception& error) {
        QEL::D::Error("DisplayKey Error cfgId: {0}, {1}", cfgId, error.what());
        return 0;
    }
}

const cspb::CityChildGatherProp* RCityGather::GatherProp() const
{
    const Ptr<cspb::CityUnitInfo> record = UnitInfo();
    // The pointer is borrowed from the record and doesn't keep it alive; callers copy the ids out
    // at once.
    return record && record->property && record->property->gather ? record->property->gather.Get() : nullptr;
}

int64_t RCityGather::GroupId() const
{
    const cspb::CityChildGatherProp* prop = GatherProp();
    return prop ? prop->gatherID : 0;
}

void RCityGather::OnLoad()
{
    AnimationRoot = Actor ? Actor->FindTransformInChild("Root") : nullptr;
    const Ptr<cspb::CityUnitInfo> record = UnitInfo();
    if (record && record->IsNewBorn && L) {
        if (Actor && Actor->ActorNode()) {
            Actor->ActorNode()->SetPosition(L->PlaceInfo.CenterPosition());
        }
        // The delay falls between 0 and 599 ms, which spreads out the rise of points created
        // together.
        PlaySpawnEffect(LRandom::GetRandom(0, MaxSpawnEffectDelayMs));
    }
}

void RCityGather::OnUnload()
{
    AnimationRoot = nullptr;
    m_AkGoRegistered = false;
}

Task<> RCityGather::PlaySpawnEffect(int32_t delayMs)
{
    if (!AnimationRoot) {
        co_return;
    }
    if (const Ptr<AnimationClipCurves>& curves = CityGatherMgr::I().SpawnAnimCurves()) {
        ScriptCore::JobMotion::I().PlayCurve(ScriptCore::JobMotionUtil::MotionTarget(AnimationRoot, delayMs, {}),
                                             curves);
    }
    AnimationRoot->SetLocalPosition(Vector3(0, -20, 0));
    // The effect starts 140 ms after the motion's own delay: 460 ms of delay makes a wait of 0.6
    // s.
    co_await engine::Delay((delayMs + 140) / 1000.0);
    if (AnimationRoot && !m_BirthEffect) {
        PlayBirthEffect();
    }
}

Task<> RCityGather::PlayClickEffect(int32_t delayMs)
{
    if (delayMs >= 1) {
        co_await engine::Delay(delayMs / 1000.0);
        if (!Actor || !Actor->ActorNode()) {
            co_return;
        }
    }
    // While an earlier effect is still open, a new click adds neither a second effect nor its
    // sound.
    if (!m_BirthEffect) {
        PlayBirthEffect();
    }
}

void RCityGather::PlayBirthEffect()
{
    const Ptr<ScriptCore::Effect> effect = ScriptCore::EffectManager::I().CreateEffect(
        GatherBirthEffect, 2, nullptr, ScriptCore::EffectCacheType::Normal, false);
    if (effect) {
        if (Actor && Actor->ActorNode()) {
            effect->SetPosition(Actor->ActorNode()->Position());
        }
        m_BirthEffect = effect;
        effect->OnCloseCallback = {this, [this](const Ptr<ScriptCore::Effect>& closed) {
                                       // The comparison keeps the closing of an older effect from
                                       // clearing the reference to a newer one.
                                       if (m_BirthEffect == closed) {
                                           m_BirthEffect = nullptr;
                                       }
                                   }};
    }
    // The sound doesn't depend on the effect: it is requested even when CreateEffect gave nothing.
    PlayAudio("sea_floating_appear");
}

void RCityGather::PlayAudio(const std::string& audioEvent)
{
    const Ref<Node> node = Actor ? Actor->ActorNode() : nullptr;
    if (!node) {
        return;
    }
    // The node is registered once, just before its first sound, and OnDestroy reads the same flag
    // to know whether to unregister it.
    if (!m_AkGoRegistered) {
        QEL::GameAudio::RegisterGameObj(node);
        m_AkGoRegistered = true;
    }
    QEL::GameAudio::PlayEvent(audioEvent, node);
}

void RCityGather::OnEntityInfoChanged()
{
    if (Actor && Actor->ActorNode() && L) {
        // Dir counts quarter turns: 3 gives 270 degrees around y.
        Actor->ActorNode()->SetEulerAngles(Vector3(0, 90.0f * static_cast<float>(L->Dir()), 0));
    }
}

void RCityGather::OnDestroy()
{
    if (!Actor) {
        return;
    }
    const Ref<Node> node = Actor->ActorNode();
    if (m_AkGoRegistered && node) {
        QEL::GameAudio::UnRegisterGameObj(node);
        m_AkGoRegistered = false;
    }
    // At log-out the effects have ended before the entities go.
    if (!ScriptCore::EffectManager::I().Initialized()) {
        return;
    }
    const Ptr<ScriptCore::Effect> effect = ScriptCore::EffectManager::I().CreateEffect(
        GatherDestroyEffect, 2, nullptr, ScriptCore::EffectCacheType::Normal, false);
    if (effect && node) {
        effect->SetPosition(node->Position());
    }
}

CityEntityClickOptions RCityGather::TryClick()
{
    const cspb::CityChildGatherProp* prop = GatherProp();
    if (!prop) {
        return CityEntityClickOptions::None;
    }
    // Both ids are copied before FocusGatherGroup runs, so the borrowed prop isn't read after that
    // call.
    const int64_t group = prop->gatherID;
    const int32_t groupCfg = prop->gatherCfgID;
    CityGatherMgr::I().FocusGatherGroup(group);
    const Ptr<UIGatherData> data = New<UIGatherData>();
    data->GroupId = group;
    data->GroupCfgId = groupCfg;
    WndMgr::Show<UIGather>(data);
    return CityEntityClickOptions::Selected;
}

} // namespace Q7::ScriptGame::City
