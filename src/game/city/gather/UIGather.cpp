/*
 * Shows one gather group in a window: what remains, the worker slots and the time left, with
 * buttons to send or recall workers. OnSetInitData takes the group ids, OnRefresh fills the lists,
 * and OnShown starts the time estimate, the opening animation and the focus event. Workers sit in
 * two lists, those the gather manager reports and those sent but not yet confirmed; worker and
 * storage events for the group reload the first and empty the second. Closing goes through
 * AnimHide, and OnHidden stops the estimate and drops the focus.
 */
#include "game/city/gather/UIGather.h"

#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "core/time/DurationFormat.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/tasks/Wait.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/gather/GatherEvents.h"
#include "game/kit/config/ConditionChecker.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/workers/WorkerMgr.h"
#include "net/time/GameTime.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::City {
namespace {

int64_t Now()
{
    return GameTime::I().Time();
}

} // namespace

void UIGather::OnSetInitData()
{
    const Ptr<UIGatherData> data = GetData();
    if (!data) {
        return;
    }
    m_GroupId = data->GroupId;
    m_GroupCfgId = data->GroupCfgId;
    const Ptr<XCfg::CityGather> row = Cfg::RowOrNone<XCfg::CityGather>(m_GroupCfgId);
    // Without a config row the maximum is 0, so no empty slots are added.
    m_MaxWorkerCount = row ? row->Workernumber : 0;
    m_EndTime = 0;
    m_RemainTimeLastUpdateTime = 0;
    m_NeedHide = false;
    // A window shown again must start with this off, as AnimHide leaves it set and would otherwise
    // return at once.
    m_Hiding = false;
    UpdateEnable = true;
}

void UIGather::OnLoad()
{
    V->OnAddWorkerClick = {this, &UIGather::OnAddWorkerClick};
    V->OnDecreaseWorkerClick = {this, &UIGather::OnDecreaseWorkerClick};
    V->OnCloseClick = {this, &UIGather::OnCloseClick};
    V->OnBtnCollectionClick = {this, &UIGather::OnCollectionClick};
    V->OnBtnCloseClick = {this, &UIGather::OnCloseClick};
    V->OnBtnInfoClick = {this, [] {}};
    V->OutputItem->SetActive(false);
    V->WorkerItem->SetActive(false);
    m_Animation = V->Root ? V->Root->GetComponent<engine::ClipPlayer>() : nullptr;
}

void UIGather::OnRefresh()
{
    RefreshWorkerData();
    const Ptr<XCfg::CityGather> row = Cfg::RowOrNone<XCfg::CityGather>(m_GroupCfgId);
    V->LabTitle->SetText(row ? I18nUtils::ToLocalization(row->Name, row) : std::string());
    RefreshRemains();
    RefreshWorkers();
}

void UIGather::RefreshWorkerData()
{
    m_AppendingWorkers.clear();
    m_GatheringWorkers.clear();
    if (const std::vector<int64_t>* workers = CityGatherMgr::I().GetJobWorkersByGatherGroupId(m_GroupId)) {
        m_GatheringWorkers = *workers;
    }
    m_Gathering = !m_GatheringWorkers.empty();
}

void UIGather::RefreshRemains()
{
    m_RemainData.clear();
    if (CityGatherMgr::I().GetGatherIdsByGroup(m_GroupId)) {
        int32_t rssId = 0;
        const int64_t amount = CityGatherMgr::I().GetGatherGroupRemainValue(m_GroupId, rssId);
        // The map holds at most this one entry; for a group without gather points it stays empty,
        // and so does the list.
        m_RemainData[rssId] = static_cast<float>(amount);
    }
    UIHelper::SetItemList(m_RemainData, V->OutputItem, m_OutputItems,
                          [this](const Ref<Node>& item, const std::pair<const int32_t, float>& entry) {
                              SetOutputItem(item, entry.first, entry.second);
                          });
}

void UIGather::SetOutputItem(const Ref<Node>& item, int32_t rssId, float amount)
{
    XCfg::Rss::Container& rss = XCfg::Rss::I();
    if (const Ref<Node> icon = item->Find("Icon"); icon && rss.Contains(rssId)) {
        UIHelper::SetImage(icon->GetComponent<Image>(), rss.Get(rssId)->Displaykey, true);
    }
    UIHelper::SetText(item, "LabNum", "X" + QEL::Common::FormatRssNumber(static_cast<int64_t>(amount)));
}

void UIGather::RefreshWorkers()
{
    m_WorkerListData = m_GatheringWorkers;
    m_WorkerListData.insert(m_WorkerListData.end(), m_AppendingWorkers.begin(), m_AppendingWorkers.end());
    // Empty slots are zeros at the end: with a maximum of 5, two gathering and one pending worker,
    // the list gets two zeros. More workers than the maximum are kept, not cut.
    while (SlotCount() < m_MaxWorkerCount) {
        m_WorkerListData.push_back(0);
    }
    UIHelper::SetItemList(m_WorkerListData, V->WorkerItem, m_WorkerItems,
                          [this](const Ref<Node>& item, int64_t worker) { SetWorkerItem(item, worker); });
    const int assigned = AssignedCount();
    V->LabWorkerNum->SetText(std::to_string(assigned));
    V->GoBtnCollection->SetActive(assigned != m_MaxWorkerCount);
    V->GoLabTimeDesc->SetActive(assigned == m_MaxWorkerCount);
}

void UIGather::SetWorkerItem(const Ref<Node>& item, int64_t workerId)
{
    if (const Ref<Node> add = item->Find("BtnAdd")) {
        // An item can be set up again on a later refresh; dropping the old listener first keeps
        // one tap from counting twice.
        UIHelper::RemoveListener(add);
        UIHelper::AddListener(add, EventTriggerType::Click,
                              PointerHandler(this, [this](const Ref<Node>&, PointerData&) { OnAddWorkerClick(); }));
    }
    const Ref<Node> card = item->Find("Item");
    if (!card) {
        return;
    }
    card->SetActive(workerId != 0);
    if (workerId != 0) {
        if (const Ref<UIItemComponent> component = card->GetComponent<UIItemComponent>()) {
            component->SetWorkerByCfgId(Worker::WorkerMgr::I().GetWorkerCfgId(workerId), -1);
        }
    }
}

void UIGather::OnRegisterEvents()
{
    EventMgr& events = EventMgr::I();
    events.RegisterEvent(this, &UIGather::OnGatherPointWorkerChange);
    events.RegisterEvent(this, &UIGather::OnGatherGroupStorageUpdate);
    events.RegisterEvent(this, &UIGather::OnDeleteGatherGroupUpdate);
}

void UIGather::OnShown()
{
    RefreshGatheringAsync(false);
    PlayShownAnimation(0, 1);
    NotifyGatherGroupFocus(true);
}

void UIGather::PlayShownAnimation(float start, float speed)
{
    if (!m_Animation) {
        return;
    }
    m_Animation->Stop();
    if (engine::ClipState* state = m_Animation->GetState(ShownAnimState)) {
        // Start 0 with speed 1 opens the window; AnimHide passes 1 and -1 to run the same clip
        // backwards from its end.
        state->SetNormalizedTime(start);
        state->Speed = speed;
    }
    m_Animation->Play(ShownAnimState);
}

void UIGather::NotifyGatherGroupFocus(bool isFocus)
{
    EventMgr::I().FireEvent(this,
                            Event::TEventGatherGroupFocus{.IsFocus = isFocus,
                                                          .GroupCfgId = m_GroupCfgId,
                                                          .Go = CityGatherMgr::I().GetGatherGroupRoot(m_GroupId)});
}

Task<> UIGather::RefreshGatheringAsync(bool canUseCache)
{
    // Each call takes a new number, and a call that finds the counter moved on after a wait gives
    // up. If call 4 is waiting when a worker change starts call 5, call 4 returns without touching
    // m_EndTime.
    const int loop = ++m_EstimateLoop;
    // Uses the end time of the previous estimate, so the label stays up while a new one is
    // fetched.
    V->GoTime->SetActive(m_Gathering && m_EndTime > 0);
    int64_t end = co_await CityGatherMgr::I().EstimateGatherGroupEndTimeAsync(m_GroupId, canUseCache);
    // An estimate of 0 counts as not known yet and is asked for again after a pause, until one
    // arrives, a newer call starts or the window hides.
    while (end == 0 && loop == m_EstimateLoop) {
        co_await engine::Delay(EstimateRetryMs / 1000.0);
        if (loop != m_EstimateLoop) {
            co_return;
        }
        end = co_await CityGatherMgr::I().EstimateGatherGroupEndTimeAsync(m_GroupId, canUseCache);
    }
    if (loop != m_EstimateLoop) {
        co_return;
    }
    m_EndTime = end;
    if (V && V->Root) {
        V->GoTime->SetActive(m_Gathering && m_EndTime > 0);
        UpdateRemainTime();
    }
}

void UIGather::Update(float /*deltaTime*/)
{
    // The hide asked for by the delete event happens here, in the next update and outside the
    // event's dispatch.
    if (m_NeedHide) {
        m_NeedHide = false;
        AnimHide();
        return;
    }
    const int64_t now = Now();
    if (now - m_RemainTimeLastUpdateTime > RemainTimeUpdateInterval) {
        m_RemainTimeLastUpdateTime = now;
        UpdateRemainTime();
    }
}

void UIGather::UpdateRemainTime()
{
    if (!m_Gathering || m_EndTime == 0) {
        return;
    }
    const int64_t left = m_EndTime - Now();
    // Times are in milliseconds. The label never goes below one minute: 45000 left, or an end
    // already passed, shows 60 seconds, while 125000 gives 125.
    const int64_t seconds = left <= 60000 ? 60 : left / 1000;
    V->LabTime->SetText(QEL::SCommon::Seconds2DHM(seconds));
}

void UIGather::OnCollectionClick()
{
    const int free = m_MaxWorkerCount - AssignedCount();
    if (free > 0) {
        AppendWorker(free, true);
    }
}

void UIGather::OnAddWorkerClick()
{
    if (AssignedCount() != SlotCount()) {
        AppendWorker(1, true);
        RefreshWorkers();
    }
}

void UIGather::AppendWorker(int32_t count, bool floatMsg)
{
    Rect rect;
    if (!CityGatherMgr::I().GetGroupGatherRect(m_GroupId, rect)) {
        return;
    }
    // Workers sent already but not yet confirmed are still free: they are no candidates again.
    std::vector<int64_t> candidates;
    // Asks for enough to make up for pending ones that get skipped: to add 2 with 1 pending it
    // asks for 3. The check on added still stops at 2 when the pending one isn't among them.
    CityGatherMgr::I().GetGatherIdleWorkers(rect.Center(), count + static_cast<int32_t>(m_AppendingWorkers.size()),
                                            candidates);
    int added = 0;
    for (const int64_t worker : candidates) {
        if (added < count && std::ranges::find(m_AppendingWorkers, worker) == m_AppendingWorkers.end()) {
            m_AppendingWorkers.push_back(worker);
            ++added;
        }
    }
    // Finding fewer than asked still sends those found; the tip appears only when there are none.
    if (added > 0) {
        DistributeAppending();
    } else if (floatMsg) {
        FloatTips::I().FloatMsg(LocalizationMgr::ToLocalization("LC_TIP_worker_not_enough"),
                                FloatTips::TipsType::Normal, FloatTipDisplayKey);
    }
}

void UIGather::DistributeAppending()
{
    Distribute();
    // Checked after Distribute, because a failed condition has emptied the pending list by then.
    if (AssignedCount() == SlotCount()) {
        OnWorkerFull();
    }
}

void UIGather::Distribute()
{
    const Ptr<XCfg::CityGather> row = Cfg::RowOrNone<XCfg::CityGather>(m_GroupCfgId);
    const Cfg::Condition* failed = nullptr;
    if (ConditionChecker::Check(row ? &row->Condition : nullptr, failed)) {
        // Sends the whole pending list, including workers from an earlier request not yet
        // confirmed.
        CityGatherMgr::I().RequestStartGatherMove(m_GroupId, m_AppendingWorkers);
        return;
    }
    m_AppendingWorkers.clear();
    FloatTips::I().FloatMsg(ConditionChecker::ConditionDesc(failed), FloatTips::TipsType::Normal, FloatTipDisplayKey);
}

Task<> UIGather::OnWorkerFull()
{
    co_await engine::Delay(0.25);
    // Tested again after the wait, since a worker may have been taken off or the window hidden in
    // between.
    if (AssignedCount() == SlotCount() && IsLogicShown()) {
        AnimHide();
    }
}

void UIGather::OnDecreaseWorkerClick()
{
    // The newest pending worker goes first and only leaves the local list. A gathering one needs a
    // request, and m_GatheringWorkers is reloaded when the worker change event comes.
    if (!m_AppendingWorkers.empty()) {
        m_AppendingWorkers.pop_back();
    } else if (!m_GatheringWorkers.empty()) {
        CityGatherMgr::I().RequestCancelGather(m_GatheringWorkers.back());
    } else {
        return;
    }
    RefreshWorkers();
}

void UIGather::OnCloseClick()
{
    AnimHide();
}

Task<> UIGather::AnimHide()
{
    if (m_Hiding) {
        co_return;
    }
    CityGatherMgr::I().UnfocusGatherGroup(m_GroupId);
    // Set before the wait, so a second close during the animation returns early.
    m_Hiding = true;
    PlayShownAnimation(1, -1);
    co_await engine::Delay(0.3);
    WndMgr::Hide<UIGather>();
}

void UIGather::OnHidden()
{
    // Makes a running estimate loop stop at its next check.
    ++m_EstimateLoop;
    CityGatherMgr::I().UnfocusGatherGroup(m_GroupId);
    NotifyGatherGroupFocus(false);
}

void UIGather::OnDestroyed()
{
    if (V) {
        V->OnBtnInfoClick = {};
    }
}

void UIGather::OnGatherPointWorkerChange(const Event::TEventGatherGroupWorkerChange& event)
{
    if (event.GroupId != m_GroupId) {
        return;
    }
    RefreshWorkerData();
    RefreshWorkers();
    RefreshGatheringAsync(false);
}

void UIGather::OnGatherGroupStorageUpdate(const Event::TEventGatherGroupStorageUpdate& event)
{
    if (event.GroupId == m_GroupId) {
        OnRefresh();
    }
}

void UIGather::OnDeleteGatherGroupUpdate(const Logic::TEventGatherInGroupDelete& /*event*/)
{
    // The event lists deleted points, not groups, so the manager is asked whether this group has
    // any left.
    if (!CityGatherMgr::I().GetGatherIdsByGroup(m_GroupId)) {
        m_NeedHide = true;
    }
}

} // namespace Q7::ScriptGame::City
