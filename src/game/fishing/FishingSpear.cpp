/*
 * Flies a spear from its start to a target and settles the result when the flight time is up.
 * OnCreate loads the model and leaves it hidden; Start resets the flight and shows it; Update
 * moves it, plays the effects near the end, and then either hides the spear or fixes it to the
 * shark and deals the damage. Whether it misses is decided by the caller of Start, not by a test
 * of distance here.
 */
#include "game/fishing/FishingSpear.h"

#include "actors/effects/EffectManager.h"
#include "config/tables/fishing.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameDef.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingShark.h"

#include <algorithm>

namespace Q7::ScriptGame::FishingGame {
namespace {

constexpr float kEffectAliveSeconds = 2;
// Compared with the curve's value and not with time, so the effects come when 95 percent of the
// way is covered, however the curve shapes the flight.
constexpr float kEffectShare = 0.95f;

const ThrowSpearConfig& Throw()
{
    return QEL::SingletonConfig<FishingGameConfig>::OrDefaults().ThrowSpearCfg;
}

} // namespace

void RFishingEntitySpear::OnCreate(const Ref<Node>& parent)
{
    XCfg::FishingWeapon::Container& weapons = XCfg::FishingWeapon::I();
    if (!weapons.Contains(SpearCfgID)) {
        D::Error("Get FishingWeapon config failed! ID: {0}", SpearCfgID);
        return;
    }
    m_Weapon = weapons.Get(SpearCfgID);
    m_SpearRoot =
        QEL::ResourceMgr::LoadGameObject(QEL::ToDisplayKeyAssetPath(m_Weapon->Displaykey, QEL::DisplayKeyType::Prefab));
    if (!m_SpearRoot) {
        return;
    }
    m_SpearRoot->SetParent(parent, false);
    m_SpearRoot->SetLocalPosition(Vector3::Zero);
    m_SpearRoot->SetLocalScale(Vector3::One);
    m_SpearRoot->SetActive(false);
}

int32_t RFishingEntitySpear::Attack() const
{
    return m_Weapon ? m_Weapon->Attack : 0;
}

void RFishingEntitySpear::Start(Vector3 startPos, Vector3 targetPos, bool isMiss)
{
    m_Time = 0;
    // Reset for a reused spear, which would otherwise fly without its splash.
    m_EffectShown = false;
    m_StartPos = startPos;
    m_TargetPos = targetPos;
    m_Enable = true;
    m_IsMiss = isMiss;
    if (m_SpearRoot) {
        m_SpearRoot->SetPosition(startPos);
        m_SpearRoot->LookAt(targetPos);
        m_SpearRoot->SetActive(true);
    }
}

void RFishingEntitySpear::Update(float dt)
{
    if (!m_SpearRoot || !m_Enable) {
        return;
    }
    const ThrowSpearConfig& config = Throw();
    m_Time += dt;
    // With a SpearFlyTime of 0.4 and 0.1 elapsed the share is 0.25. A time of 0 or less gives 1,
    // which avoids the division and lands the spear on its first update.
    const float share = config.SpearFlyTime > 0 ? std::clamp(m_Time / config.SpearFlyTime, 0.0f, 1.0f) : 1.0f;
    const float along = config.SpearFlyCurve.Evaluate(share);
    UpdatePositionByLinearLerp(along);
    // Checked before the landing below, so that a long frame that jumps straight to the end still
    // shows the effects.
    if (!m_EffectShown && along >= kEffectShare) {
        ShowEffect();
    }
    if (m_Time < config.SpearFlyTime) {
        return;
    }
    // After a hit m_IsMiss stays false, so CanReuse keeps refusing this spear, whose model may now
    // hang on the shark.
    m_Enable = false;
    if (m_IsMiss) {
        m_SpearRoot->SetActive(false);
        return;
    }
    const Ptr<RFishingEntityShark>& shark = FishingGameEntityModule::I().RShark;
    if (shark && shark->SpearAnchor) {
        m_SpearRoot->SetParent(shark->SpearAnchor, true);
    }
    // A shark that died while the spear flew still takes it; its death has run already.
    if (const Ptr<LFishingEntityShark>& logic = FishingGameEntityModule::I().LShark) {
        logic->OnHit(Attack());
    }
}

void RFishingEntitySpear::UpdatePositionByLinearLerp(float t)
{
    // The clamp keeps the spear between its two points even where the curve leaves the range 0 to
    // 1.
    m_SpearRoot->SetPosition(m_StartPos + (m_TargetPos - m_StartPos) * std::clamp(t, 0.0f, 1.0f));
}

void RFishingEntitySpear::ShowEffect()
{
    const Vector3 at = m_SpearRoot->Position();
    for (const int32_t key : {FishingGameDef::SplashEffect, FishingGameDef::HitEffect}) {
        if (key == FishingGameDef::HitEffect && m_IsMiss) {
            continue;
        }
        if (const Ptr<Effect> effect =
                EffectManager::I().CreateEffect(key, kEffectAliveSeconds, nullptr, EffectCacheType::Normal, true)) {
            effect->SetPosition(at);
        }
    }
    if (const Ptr<RFishingEntityShark>& shark = FishingGameEntityModule::I().RShark) {
        shark->StartGlitter();
    }
    m_EffectShown = true;
}

} // namespace Q7::ScriptGame::FishingGame
