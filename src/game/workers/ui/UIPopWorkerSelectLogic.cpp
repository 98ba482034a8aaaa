/*
 * Turns the allotment data into what the window draws, and the player's taps into new worker
 * lists. A tap never edits the stored occupants: it builds a changed copy and hands it to a
 * callback or to LUnitAllotMgr. The shown lists are reread when the allotment event arrives or new
 * open data is applied. Occupants, selected slot and capacity are shared by all handlers, so the
 * slots are refreshed before the free list, whose first cell is compared with the occupants.
 */
#include "game/workers/ui/UIPopWorkerSelectLogic.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "script/tips/FloatTips.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

using Worker::BuildMgrExtend;
using Worker::WorkerMgr;

constexpr std::int64_t kTipDisplayKey = 15111053;

// All tips of this logic go out under the same display key.
void FloatTip(const std::string& text)
{
    FloatTips::I().FloatMsg(text, FloatTips::TipsType::Normal, kTipDisplayKey);
}

} // namespace

UIPopWorkerSelectLogic::UIPopWorkerSelectLogic(UIPopWorkerSelect* view) : m_View(view) {}

void UIPopWorkerSelectLogic::OnShown()
{
    // Every subscription is collected in m_Disposables, so hiding the window cuts them all at once
    // and showing it again doesn't double them.
    m_View->OnSlotRender().Subscribe(this, &UIPopWorkerSelectLogic::OnSlotRender).AddTo(m_Disposables);
    m_View->OnSlotItemClick().Subscribe(this, &UIPopWorkerSelectLogic::OnSlotItemClick).AddTo(m_Disposables);
    m_View->OnListRender().Subscribe(this, &UIPopWorkerSelectLogic::OnListRender).AddTo(m_Disposables);
    m_View->OnListItemClick().Subscribe(this, &UIPopWorkerSelectLogic::OnListItemClick).AddTo(m_Disposables);
    m_View->OnSurBtnClick().Subscribe(this, &UIPopWorkerSelectLogic::OnSurBtnClick).AddTo(m_Disposables);
    UIWndCtr::OnShown();
}

void UIPopWorkerSelectLogic::OnShown(std::int64_t unitId, int maxAllotCount,
                                     UIPopWorkerSelectPara::SureAction oneKeyAllot,
                                     UIPopWorkerSelectPara::AllotAction singleAllot,
                                     UIPopWorkerSelectPara::DelAction singleDel, int teamIndex)
{
    // All open data is stored before anything is drawn, as IsTeamMode and the render handlers read
    // these fields.
    m_BuildId = unitId;
    m_Action = std::move(oneKeyAllot);
    m_SingleAllot = std::move(singleAllot);
    m_SingleDel = std::move(singleDel);
    m_TeamIndex = teamIndex;
    m_MaxAllotCount = maxAllotCount;
    // A count below 1 means "take it from the building's current level". If the building or its
    // level row isn't found the capacity becomes 0, and every slot is drawn as locked.
    if (m_MaxAllotCount < 1) {
        const Ptr<City::LBuilding> building = City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(unitId);
        const Ptr<XCfg::BuildingLevel> level = building ? building->BuildingLvlCfg() : nullptr;
        m_MaxAllotCount = level ? level->WorkerNum : 0;
    }
    m_View->SetTitle(
        IsTeamMode() ? std::optional(LocalizationMgr::Get(Format("LC_EXPLORE_exploration_team_name_0{0}", m_TeamIndex)))
                     : std::nullopt);
    // The slots come first: OnListRender ranks the best free worker against m_AllotSlotList, which
    // has to be current by then.
    FreshSlot();
    FreshList();
}

void UIPopWorkerSelectLogic::OnHidden()
{
    // Cleared rather than disposed, because the next OnShown adds to the same collection;
    // OnDestroyed does the final Dispose.
    m_Disposables.Clear();
    UIWndCtr::OnHidden();
}

void UIPopWorkerSelectLogic::OnDestroyed()
{
    m_Disposables.Dispose();
    UIWndCtr::OnDestroyed();
    m_AllotSlotList.clear();
    m_FreeList.clear();
    m_Action = {};
    m_SingleAllot = {};
    m_SingleDel = {};
}

void UIPopWorkerSelectLogic::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent(this, &UIPopWorkerSelectLogic::OnAllotDataChange);
}

void UIPopWorkerSelectLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

// Rereads both lists whatever the event holds. The selection is chosen anew too, so after a worker
// fills slot 2 of 5 it moves on to slot 3.
void UIPopWorkerSelectLogic::OnAllotDataChange(const TEventOnAllotDataChange& /*event*/)
{
    FreshSlot();
    FreshList();
}

void UIPopWorkerSelectLogic::FreshSlot()
{
    if (IsTeamMode()) {
        LUnitAllotMgr::I().GetAllotListByDeltaPara(m_BuildId, XCfg::WorkerWorkType::I().Explore(), m_TeamIndex,
                                                   m_AllotSlotList);
    } else {
        LUnitAllotMgr::I().GetAllotListByUnitId(m_BuildId, m_AllotSlotList);
    }
    // Chosen before the redraw, since OnSlotRender reads it to place the selection frame and the
    // corner.
    m_SlotSelectIndex = FreshSelectIndex();
    m_View->FreshSlotList();
}

void UIPopWorkerSelectLogic::FreshList()
{
    m_FreeList = WorkerMgr::I().GetAllFreeWorkerIdOrderByMatchedBuildId(m_BuildId);
    m_View->SetListCount(static_cast<int>(m_FreeList.size()));
}

// Occupants fill the slots from the front without gaps, so the count is also the index of the
// first empty slot: 3 workers of 5 select slot 3. When all are taken, the first occupant at work
// is selected, to be replaced. -1 means that no slot can take a worker.
int UIPopWorkerSelectLogic::FreshSelectIndex() const
{
    const int count = static_cast<int>(m_AllotSlotList.size());
    if (count < m_MaxAllotCount) {
        return count;
    }
    for (int i = 0; i < count; ++i) {
        if (IsWorkingByWorker(m_AllotSlotList[static_cast<std::size_t>(i)])) {
            return i;
        }
    }
    return -1;
}

bool UIPopWorkerSelectLogic::IsWorkingByWorker(std::int64_t workerId) const
{
    // Both must hold: the building is running and this worker isn't shut down. An occupant for
    // whom it is false gets the delete corner and can't be selected for replacement.
    return LUnitAllotMgr::I().GetUnitIsWorking(m_BuildId) && !WorkerMgr::I().IsShutDown(workerId);
}

void UIPopWorkerSelectLogic::OnSelectIndexChange(int oldIndex, int newIndex)
{
    if (oldIndex >= 0) {
        m_View->FreshSlotItemByIndex(oldIndex);
    }
    if (newIndex >= 0) {
        m_View->FreshSlotItemByIndex(newIndex);
    }
    m_View->FreshListItemByIndex(0);
}

void UIPopWorkerSelectLogic::OnSlotRender(int index, ISlotItem* slot)
{
    slot->SetSelectActive(index == m_SlotSelectIndex);
    // With a capacity of 3 and 2 occupants, slots 0 and 1 show workers, slot 2 is empty, and slots
    // 3 and 4 are locked.
    const bool usable = index < m_MaxAllotCount;
    if (usable && index < static_cast<int>(m_AllotSlotList.size())) {
        const std::int64_t worker = m_AllotSlotList[static_cast<std::size_t>(index)];
        slot->SetBorderByWorkerId(worker);
        std::string first;
        std::string second;
        WorkerMgr::I().GetWorkerBuffFormatValues(worker, first, second);
        slot->SetBuffTxt(first, second);
        const bool working = IsWorkingByWorker(worker);
        // The selected working occupant shows no corner; other working ones show "change", and
        // those not working show "delete".
        if (working && index == m_SlotSelectIndex) {
            slot->SetCornerEmpty();
        } else {
            slot->SetCornerIsChange(working);
        }
        slot->SetSlotActive(true);
        return;
    }
    if (usable) {
        slot->SetBorderEmpty();
        slot->SetSlotActive(true);
    } else {
        slot->SetBorderLock();
        // A team hides its locked slots. A building keeps them visible, and tapping one tells
        // which level unlocks it.
        slot->SetSlotActive(!IsTeamMode());
    }
    // The frame is reused between draws, so the corner and buff text of a former occupant have to
    // be cleared.
    slot->SetCornerEmpty();
    slot->SetBuffTxt("", "");
}

void UIPopWorkerSelectLogic::OnListRender(int index, IListItem* item)
{
    if (index < 0 || index >= static_cast<int>(m_FreeList.size())) {
        return;
    }
    const std::int64_t worker = m_FreeList[static_cast<std::size_t>(index)];
    item->SetBorderByWorkerId(worker);
    std::string first;
    std::string second;
    WorkerMgr::I().GetWorkerBuffFormatValues(worker, first, second);
    item->SetBuffTxt(first, second);
    bool corner = false;
    if (index == 0) {
        // The mark says that the best free worker outranks every occupant.
        std::vector<std::int64_t> ranked = m_AllotSlotList;
        ranked.push_back(worker);
        WorkerMgr::I().SortWorkerIdsByMatchOccupation(BuildMgrExtend::I().GetBuildMatchedOccupationByBuildId(m_BuildId),
                                                      ranked);
        corner = ranked.front() == worker;
    }
    item->SetCornerActive(corner);
}

void UIPopWorkerSelectLogic::OnSlotItemClick(int index, bool isCorner)
{
    if (isCorner) {
        OnSlotItemClickDel(index);
        return;
    }
    if (index < m_MaxAllotCount) {
        // The body of an occupant who isn't working ignores the touch; such a worker is removed
        // through the corner.
        if (index < static_cast<int>(m_AllotSlotList.size()) &&
            !IsWorkingByWorker(m_AllotSlotList[static_cast<std::size_t>(index)])) {
            return;
        }
        if (index != m_SlotSelectIndex) {
            const int old = m_SlotSelectIndex;
            m_SlotSelectIndex = index;
            OnSelectIndexChange(old, index);
        }
        return;
    }
    const std::int32_t buildType = BuildMgrExtend::I().GetBuildTypeId(m_BuildId);
    // Slot indices start at 0, so locked slot 3 needs a level that allows 4 workers. Without such
    // a row no tip appears.
    const Ptr<XCfg::BuildingLevel> unlock = ConfigUtil::GetBuildingLevelRowWithWorkers(buildType, index + 1);
    if (unlock) {
        FloatTip(LocalizationMgr::Format("LC_TIP_unlock_building_lv_tip", BuildMgrExtend::I().GetBuildName(m_BuildId),
                                         unlock->Level));
    }
}

void UIPopWorkerSelectLogic::OnSlotItemClickDel(int index)
{
    if (index < 0 || index >= static_cast<int>(m_AllotSlotList.size())) {
        return;
    }
    // The whole remaining list is sent, closed up: taking index 1 from (a, b, c) leaves (a, c).
    std::vector<std::int64_t> rest = m_AllotSlotList;
    rest.erase(rest.begin() + index);
    if (IsTeamMode() && m_SingleDel) {
        m_SingleDel(m_TeamIndex, rest);
    } else {
        LUnitAllotMgr::I().RequestAllotByBuild(m_BuildId, rest);
    }
}

void UIPopWorkerSelectLogic::OnListItemClick(int index)
{
    // -1 comes from FreshSelectIndex when the slots are full and no occupant is at work.
    if (m_SlotSelectIndex < 0) {
        FloatTip(LocalizationMgr::ToLocalization("LC_TIP_worker_manager_max_tip"));
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_FreeList.size())) {
        return;
    }
    const std::int64_t worker = m_FreeList[static_cast<std::size_t>(index)];
    std::vector<std::int64_t> next = m_AllotSlotList;
    // An occupied selection is replaced in place. An empty one appends, so with 2 occupants a tap
    // on slot 4 followed by a pick still puts the worker at index 2, which keeps the list free of
    // gaps.
    if (m_SlotSelectIndex < static_cast<int>(next.size())) {
        next[static_cast<std::size_t>(m_SlotSelectIndex)] = worker;
    } else {
        next.push_back(worker);
    }
    if (m_SingleAllot) {
        m_SingleAllot(m_TeamIndex, worker, next, Action<>(this, [] {}));
    } else {
        LUnitAllotMgr::I().RequestAllotByBuild(m_BuildId, next);
    }
}

void UIPopWorkerSelectLogic::OnSurBtnClick()
{
    const WorkerMgr& workers = WorkerMgr::I();
    std::vector<std::int64_t> pick;
    // Sick occupants lose their place here; the others compete with the free workers on equal
    // terms.
    for (const std::int64_t worker : m_AllotSlotList) {
        if (!workers.IsSick(worker)) {
            pick.push_back(worker);
        }
    }
    const std::vector<std::int64_t> free = workers.GetAllFreeWorkerId();
    if (free.empty()) {
        // With nobody free, a team still receives its list without the sick, flagged as nothing
        // added. A building sends no request.
        if (IsTeamMode() && m_Action) {
            m_Action(pick, m_TeamIndex, false);
        }
        return;
    }
    pick.insert(pick.end(), free.begin(), free.end());
    workers.SortWorkerIdsByMatchOccupation(BuildMgrExtend::I().GetBuildMatchedOccupationByBuildId(m_BuildId), pick);
    // After the sort the best come first, so cutting the tail keeps them: 2 occupants and 4 free
    // workers for 3 slots leave the top 3 of 6. The lower bound of 0 keeps a negative capacity
    // from becoming a huge size in the cast.
    if (static_cast<int>(pick.size()) > m_MaxAllotCount) {
        pick.resize(static_cast<std::size_t>(std::max(m_MaxAllotCount, 0)));
    }
    // Order counts in this comparison: the same workers in another order are still sent on.
    if (pick == m_AllotSlotList) {
        return;
    }
    if (IsTeamMode() && m_Action) {
        m_Action(pick, m_TeamIndex, true);
    } else {
        LUnitAllotMgr::I().RequestAllotByBuild(m_BuildId, pick);
    }
}

} // namespace Q7::ScriptGame
