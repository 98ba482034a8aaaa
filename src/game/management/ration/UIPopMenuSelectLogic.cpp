/*
 * Fills the list of ration menus and requests a change when the player picks another one. FreshAll
 * takes the current menu from the ration data, FreshList reads food stock and worker count, and
 * SetListCount then calls back into OnListItemRender for the separate items. Those items compare
 * their own days with the current menu's, so these shared fields must be set before the list is
 * built. A click sends a request; the selection moves when changed ration data arrives.
 */
#include "game/management/ration/UIPopMenuSelectLogic.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/CanteenWorkers.h"
#include "game/management/LRationCenterMgr.h"
#include "game/management/ration/RationViews.h"
#include "protocol/messages/city.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

bool IsUnlocked(const XCfg::WorkerFoodAdjust& row)
{
    // The checker wants a place for the condition that failed; the result alone is used here.
    const Cfg::Condition* failed = nullptr;
    return ConditionChecker::Check(&row.Condition, failed);
}

} // namespace

UIPopMenuSelectLogic::UIPopMenuSelectLogic(IUIPopMenuSelectView* view) : m_View(view)
{
    // Keeps the ids in table order. List indexes from the view refer to this order, so it must not
    // change while the window lives.
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::WorkerFoodAdjust>(),
                          [&](const Ptr<XCfg::WorkerFoodAdjust>& row) { m_MenuList.push_back(row->Id); });
}

void UIPopMenuSelectLogic::OnShown()
{
    // Subscribed before FreshAll, because building the list raises the render stream at once and
    // the items would otherwise stay unfilled.
    m_View->OnListRender().Subscribe(this, &UIPopMenuSelectLogic::OnListItemRender).AddTo(m_Disposables);
    m_View->OnListClick().Subscribe(this, &UIPopMenuSelectLogic::OnListClick).AddTo(m_Disposables);
    UIWndCtr::OnShown();
    FreshAll();
}

void UIPopMenuSelectLogic::OnHidden()
{
    // Clear ends the subscriptions but leaves the container usable, so that the next OnShown can
    // subscribe again; Dispose is left to OnDestroyed.
    m_Disposables.Clear();
    UIWndCtr::OnHidden();
}

void UIPopMenuSelectLogic::OnDestroyed()
{
    m_Disposables.Dispose();
    UIWndCtr::OnDestroyed();
    m_MenuList.clear();
    m_View = nullptr;
}

void UIPopMenuSelectLogic::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventOnRationDataChange>(this, &UIPopMenuSelectLogic::FreshAll);
}

void UIPopMenuSelectLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

int UIPopMenuSelectLogic::TryGetFocusListItemById(const std::string& /*listPath*/, int targetCfgId)
{
    // The position in m_MenuList equals the item index in the window, because the list is built
    // with one item for each id in the same order.
    const auto found = std::ranges::find(m_MenuList, targetCfgId);
    return found == m_MenuList.end() ? -1 : static_cast<int>(found - m_MenuList.begin());
}

void UIPopMenuSelectLogic::FreshAll()
{
    const Ptr<cspb::DistributionCenterInfo>& ration = LRationCenterMgr::I().GetRationData();
    if (!m_View || !ration) {
        return;
    }
    // Set before FreshList, which works out the days of this menu and marks its item.
    m_SelectId = ration->adjustCfgID;
    m_View->SetDayTxt(LocalizationMgr::Format("LC_MENU_food_ration_survival_time", ration->liveDay));
    FreshList();
}

std::int32_t UIPopMenuSelectLogic::DaysOf(std::int32_t menu) const
{
    const Ptr<XCfg::WorkerFoodAdjust> row = Cfg::RowOrNone<XCfg::WorkerFoodAdjust>(menu);
    // A day's use for the whole workforce: with a FoodCost of 2 and 50 workers, 100 are eaten, so
    // 1000 food last 10 days. A missing row, a cost of 0 or no workers give 0 days instead of a
    // division by zero.
    const std::int32_t eaten = row ? row->FoodCost * m_CurWorkerNum : 0;
    return eaten == 0 ? 0 : static_cast<std::int32_t>(m_CurFoodNum) / eaten;
}

void UIPopMenuSelectLogic::FreshList()
{
    m_CurFoodNum = PlayerAssetMgr::I().GetPlayerRssNum(XCfg::RssIDType::RssIDFood);
    m_CurWorkerNum = CanteenWorkers::AllWorkerNum();
    // DaysOf reads the two fields set just above, so it has to follow them.
    m_SelectDayNum = DaysOf(m_SelectId);
    // Last, because it renders the items during the call and they use the three values above.
    m_View->SetListCount(static_cast<std::int32_t>(m_MenuList.size()));
}

void UIPopMenuSelectLogic::OnListItemRender(std::int32_t index, IUIPopMenuSelectContainerView* item)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_MenuList.size()) {
        return;
    }
    const std::int32_t id = m_MenuList[static_cast<std::size_t>(index)];
    const Ptr<XCfg::WorkerFoodAdjust> row = Cfg::RowOrNone<XCfg::WorkerFoodAdjust>(id);
    if (!row) {
        return;
    }
    item->SetFoodNameTxt(I18nUtils::ToLocalization(row->Name, row));
    item->SetFoodDesTxt(I18nUtils::ToLocalization(row->Desc, row));
    item->SetFoodRssCostTxt(LocalizationMgr::Format("LC_MENU_food_ration_cost_info", row->FoodCost));
    item->SetFoodIcon(ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Icon));
    item->SetFoodFaceIcon(ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Image));
    // The condition is tested first, so a menu that fails it shows as locked even when it is the
    // current one.
    if (IsUnlocked(*row)) {
        item->SetItemCtrState(id == m_SelectId ? CtrState::Select : CtrState::Normal);
    } else {
        item->SetItemCtrState(CtrState::Lock);
    }
    if (id == m_SelectId) {
        // Emptied on purpose: a reused item may still hold the text of another menu.
        item->SetFoodDayTxt("");
        return;
    }
    // Positive when this menu makes the food last longer. If the current one lasts 10 days and
    // this one 5, the change is -5 and shows in the first colour; 0 counts as a gain and gets the
    // plus sign.
    const std::int32_t change = DaysOf(id) - m_SelectDayNum;
    const std::string text = LocalizationMgr::Format("LC_MENU_food_ration_change_days", change);
    item->SetFoodDayTxt(Format(change < 0 ? "<color=#f75059>{0}</color>" : "<color=#4adc96>+{0}</color>", text));
}

void UIPopMenuSelectLogic::OnListClick(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_MenuList.size()) {
        return;
    }
    const std::int32_t id = m_MenuList[static_cast<std::size_t>(index)];
    const Ptr<XCfg::WorkerFoodAdjust> row = Cfg::RowOrNone<XCfg::WorkerFoodAdjust>(id);
    // Tested again at the click, so a locked menu or the one already in use sends no request.
    if (row && IsUnlocked(*row) && id != m_SelectId) {
        LRationCenterMgr::I().RequestRationAdjust(id);
    }
}

} // namespace Q7::ScriptGame
