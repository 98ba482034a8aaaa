/*
 * Fills the ration centre's window from the data held by LRationCenterMgr, LUnitAllotMgr and
 * PlayerAssetMgr. Showing the window requests the ration data; its change event redraws
 * everything, while the allotment and asset events redraw the cooks and the food stock. The
 * countdown is a timer that a full refresh starts anew and that stops at its end, on hiding or on
 * destruction. Refreshes must allow for two gaps: m_View is null after OnDestroyed, and the ration
 * data may not have arrived.
 */
#include "game/management/ration/UIRationCenterLogic.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/TimeUtil.h"
#include "engine/streams/Timers.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/BuildingUtils.h"
#include "game/management/CityQuery.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/management/ration/RationViews.h"
#include "game/management/ration/UIPopCook.h"
#include "game/management/ration/UIPopMenuSelect.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {

UIRationCenterLogic::UIRationCenterLogic(IUIRationCenterView* view) : m_View(view)
{
    // Halves go to the even neighbour, as the default rounding mode does.
    const float interval = static_cast<float>(XCfg::ConstCity::I().CookInterval()) * 0.001F;
    // The interval is turned from milliseconds into seconds, and the rate is the whole number of
    // intervals in a minute: 5000 gives 12, and 7000 gives 8.57, rounded to 9. An interval of 0
    // skips the division and gives 0.
    m_CookSpeedToMinuteRate = interval > 0 ? static_cast<std::int32_t>(std::nearbyint(60.0F / interval)) : 0;
    m_CooldownTxtFormat = LocalizationMgr::Get("LC_MENU_food_ration_cooking_time");
    const std::optional<CityBuildingInfo> centre = CityQuery::FirstOfType(XCfg::BuildingIDType::CityHall);
    m_BuildId = centre ? centre->Id : 0;
    // The button subscriptions last until OnDestroyed, not OnHidden, so the buttons still work
    // when the window is shown again.
    view->OnMenuBtnClick().Subscribe(this, [] { WndMgr::Show<UIPopMenuSelect>(); }).AddTo(m_BtnDisposables);
    view->OnAllotBtnClick()
        .Subscribe(this,
                   [this] {
                       const Ptr<UIPopWorkerSelectPara> para = New<UIPopWorkerSelectPara>();
                       para->UnitId = m_BuildId;
                       WndMgr::Show<UIPopWorkerSelect>(para);
                   })
        .AddTo(m_BtnDisposables);
    view->OnCookBtnClick().Subscribe(this, [] { WndMgr::Show<UIPopCook>(); }).AddTo(m_BtnDisposables);
}

void UIRationCenterLogic::OnShown()
{
    UIWndCtr::OnShown();
    LRationCenterMgr::I().RequestRationData();
}

void UIRationCenterLogic::OnHidden()
{
    StopCountDown();
    UIWndCtr::OnHidden();
}

void UIRationCenterLogic::OnDestroyed()
{
    StopCountDown();
    UIWndCtr::OnDestroyed();
    m_BtnDisposables.Dispose();
    m_View = nullptr;
}

void UIRationCenterLogic::OnRegisterEvents()
{
    // FreshAll and FreshAllotWorker take no argument, so their event type is spelled out; for
    // OnAssetChange it follows from the parameter.
    EventMgr::I().RegisterEvent<TEventOnRationDataChange>(this, &UIRationCenterLogic::FreshAll);
    EventMgr::I().RegisterEvent<TEventOnAllotDataChange>(this, &UIRationCenterLogic::FreshAllotWorker);
    EventMgr::I().RegisterEvent(this, &UIRationCenterLogic::OnAssetChange);
}

void UIRationCenterLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

void UIRationCenterLogic::OnAssetChange(const TEventPlayerAssetChange& msg)
{
    // One message can carry several assets; a single food entry is enough for a redraw.
    const bool food = std::ranges::any_of(
        msg.ChangeAssets, [](const Ptr<cspb::Asset>& asset) { return asset->ID == XCfg::RssIDType::RssIDFood; });
    if (food) {
        FreshCookFood();
    }
}

void UIRationCenterLogic::FreshAll()
{
    // FreshLiveDay, FreshMenu and FreshCountDownTick read the ration data without a test of their
    // own and rely on this one.
    if (!m_View || !LRationCenterMgr::I().GetRationData()) {
        return;
    }
    FreshLiveDay();
    FreshMenu();
    FreshAllotWorker();
    FreshCookFood();
    FreshCountDownTick();
}

void UIRationCenterLogic::FreshLiveDay()
{
    const std::int64_t liveDay = LRationCenterMgr::I().GetRationData()->liveDay;
    m_View->SetLiveDayTxt(LocalizationMgr::Format("LC_MENU_food_ration_survival_time", liveDay));
}

void UIRationCenterLogic::FreshMenu()
{
    XCfg::WorkerFoodAdjust::Container& menus = XCfg::WorkerFoodAdjust::I();
    const std::int32_t menu = LRationCenterMgr::I().GetRationData()->adjustCfgID;
    // A menu id without a row leaves the earlier menu on display.
    if (!menus.Contains(menu)) {
        return;
    }
    const Ptr<XCfg::WorkerFoodAdjust> row = menus.Get(menu);
    m_View->SetMenuItemInfo(ToDisplayKeyAssetPath(row->Displaykey), I18nUtils::ToLocalization(row->Name, row),
                            I18nUtils::ToLocalization(row->Desc, row));
}

void UIRationCenterLogic::FreshAllotWorker()
{
    // Tested again because TEventOnAllotDataChange comes straight here, past FreshAll.
    if (!m_View) {
        return;
    }
    std::vector<std::int64_t> cooks;
    LUnitAllotMgr::I().GetAllotListByDeltaPara(m_BuildId, XCfg::WorkerWorkType::I().Cooking(), 0, cooks);
    const auto cookCount = static_cast<int>(cooks.size());
    const std::optional<CityBuildingInfo> centre = CityQuery::Get().Building(m_BuildId);
    const Ptr<XCfg::BuildingLevel> level = centre ? BuildingUtils::GetCurrentLevelCfg(*centre) : nullptr;
    const int slots = level ? level->WorkerNum : 0;
    for (int i = 0; i < MaxAllotNum; ++i) {
        const bool taken = i < cookCount;
        // A cook beyond the level's count still shows as taken. With 4 cooks and 3 slots, index 3
        // has no lock, index 4 has one and the text reads 4/3.
        m_View->SetWorkerItemLockStateByIndex(i, !taken && i >= slots);
        m_View->SetWorkerItemIconByIndex(i, ToDisplayKeyAssetPath(taken ? kCookSlotTakenIcon : kCookSlotFreeIcon));
    }
    m_View->SetWorkerNumTxt(Format(WorkerNumTxtFormat, cookCount, slots));
    // An allotment event can come before the ration data; the slots are drawn then and the speed
    // text is left alone.
    if (const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData()) {
        const std::int64_t perMinute = ration->cookSpeed * m_CookSpeedToMinuteRate;
        m_View->SetWorkerCookSeepTxt(LocalizationMgr::Format("LC_MENU_food_ration_cooking_speed", perMinute));
    }
}

void UIRationCenterLogic::FreshCookFood()
{
    const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData();
    if (!m_View || !ration) {
        return;
    }
    m_View->SetCookItemStorageTxt(LocalizationMgr::Get("LC_MENU_food_ration_food_stock"));
    const std::int64_t food = PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDFood);
    const auto capacity = static_cast<std::int32_t>(ration->maxFoodNum);
    m_View->SetCookItemSliderDownValue(static_cast<std::int32_t>(ration->cookMaxFoodNum), capacity);
    m_View->SetCookItemSliderTopValue(static_cast<std::int32_t>(food), capacity);
    m_View->SetCookItemSliderTxt(Format(SliderNumTxtFormat, food, ration->maxFoodNum));
}

void UIRationCenterLogic::FreshCountDownTick()
{
    // Ends the earlier timer first; otherwise two timers would write to the same text after a
    // second refresh.
    StopCountDown();
    const std::int64_t remain = LRationCenterMgr::I().GetRationData()->cookEndTs - TimeUtil::GetUtcTime();
    const std::int64_t left = remain / 1000;
    // The difference is in milliseconds. Less than a full second, or an end already past, clears
    // the text at once; 90500 gives 90 for left.
    if (remain < 1000) {
        FreshCountDownTxt(0, 0);
        return;
    }
    // The captured left stays fixed and the tick is taken from it: with 90, tick 30 shows 60 and
    // tick 90 ends the countdown.
    m_TimerHandler =
        engine::ObserveInterval(1).Subscribe(this, [this, left](std::int64_t tick) { FreshCountDownTxt(tick, left); });
}

void UIRationCenterLogic::FreshCountDownTxt(std::int64_t count, std::int64_t leftTime)
{
    if (!m_View) {
        return;
    }
    if (count < leftTime) {
        m_View->SetCookItemTimeTxt(m_CooldownTxtFormat + TimeUtil::FormatTimeHms(leftTime - count));
        return;
    }
    // The cooking is over: the text goes, and the countdown with it, instead of counting up again.
    m_View->SetCookItemTimeTxt("");
    // On the last tick this runs inside the timer's own callback, so keep it as the last step.
    StopCountDown();
}

void UIRationCenterLogic::StopCountDown()
{
    m_TimerHandler.Dispose();
    // The handler is emptied as well, since IsCountingDown tests the handler itself.
    m_TimerHandler = {};
}

} // namespace Q7::ScriptGame
