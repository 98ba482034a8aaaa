/*
 * Runs the allotment pop-up for one building and work type. A refresh reads the level's worker
 * count and the allotted workers, writes the count text and asks for a redraw, in which
 * OnListRender picks a slot's look from those two values. A pick or a fill leaves m_AllotList
 * alone: it sends a request through LUnitAllotMgr, and TEventOnAllotDataChange brings the refresh.
 * m_SelectIndex links a tapped slot to the worker picked next, and m_IsClickMyArea marks taps that
 * belong to the pop-up.
 */
#include "game/management/ration/UIPopRationAllotLogic.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/management/ration/RationViews.h"
#include "game/management/ration/UIPopRationAllot.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/ui/UIAllotBorderItemContainer.h"
#include "game/workers/ui/UIPopWorkerSelectContainer.h"
#include "script/tips/FloatTips.h"
#include "ui/pointer/PointerEvents.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

constexpr std::int64_t kTipDisplayKey = 15111053;

} // namespace

UIPopRationAllotLogic::UIPopRationAllotLogic(IUIPopRationAllotView* view, Ptr<UIPopWorkerSelectContainer> pop,
                                             std::int64_t targetId, std::int32_t workType)
    : m_View(view), m_PopContainer(std::move(pop)), m_buildId(targetId), m_WorkType(workType)
{
    // Subscribed once here and cleared in OnHidden, so an instance hears its view for a single
    // showing; another showing needs a new instance.
    m_View->OnListRender().Subscribe(this, &UIPopRationAllotLogic::OnListRender).AddTo(m_Disposables);
    m_View->OnAllotBtnClick().Subscribe(this, &UIPopRationAllotLogic::OnAllotBtnClick).AddTo(m_Disposables);
    m_View->OnListItemClick().Subscribe(this, &UIPopRationAllotLogic::OnListClickItem).AddTo(m_Disposables);
    m_View->OnListItemDelClick().Subscribe(this, &UIPopRationAllotLogic::OnListClickItemDel).AddTo(m_Disposables);
}

void UIPopRationAllotLogic::OnShown()
{
    UIWndCtr::OnShown();
    FreshAll();
}

void UIPopRationAllotLogic::OnHidden()
{
    UIWndCtr::OnHidden();
    m_Disposables.Clear();
}

void UIPopRationAllotLogic::OnDestroyed()
{
    m_Disposables.Dispose();
    UIWndCtr::OnDestroyed();
    m_AllotList.clear();
}

void UIPopRationAllotLogic::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventOnAllotDataChange>(this, &UIPopRationAllotLogic::FreshAll);
    EventMgr::I().RegisterEvent<TEventOnUIClick>(this, &UIPopRationAllotLogic::OnOutsideClick);
}

void UIPopRationAllotLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

void UIPopRationAllotLogic::FreshAll()
{
    FreshData();
    FreshTxt();
    FreshList();
}

void UIPopRationAllotLogic::FreshData()
{
    // A refresh drops the selection. A pick made after it is ignored by OnClickAllotWorker until a
    // slot is tapped again, as -1 is below any list size.
    m_SelectIndex = -1;
    const Ptr<City::LBuilding> building = City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(m_buildId);
    const Ptr<XCfg::BuildingLevel> level = building ? building->BuildingLvlCfg() : nullptr;
    // A missing building or level row gives 0, which locks all slots and makes OnAllotBtnClick
    // return at once.
    m_WorkerNum = level ? level->WorkerNum : 0;
    LUnitAllotMgr::I().GetAllotListByDeltaPara(m_buildId, m_WorkType, 0, m_AllotList);
}

void UIPopRationAllotLogic::FreshTxt()
{
    m_View->SetWorkerNumTxt(Format("<color=#03991c>{0}</color>/{1}", m_AllotList.size(), m_WorkerNum));
}

void UIPopRationAllotLogic::FreshList()
{
    m_View->SetListCount();
}

void UIPopRationAllotLogic::OnListRender(std::int32_t index, UIAllotBorderItemContainer* slot)
{
    using State = UIAllotBorderItemContainer::State;
    // The lock test comes first and wins over a worker at that index. With m_WorkerNum 3 and 2
    // allotted, indexes 0 and 1 show workers, 2 shows a plus, 3 and 4 are locked.
    if (index >= m_WorkerNum) {
        slot->SetState(State::Lock);
    } else if (index >= static_cast<std::int32_t>(m_AllotList.size())) {
        slot->SetState(State::Plus);
    } else {
        slot->Fresh(m_AllotList[static_cast<std::size_t>(index)]);
        slot->SelectBorderSwitch(index == m_SelectIndex);
    }
}

void UIPopRationAllotLogic::OnListClickItem(std::int32_t index)
{
    m_IsClickMyArea = true;
    if (index < m_WorkerNum) {
        m_SelectIndex = index;
        FreshList();
        m_PopContainer->SetData(
            Worker::WorkerMgr::I().GetAllFreeWorkerIdOrderByMatchedBuildType(XCfg::BuildingIDType::CityHall),
            {this, &UIPopRationAllotLogic::OnClickAllotWorker});
        return;
    }
    // The index is zero-based, so the slot at index 3 needs a level with 4 workers. If there is no
    // such level, no tip appears.
    const Ptr<XCfg::BuildingLevel> unlock =
        ConfigUtil::GetBuildingLevelRowWithWorkers(XCfg::BuildingIDType::CityHall, index + 1);
    if (unlock) {
        FloatTips::I().FloatMsg(LocalizationMgr::Format("LC_TIP_unlock_building_lv_tip",
                                                        Worker::BuildMgrExtend::I().GetBuildName(m_buildId),
                                                        unlock->Level),
                                FloatTips::TipsType::Normal, kTipDisplayKey);
    }
}

void UIPopRationAllotLogic::OnListClickItemDel(std::int32_t /*index*/)
{
    // The remove control only counts as a tap of the pop-up: taking a worker off goes through the selection window.
    m_IsClickMyArea = true;
}

std::vector<std::int64_t> UIPopRationAllotLogic::WholeListWith(const std::vector<std::int64_t>& added) const
{
    std::vector<std::int64_t> whole;
    // Read for the building without a work type, unlike m_AllotList, because the request replaces
    // the building's whole list.
    LUnitAllotMgr::I().GetAllotListByUnitId(m_buildId, whole);
    for (const std::int64_t worker : added) {
        if (std::ranges::find(whole, worker) == whole.end()) {
            whole.push_back(worker);
        }
    }
    return whole;
}

void UIPopRationAllotLogic::OnClickAllotWorker(std::int64_t workerId)
{
    m_IsClickMyArea = true;
    // A pick counts only for a slot past the last worker. With 2 allotted, a selected index of -1,
    // 0 or 1 returns here, so a taken slot is not overwritten.
    if (m_SelectIndex < static_cast<std::int32_t>(m_AllotList.size())) {
        return;
    }
    LUnitAllotMgr::I().RequestAllotByBuild(m_buildId, WholeListWith({workerId}));
}

void UIPopRationAllotLogic::OnAllotBtnClick()
{
    m_IsClickMyArea = true;
    const auto allotted = static_cast<std::int32_t>(m_AllotList.size());
    if (allotted >= m_WorkerNum) {
        return;
    }
    std::vector<std::int64_t> free =
        Worker::WorkerMgr::I().GetAllFreeWorkerIdOrderByMatchedBuildType(XCfg::BuildingIDType::CityHall);
    // Cuts the fill to the open slots and keeps the front of the ordered list: with 4 slots, 1
    // taken and 5 free workers, the first 3 are sent. The check above keeps the difference
    // positive.
    if (static_cast<std::int32_t>(free.size()) > m_WorkerNum - allotted) {
        free.resize(static_cast<std::size_t>(m_WorkerNum - allotted));
    }
    LUnitAllotMgr::I().RequestAllotByBuild(m_buildId, WholeListWith(free));
    TryClosePopContainer();
}

bool UIPopRationAllotLogic::TryClosePopContainer()
{
    if (!m_PopContainer || !m_PopContainer->IsActive()) {
        return false;
    }
    m_PopContainer->SetEnable(false);
    // Reset before the redraw, since OnListRender reads it to set the select border.
    m_SelectIndex = -1;
    FreshList();
    return true;
}

void UIPopRationAllotLogic::OnOutsideClick()
{
    // Reading and resetting go together, so one tap of a control shields one click event. The
    // control's handler has to raise the flag before this event arrives.
    const bool mine = m_IsClickMyArea;
    m_IsClickMyArea = false;
    // Closing an open picker returns true and keeps the pop-up; it hides when the picker was
    // already closed.
    if (!mine && !TryClosePopContainer()) {
        UI::WndMgr::Hide<UIPopRationAllot>();
    }
}

} // namespace Q7::ScriptGame
