/*
 * Draws an interaction unit and keeps its bubble in step with the manager's record. An entity
 * change closes the old bubble and opens the one that fits the state, and a tap on the icon goes
 * back to the manager to ask for a worker. The bubble's id lives on the logic half, so opening and
 * closing both need it. Unloading clears the placement and audio flags; destruction also ends the
 * arrow, the audio registration and leaves an effect behind.
 */
#include "game/city/rescue/RCityInteraction.h"

#include "actors/actor/QELActor.h"
#include "actors/effects/EffectManager.h"
#include "config/tables/city.h"
#include "core/audio/GameAudio.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/rescue/CityInteractionMgr.h"
#include "game/hud/locator/UILocator.h"
#include "game/kit/utils/LRandom.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "script/settings/DisplayKeyID.h"
#include "script/tips/FloatTips.h"

namespace Q7::ScriptGame::City {

int32_t RCityInteraction::DisplayKey() const
{
    XCfg::CityUnitBox::Container& table = XCfg::CityUnitBox::I();
    const int32_t cfgId = L ? L->CfgID() : 0;
    return table.Contains(cfgId) ? table.Get(cfgId)->Displaykey : 0;
}

int64_t RCityInteraction::BubbleId() const
{
    return L ? L->BubbleId() : 0;
}

void RCityInteraction::OnEntityInfoChanged()
{
    RefreshBubble();
}

void RCityInteraction::CloseBubble()
{
    UnifyWidgetMgr::I().Close(BubbleId(), false);
    if (L) {
        L->SetBubbleId(0);
    }
}

void RCityInteraction::RefreshBubble()
{
    InteractingInfo info;
    const InteractState state = CityInteractionMgr::I().GetUnitInteractState(L ? L->ID() : 0, info);
    // Closing first means a refresh never leaves two bubbles open. A moving worker ends the work
    // here, with none shown.
    CloseBubble();
    if (state == InteractState::Moving || !SceneObject() || !L) {
        return;
    }
    const Vector3 position = SceneObject()->Position() + Vector3(0, BubbleOffsetY(), 0);
    int64_t id = 0;
    if (state == InteractState::Interacting) {
        const Ptr<UnifyProgressBubbleAutoIncrement::Para> para = New<UnifyProgressBubbleAutoIncrement::Para>();
        para->Icon = DisplayKey();
        // Milliseconds become the seconds that the bar counts in: 2000 gives 2.0.
        para->MaxTime = static_cast<float>(info.RemainTime) / 1000.0f;
        id = UnifyWidgetMgr::I().Open<UnifyProgressBubbleAutoIncrement>(position, "", para, WidgetCategory::City);
    } else {
        const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
        para->ClickAction = {this, &RCityInteraction::OnBubbleClick};
        para->Icon = DisplayKey();
        id = UnifyWidgetMgr::I().Open<UnifyIconBubble>(position, "", para, WidgetCategory::City);
    }
    // CloseBubble finds the bubble again by this id.
    L->SetBubbleId(id);
}

void RCityInteraction::OnBubbleClick()
{
    std::string message;
    // An empty message means the unit already has a record, and that tap passes without a tip.
    if (!CityInteractionMgr::I().StartInteractMove(L ? L->ID() : 0, message) && !message.empty()) {
        FloatTips::I().FloatMsg(message, FloatTips::TipsType::Normal, CityInteractionMgr::FloatTipDisplayKey);
    }
}

void RCityInteraction::RefreshPosition(std::optional<Vector3> /*position*/)
{
    if (m_PosInited || !Actor || !L) {
        return;
    }
    // Set before the move, so a listener that calls back from the event below returns at once.
    m_PosInited = true;
    Actor->SetPosition(L->PlaceInfo.CenterPosition());
    if (const Ref<Node>& node = Actor->ActorNode()) {
        // The tilt stays within 20 degrees about x and z, while the turn about y covers the full
        // circle.
        node->SetEulerAngles(Vector3(LRandom::GetRandom(-20.0f, 20.0f), LRandom::GetRandom(0.0f, 360.0f),
                                     LRandom::GetRandom(-20.0f, 20.0f)));
    }
    FirePositionChangedEvent();
}

void RCityInteraction::PlayAudio(const std::string& audioEvent)
{
    const Ref<Node> node = Actor ? Actor->ActorNode() : nullptr;
    if (!node) {
        return;
    }
    // The node is registered with the audio system once, at its first sound; the flag also tells
    // the destruction whether there is anything to unregister.
    if (!m_AkGoRegistered) {
        GameAudio::RegisterGameObj(node);
        m_AkGoRegistered = true;
    }
    GameAudio::PlayEvent(audioEvent, node);
}

void RCityInteraction::OnUnload()
{
    // A second load places the model as a first one does.
    CloseBubble();
    m_PosInited = false;
    m_AkGoRegistered = false;
}

void RCityInteraction::OnDestroy()
{
    OnInteractionDestroy();
}

void RCityInteraction::OnInteractionDestroy()
{
    CloseBubble();
    // Ended, not merely switched off: a switched-off arrow kept its late callback and went on pointing.
    UILocator::EndLocator(m_Locator);
    m_Locator = nullptr;
    if (!Actor) {
        return;
    }
    // Fetched once for two uses: the audio registration and the place of the effect.
    const Ref<Node> node = Actor->ActorNode();
    if (m_AkGoRegistered && node) {
        GameAudio::UnRegisterGameObj(node);
        m_AkGoRegistered = false;
    }
    // At log-out the effects have ended before the entities go.
    if (!ScriptCore::EffectManager::I().Initialized()) {
        return;
    }
    const Ptr<Effect> effect =
        EffectManager::I().CreateEffect(DisplayKeyID::GatherDestroyEffect, 2, nullptr, EffectCacheType::Normal, false);
    if (effect && node) {
        effect->SetPosition(node->Position());
    }
}

} // namespace Q7::ScriptGame::City
