/*
 * Shows a bubble over the canteen when a meal lacks food, another while the cook house works, and
 * numbers that float up as food is made or used. Both controllers act on events, which they hear
 * only while switched on. The ids of the open bubbles are kept in CityCanteenMgr, so opening,
 * testing and closing all go through it. Bubbles open asynchronously and have no id until then, so
 * the state may change in between and is looked at again afterwards.
 */
#include "game/management/CityCanteenBubbleCtr.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/LRationCenterMgr.h"
#include "game/storm/UIStormGameFloatText.h"
#include "protocol/messages/city.h"
#include "script/tips/FloatTips.h"

namespace Q7::ScriptGame {
namespace {

// Both bubbles and both numbers stand this high over the canteen.
const Vector3 kAboveCanteen{0, 2.5F, 0};

// A bubble type without a row gives icon 0 instead of asking the table for a missing key.
std::int32_t BubbleIcon(std::int32_t bubbleType)
{
    XCfg::BuildingBubble::Container& bubbles = XCfg::BuildingBubble::I();
    return bubbles.Contains(bubbleType) ? bubbles.Get(bubbleType)->Displaykey : 0;
}

} // namespace

void CityCanteenBubbleCtr::SetActive(bool active)
{
    // A repeated switch must stop here: subscribing twice would run each handler twice per change.
    if (m_IsActive == active) {
        return;
    }
    m_IsActive = active;
    if (!active) {
        EventMgr::I().UnregisterEvent(this);
        // Clear drops the subscriptions but leaves the list ready for the next switch-on; Dispose
        // is left to DeInit.
        m_DisposableList.Clear();
        return;
    }
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    // Set before the subscriptions, since their handlers open bubbles at this place.
    m_CanteenBubblePos = canteen.GetCanteenPos() + kAboveCanteen;
    canteen.OnFoodNumMaxChange()
        .Subscribe(this, [this](std::int32_t /*num*/) { ChangeBubble(); })
        .AddTo(m_DisposableList);
    canteen.OnMealNumChange().Subscribe(this, [this](std::int32_t /*num*/) { ChangeBubble(); }).AddTo(m_DisposableList);
    EventMgr::I().RegisterEvent<TEventCanteenMealEnd>(this, [this] { ChangeBubble(); });
    canteen.OnCookStateChange().Subscribe(this, &CityCanteenBubbleCtr::OnCookHouseStateChange).AddTo(m_DisposableList);
    // A log-in during a meal finds workers waiting already: show what the meal asks for now.
    ChangeBubble();
}

void CityCanteenBubbleCtr::DeInit()
{
    SetActive(false);
    m_DisposableList.Dispose();
}

// Brings the food bubble in line with the meal: open while FoodNumMax is below MealNum, closed
// otherwise. During a meal, 3 against 5 opens it, and 5 against 5 closes it.
Task<> CityCanteenBubbleCtr::ChangeBubble()
{
    // While the bubble opens its id is not known yet, so a close now would miss it and another
    // open would make a second one. The change is only noted, and several changes lead to a single
    // rerun.
    if (m_PutFoodOpening) {
        m_PutFoodDirty = true;
        co_return;
    }
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    if (!canteen.IsMealTime() || canteen.FoodNumMax() >= canteen.MealNum()) {
        UnifyWidgetMgr::I().Close(canteen.PutFoodBubbleId());
        co_return;
    }
    if (UnifyWidgetMgr::I().IsOpened(canteen.PutFoodBubbleId())) {
        co_return;
    }
    const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
    para->ClickAction = {this, &CityCanteenBubbleCtr::OnCanteenBubbleClick};
    para->Icon = BubbleIcon(XCfg::BuildingBubbleType::BubbleFood);
    m_PutFoodOpening = true;
    // Cleared before the wait, so that afterwards the flag tells only of changes made during this
    // opening.
    m_PutFoodDirty = false;
    const std::int64_t id = co_await UnifyWidgetMgr::I().OpenAsync<UnifyIconTxtGradeNumBubble>(
        m_CanteenBubblePos, "", para, WidgetCategory::City);
    m_PutFoodOpening = false;
    // The flag is lowered and the id stored before the rerun: with the flag still up the rerun
    // would only note itself again, and without the id it could not close this bubble.
    canteen.SetPutFoodBubbleId(id);
    if (m_PutFoodDirty) {
        m_PutFoodDirty = false;
        ChangeBubble();
    }
}

void CityCanteenBubbleCtr::OnCanteenBubbleClick()
{
    // Each click asks for one food and shows a tip only on failure. Closing the bubble is left to
    // ChangeBubble.
    if (!CityCanteenMgr::I().MakeOneFood()) {
        FloatTips::I().FloatMsg(LocalizationMgr::ToLocalization("LC_TIP_food_not_enough_tip"),
                                FloatTips::TipsType::Normal, FloatTips::kDefaultDisplayKey);
    }
}

// Every state other than Cooking closes the bubble, whichever state came before.
void CityCanteenBubbleCtr::OnCookHouseStateChange(CookHouseState now, CookHouseState /*old*/)
{
    if (now == CookHouseState::Cooking) {
        OpenCookBubble();
    } else {
        CloseCookBubble();
    }
}

Task<> CityCanteenBubbleCtr::OpenCookBubble()
{
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    // The flag covers the time before the id is stored, when IsOpened cannot know of this bubble.
    // A call turned away here needs no note, because the cook state is read again after the
    // opening.
    if (m_CookOpening || UnifyWidgetMgr::I().IsOpened(canteen.CookBubbleId())) {
        co_return;
    }
    const Ptr<UnifyProgressBubble::Para> para = New<UnifyProgressBubble::Para>();
    para->Icon = BubbleIcon(XCfg::BuildingBubbleType::BubbleCook);
    para->TargetId = 0;
    m_CookOpening = true;
    const std::int64_t id = co_await UnifyWidgetMgr::I().OpenAsync<UnifyProgressBubble>(
        m_CanteenBubblePos, std::string(WidgetRgsConf::CookHouse), para, WidgetCategory::City);
    m_CookOpening = false;
    canteen.SetCookBubbleId(id);
    // The cooking may have stopped while the bubble opened.
    if (canteen.CookState() != CookHouseState::Cooking) {
        CloseCookBubble();
    }
}

void CityCanteenBubbleCtr::CloseCookBubble()
{
    UnifyWidgetMgr::I().Close(CityCanteenMgr::I().CookBubbleId());
}

// ---- Floating numbers

void CityCanteenFloatMsgCtr::SetActive(bool active)
{
    if (m_IsActive == active) {
        return;
    }
    m_IsActive = active;
    if (!active) {
        EventMgr::I().UnregisterEvent(this);
        m_disposeList.Clear();
        return;
    }
    // Unlike the bubbles, nothing is shown at switch-on: a number belongs to a change, not to a
    // state.
    EventMgr::I().RegisterEvent<TEventOnCookingFoodFinish>(this, &CityCanteenFloatMsgCtr::OnCookingFinishFloat);
    CityCanteenMgr::I()
        .OnFoodNumMaxChange()
        .Subscribe(this, &CityCanteenFloatMsgCtr::OnCanteenFoodNumChange)
        .AddTo(m_disposeList);
}

void CityCanteenFloatMsgCtr::DeInit()
{
    SetActive(false);
    m_disposeList.Dispose();
}

void CityCanteenFloatMsgCtr::OnCookingFinishFloat()
{
    // The event brings no amount, so the number is the speed in the cook data; without that data
    // nothing floats.
    if (const Ptr<cspb::DistributionCenterCookInfoNtf>& cook = LRationCenterMgr::I().GetCookData()) {
        FloatPlus(static_cast<std::int32_t>(cook->speed), CityCanteenMgr::I().GetCanteenPos() + kAboveCanteen);
    }
}

// The new count is ignored; what floats is the food cost of the menu now set, and nothing when the
// ration data or the menu's row is missing.
void CityCanteenFloatMsgCtr::OnCanteenFoodNumChange(std::int32_t /*foodNumMax*/)
{
    const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData();
    XCfg::WorkerFoodAdjust::Container& menus = XCfg::WorkerFoodAdjust::I();
    if (!ration || !menus.Contains(ration->adjustCfgID)) {
        return;
    }
    FloatSub(-menus.Get(ration->adjustCfgID)->FoodCost, CityCanteenMgr::I().GetCanteenPos() + kAboveCanteen);
}

void CityCanteenFloatMsgCtr::FloatPlus(std::int64_t value, Vector3 position)
{
    UIStormGameFloatText::FloatTextWorldPos(Format("<color=#4adc96>+{0}</color>", value), position);
}

// Adds no minus of its own, so the caller passes a negative value: a food cost of 3 arrives as -3
// and is shown that way.
void CityCanteenFloatMsgCtr::FloatSub(std::int64_t value, Vector3 position)
{
    UIStormGameFloatText::FloatTextWorldPos(Format("<color=#f75059>{0}</color>", value), position);
}

} // namespace Q7::ScriptGame
