/*
 * Dresses a drifting city unit once it loads: it places the unit, opens a tappable icon bubble
 * above it, and hangs two extra models under its actor, one steered by a move strategy and one
 * playing a fixed animation. The bubble's id is kept on the logic entity L and not here, so
 * opening, closing and the tap handler all need L. Unloading closes the bubble and destroys both
 * models.
 */
#include "game/city/building/RCityDriftBuilding.h"

#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/scene/Hierarchy.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Destroy.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/sea/MoveStrategy.h"
#include "game/city/sea/SharkCtrl.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "ui/root/LifecycleEventRelay.h"

namespace Q7::ScriptGame::City {

const Vector3 RCityDriftBuilding::BubbleOffset(0, 6, 0);
const Vector2 RCityDriftBuilding::SharkMoveRadiusRange(10, 15);

int32_t RCityDriftBuilding::DisplayKey() const
{
    XCfg::CityUnitDriftBuilding::Container& table = XCfg::CityUnitDriftBuilding::I();
    const int32_t cfgId = CfgID();
    return table.Contains(cfgId) ? table.Get(cfgId)->Displaykey : 0;
}

void RCityDriftBuilding::OnLoad()
{
    // The bubble takes its place from the actor once, when it opens, so the position is refreshed
    // first.
    RefreshPosition();
    if (L) {
        const auto para = New<UnifyIconBubble::Para>();
        para->Icon = DisplayKey();
        para->ClickAction = Action<>(this, &RCityDriftBuilding::OnBubbleClick);
        L->SetBubbleId(UnifyWidgetMgr::I().Open<UnifyIconBubble>(Actor->position() + BubbleOffset, "", para,
                                                                 WidgetCategory::City));
    }
    InitShark();
    InitHans();
}

void RCityDriftBuilding::InitShark()
{
    m_Shark =
        QEL::ResourceMgr::LoadGameObject(QEL::ToDisplayKeyAssetPath(SharkDisplayKey, QEL::DisplayKeyType::Prefab));
    // A model that loaded without an actor to hang on stays in m_Shark, so OnUnload still destroys
    // it.
    if (!m_Shark || !Actor || !Actor->ActorNode()) {
        return;
    }
    m_Shark->SetParent(Actor->ActorNode(), false);
    // Starts at the outer end of the range: with (10, 15) that is 15 units along Left from the
    // actor.
    m_Shark->SetLocalPosition(Vector3::Left * SharkMoveRadiusRange.y);
    m_Shark->SetActive(true);
    m_SharkCtrl = QEL::Common::CheckAddComponent<SharkCtrl>(m_Shark);
    m_SharkCtrl->SetMoveStrategy(New<AroundCityMoveStrategy>(L ? L->ID() : 0, SharkMoveRadiusRange));
}

void RCityDriftBuilding::InitHans()
{
    m_Hans = QEL::ResourceMgr::LoadGameObject(QEL::ToDisplayKeyAssetPath(HansDisplayKey, QEL::DisplayKeyType::Prefab));
    if (!m_Hans || !Actor || !Actor->ActorTransform()) {
        return;
    }
    const Ref<UI::LifecycleEventRelay> relay = m_Hans->GetOrAddComponent<UI::LifecycleEventRelay>();
    // Set before SetActive below, so that an enable event raised by the activation already finds
    // its handler.
    relay->OnEngineEnable = Action<>(this, &RCityDriftBuilding::OnHansEnable);
    m_Hans->SetParent(Actor->ActorTransform(), false);
    m_Hans->SetLocalPosition(Vector3::Zero);
    m_Hans->SetLocalRotation(Quaternion::Identity);
    m_Hans->SetActive(true);
    // Called directly as well, so the first play does not depend on the relay.
    OnHansEnable();
}

void RCityDriftBuilding::OnHansEnable()
{
    if (!m_Hans) {
        return;
    }
    if (const Ref<engine::Animator> animator = m_Hans->GetComponentInChildren<engine::Animator>()) {
        animator->Play(HansAnimState);
    }
}

void RCityDriftBuilding::OnBubbleClick()
{
    // The handler may be unset. The std::any holds exactly a Ptr<LCityEntity>, so the receiver has
    // to cast to that type and not to a derived one.
    if (L && FishingGame::FishingGameMgr::City2FishingGame) {
        FishingGame::FishingGameMgr::City2FishingGame(std::any(Ptr<LCityEntity>(L)));
    }
}

void RCityDriftBuilding::CloseBubble()
{
    // The id is zeroed after closing, so OnUnload and OnDestroy can both come here, in either
    // order, and the second call does nothing.
    if (L && L->BubbleId() != 0) {
        UnifyWidgetMgr::I().Close(L->BubbleId(), false);
        L->SetBubbleId(0);
    }
}

void RCityDriftBuilding::OnDestroy()
{
    CloseBubble();
}

void RCityDriftBuilding::OnUnload()
{
    CloseBubble();
    for (Ref<Node>* part : {&m_Shark, &m_Hans}) {
        if (*part) {
            engine::Destroy(*part);
        }
        *part = nullptr;
    }
}

} // namespace Q7::ScriptGame::City
