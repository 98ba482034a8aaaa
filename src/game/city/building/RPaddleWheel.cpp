/*
 * Drives the bubble over the paddle wheel from the entity's state. A state change picks the
 * bubble, and a tap on it asks for the next repair step, leaves for exploration or starts the
 * city's move. While a needed resource is shown, the class listens for asset changes and swaps in
 * the repair bubble once the wheel is ready. CloseBubble clears the bubble id and the needed
 * resource together, and each new bubble goes through it first. Every state change ends with an
 * event that carries the logic wheel, which the storm game's paddle wheel listens to.
 */
#include "game/city/building/RPaddleWheel.h"

#include "actors/actor/QELActor.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/building/LPaddleWheel.h"
#include "game/city/building/PaddleWheelMgr.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/BuildingUtils.h"
#include "protocol/messages/asset.h"
#include "script/tips/FloatTips.h"

#include <algorithm>

namespace Q7::ScriptGame::City {
namespace {

constexpr int64_t kTipDisplayKey = 15111053;
constexpr const char* kFirstCityScene = "Q7_City_01";

// A step is described by the row of the level it leads to: a wheel at level 2 reads the row of
// level 3. Callers take null to mean that there is no further step.
Ptr<XCfg::BuildingLevel> NextStep(const LPaddleWheel& wheel)
{
    return BuildingUtils::GetBuildingLevelCfgByCfgId(XCfg::BuildingIDType::PaddleWheel, wheel.Level() + 1);
}

} // namespace

Ref<LPaddleWheel> RPaddleWheel::Wheel() const
{
    return L.As<LPaddleWheel>();
}

CityEntityClickOptions RPaddleWheel::TryClick()
{
    // Without a logic entity the state counts as None, and the tap is refused like one in any
    // state not listed below.
    const CityEntityState state = L ? L->State : CityEntityState::None;
    if (state != CityEntityState::Normal && state != CityEntityState::Repairing &&
        state != CityEntityState::RepairPrepare && state != CityEntityState::RepairReady) {
        return CityEntityClickOptions::None;
    }
    EventMgr::I().FireEvent(this, Event::TEventCityEntityClick{.Entity = this});
    return CityEntityClickOptions::Selected | CityEntityClickOptions::Clickable;
}

void RPaddleWheel::OnClick()
{
    const Ref<LPaddleWheel> wheel = Wheel();
    if (!wheel || wheel->IsPaddleWheelRepairDone()) {
        return;
    }
    // A tap on the wheel itself takes the same path as a tap on its repair bubble; before the step
    // is ready it only shows a hint.
    if (wheel->IsPaddleWheelUpgradeReady()) {
        UpgradePaddeWheel();
    } else {
        FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_BUILDING_paddle_wheel_tips"), FloatTips::TipsType::Normal,
                                kTipDisplayKey);
    }
}

void RPaddleWheel::UpgradePaddeWheel()
{
    const Ref<LPaddleWheel> wheel = Wheel();
    if (!wheel) {
        return;
    }
    const Ptr<XCfg::BuildingLevel> next = NextStep(*wheel);
    // A missing row for the next level is reported as ConditionNotMet, so the player still gets a
    // tip.
    const UpgradeResult result = next ? BuildingUtils::CanUpgrade(next) : UpgradeResult::ConditionNotMet;
    if (result != UpgradeResult::CanUpgrade) {
        BuildingUtils::ToUpgradeTips(result);
        return;
    }
    // Closing also sets m_currentNeedRssId to 0, so asset changes that arrive while the request is
    // under way are ignored and do not bring the repair bubble back.
    CloseBubble();
    CityBuildingMgr::I().RequestUpgradeBuilding(wheel->ID());
}

void RPaddleWheel::CollectUpgradeRss()
{
    // The parts of the wheel are found at sea.
    if (Exploration::ExplorationMgr::City2Exploration) {
        Exploration::ExplorationMgr::City2Exploration(0);
    }
}

void RPaddleWheel::OnEntityStateChange(CityEntityState curr, CityEntityState prev)
{
    RBuilding::OnEntityStateChange(curr, prev);
    switch (curr) {
    case CityEntityState::Normal:
        // The move is offered in this one scene; in other scenes Normal opens no bubble.
        if (GameSceneMgr::I().CurrentScene() == kFirstCityScene) {
            ShowBubble(PaddleWheelReadyMoveIconDisplayKey, [] { PaddleWheelMgr::StartPaddleWheelMove(); }, false);
        }
        break;
    case CityEntityState::RepairPrepare:
        ShowRssBubble();
        break;
    case CityEntityState::RepairReady:
        ShowBubble(repairIconDisplayKey, Action<>(this, &RPaddleWheel::UpgradePaddeWheel), true);
        break;
    case CityEntityState::Repairing:
        // The asset listener may still be registered here, but with the needed id at 0 its handler
        // returns at once.
        CloseBubble();
        break;
    default:
        break;
    }
    // Sent for every state, also those without a case above, and after the bubble has been brought
    // up to date.
    EventMgr::I().FireEvent(this, Event::TEventPaddleWheelStateUpdate{.PaddleWheel = Wheel()});
}

Vector3 RPaddleWheel::BubblePosition() const
{
    const Vector3 root = Actor ? Actor->position() : Vector3::Zero;
    return root + Vector3(0, static_cast<float>(Height() / 2), 0);
}

void RPaddleWheel::ShowBubble(int32_t displayKey, Action<> clickAction, bool isRepair)
{
    // An icon bubble waits for no resource, so the asset listener of an earlier resource bubble is
    // dropped with it.
    StopListeningToAssets();
    CloseBubble();
    const auto para = New<UnifyIconBubble::Para>();
    para->Icon = displayKey;
    para->ClickAction = std::move(clickAction);
    const std::string style = isRepair ? "" : std::string(WidgetRgsConf::StylePaddleWheelReadyMove);
    m_BubbleId = UnifyWidgetMgr::I().Open<UnifyIconBubble>(BubblePosition(), style, para, WidgetCategory::City);
}

void RPaddleWheel::ShowRssBubble()
{
    const Ref<LPaddleWheel> wheel = Wheel();
    const Ptr<XCfg::BuildingLevel> next = wheel ? NextStep(*wheel) : nullptr;
    if (!next || next->UpgradeCost.empty()) {
        return;
    }
    const XCfg::AssetCost& cost = next->UpgradeCost.front();
    // The same resource is already on show, so its bubble stays open instead of being closed and
    // opened again. With 7 on show, a cost of 7 returns here, while a cost of 8 replaces the
    // bubble.
    if (m_currentNeedRssId == cost.Id) {
        return;
    }
    CloseBubble();
    if (cost.Id >= 1) {
        const auto para = New<UnifyIconTextRssBubble::Para>();
        para->RssId = cost.Id;
        para->NeedCount = cost.Val;
        para->ClickAction = Action<>(this, &RPaddleWheel::CollectUpgradeRss);
        m_BubbleId = UnifyWidgetMgr::I().Open<UnifyIconTextRssBubble>(BubblePosition(), "", para, WidgetCategory::City);
    }
    // Has to come after CloseBubble, which sets it to 0; OnPlayerAssetChange compares the changed
    // assets with this id.
    m_currentNeedRssId = cost.Id;
    // Dropping an earlier registration first keeps the handler registered once, however often the
    // resource changes.
    StopListeningToAssets();
    EventMgr::I().RegisterEvent(this, &RPaddleWheel::OnPlayerAssetChange);
}

void RPaddleWheel::OnPlayerAssetChange(const TEventPlayerAssetChange& event)
{
    const Ref<LPaddleWheel> wheel = Wheel();
    if (m_currentNeedRssId < 1 || !wheel) {
        return;
    }
    // One match is enough, and null entries in the list are passed over.
    const bool concerned = std::ranges::any_of(
        event.ChangeAssets, [this](const Ptr<cspb::Asset>& asset) { return asset && asset->ID == m_currentNeedRssId; });
    if (concerned && !wheel->IsPaddleWheelRepairDone() && wheel->IsPaddleWheelUpgradeReady()) {
        // ShowBubble unregisters this handler while its event is still being handled, and zeroes
        // m_currentNeedRssId, so nothing after this call may count on either.
        ShowBubble(repairIconDisplayKey, Action<>(this, &RPaddleWheel::UpgradePaddeWheel), true);
    }
}

void RPaddleWheel::CloseBubble()
{
    // The resource shown goes with its bubble, so that the next step that needs it shows it again.
    m_currentNeedRssId = 0;
    if (m_BubbleId != 0) {
        UnifyWidgetMgr::I().Close(m_BubbleId, false);
        m_BubbleId = 0;
    }
}

void RPaddleWheel::StopListeningToAssets()
{
    EventMgr::I().UnregisterEvent<TEventPlayerAssetChange>(this);
}

void RPaddleWheel::OnDestroy()
{
    // Both this and OnUnload let go of the listener and the bubble before the base runs; whichever
    // comes second finds nothing left to close.
    StopListeningToAssets();
    CloseBubble();
    RBuilding::OnDestroy();
}

void RPaddleWheel::OnUnload()
{
    StopListeningToAssets();
    CloseBubble();
    RBuilding::OnUnload();
}

} // namespace Q7::ScriptGame::City
