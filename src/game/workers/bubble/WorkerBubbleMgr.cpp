/*
 * Keeps several bubble widgets per worker or building while only one of them stands in view and
 * the rest wait at m_HidePos. Opening records the id in the owner's list and its priority in a
 * map, and an id that may rank first leads to a sort and to Refresh, which brings the head of the
 * list into view. Closing calls Refresh only when the shown bubble was lost. Worker bubbles get a
 * follow target, while building bubbles are placed at their mount point and stay there until
 * placed again.
 */
#include "game/workers/bubble/WorkerBubbleMgr.h"

#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/common/BuildMgrExtend.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector3;

/// Puts the ids of higher priority first; ids of one priority keep their order.
void SortByPriority(std::vector<std::int64_t>& ids, const OrderedMap<std::int64_t, int>& priorities)
{
    const auto priorityOf = [&priorities](std::int64_t id) {
        const auto found = priorities.find(id);
        return found == priorities.end() ? 0 : found->second;
    };
    std::ranges::stable_sort(ids, [&](std::int64_t a, std::int64_t b) { return priorityOf(a) > priorityOf(b); });
}

/// Takes a closed bubble off its owner's list and forgets its priority. True when it was the one shown, which is then
/// forgotten too, so that the owner's next bubble may show.
bool ForgetClosed(OrderedMap<std::int64_t, std::vector<std::int64_t>>& lists, OrderedMap<std::int64_t, int>& priorities,
                  OrderedMap<std::int64_t, std::int64_t>& shownBubbles, std::int64_t owner, std::int64_t bubbleId)
{
    const auto list = lists.find(owner);
    if (list == lists.end()) {
        return false;
    }
    const auto found = std::ranges::find(list->second, bubbleId);
    if (found == list->second.end()) {
        return false;
    }
    list->second.erase(found);
    priorities.erase(bubbleId);
    const auto shown = shownBubbles.find(owner);
    if (shown == shownBubbles.end() || shown->second != bubbleId) {
        return false;
    }
    shownBubbles.erase(shown);
    return true;
}

// One move of at most OffSetUndueSpeed: from 2.0 towards 0.5 it gives 1.95, while 0.53 lands on
// 0.5 itself. GetWorkerBubblePos compares the height with its target by !=, and plain steps could
// swing around the target without equalling it.
float StepTowards(float value, float target)
{
    if (std::abs(target - value) <= WorkerBubbleMgr::OffSetUndueSpeed) {
        return target;
    }
    return value + (target > value ? WorkerBubbleMgr::OffSetUndueSpeed : -WorkerBubbleMgr::OffSetUndueSpeed);
}

/// Closes the widgets of every list; the lists name each widget once.
void CloseListed(const OrderedMap<std::int64_t, std::vector<std::int64_t>>& lists)
{
    for (const auto& [owner, ids] : lists) {
        for (const std::int64_t id : ids) {
            UnifyWidgetMgr::I().Close(id, false);
        }
    }
}

} // namespace

WorkerBubbleMgr::WorkerBubbleMgr()
{
    Init();
}

void WorkerBubbleMgr::Init()
{
    EventMgr::I().RegisterEvent(this, &WorkerBubbleMgr::OnEntityDelete);
}

void WorkerBubbleMgr::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    // Ids from an ended log-in would otherwise stand for the shown bubble of their worker, and a later bubble of lower
    // priority would never show.
    const OrderedMap<std::int64_t, std::vector<std::int64_t>> lists = std::move(m_WorkerBubbleListMap);
    m_WorkerBubbleListMap.clear();
    m_WorkerCurShowBubbleMap.clear();
    m_BubblePriorityMap.clear();
    m_BubbleOffsetYMap.clear();
    CloseListed(lists);
}

std::int64_t WorkerBubbleMgr::OpenWorkerBubble(const WidgetKey& key, std::int64_t workerId, int priority,
                                               const Ptr<IUnifyWidgetPara>& para, const Ref<Node>& binding,
                                               std::optional<WidgetCategory> category)
{
    if (!category) {
        WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(workerId);
        category = model ? model->WidgetCategory : WidgetCategory::City;
    }
    const std::int64_t id = UnifyWidgetMgr::I().Open(key, m_HidePos, para, *category, std::nullopt);
    // An id of 0 means that nothing opened; it must not enter the list, where it could become the
    // head.
    if (id == 0) {
        return 0;
    }
    std::vector<std::int64_t>& list = m_WorkerBubbleListMap[workerId];
    list.push_back(id);
    m_BubblePriorityMap.insert_or_assign(id, priority);
    const auto shown = m_WorkerCurShowBubbleMap.find(workerId);
    // An equal priority passes this test, yet the stable sort leaves the newcomer behind the
    // bubble already shown. With one bubble of priority 2 open, a new 2 waits and a new 3 takes
    // its place.
    if (shown == m_WorkerCurShowBubbleMap.end() || priority >= m_BubblePriorityMap[shown->second]) {
        SortByPriority(list, m_BubblePriorityMap);
        Refresh(workerId, binding);
    }
    return id;
}

// The binding is not for the bubble being closed: the next one in the list follows it, if that one
// now comes into view. Closing a waiting bubble moves nothing.
void WorkerBubbleMgr::CloseWorkerBubble(std::int64_t workerId, std::int64_t bubbleId, const Ref<Node>& binding)
{
    UnifyWidgetMgr::I().Close(bubbleId, false);
    if (ForgetClosed(m_WorkerBubbleListMap, m_BubblePriorityMap, m_WorkerCurShowBubbleMap, workerId, bubbleId)) {
        // Not sorted again: the head of the list comes next.
        Refresh(workerId, binding);
    }
}

// The pointer leads into the manager's own map, so do not keep it across an open or a close. A
// worker whose bubbles have all closed keeps its entry and gives an empty list, not null.
const std::vector<std::int64_t>* WorkerBubbleMgr::GetWorkerBubbles(std::int64_t workerId) const
{
    const auto found = m_WorkerBubbleListMap.find(workerId);
    return found == m_WorkerBubbleListMap.end() ? nullptr : &found->second;
}

std::int64_t WorkerBubbleMgr::GetWorkerCurBubbleId(std::int64_t workerId) const
{
    const auto found = m_WorkerCurShowBubbleMap.find(workerId);
    return found == m_WorkerCurShowBubbleMap.end() ? 0 : found->second;
}

void WorkerBubbleMgr::CloseAllWorkerBubbles(std::int64_t workerId)
{
    const auto list = m_WorkerBubbleListMap.find(workerId);
    if (list != m_WorkerBubbleListMap.end()) {
        const std::vector<std::int64_t> ids = std::move(list->second);
        list->second.clear();
        for (const std::int64_t id : ids) {
            m_BubblePriorityMap.erase(id);
            UnifyWidgetMgr::I().Close(id, false);
        }
    }
    // No Refresh follows, as no bubble is left. Refresh stores a new height for the next bubble
    // that follows the worker.
    m_WorkerCurShowBubbleMap.erase(workerId);
    m_BubbleOffsetYMap.erase(workerId);
}

void WorkerBubbleMgr::OnEntityDelete(const City::Event::TEventLCityEntityDelete& event)
{
    if (event.UnitType == XCfg::CityUnitType::I().Worker()) {
        CloseAllWorkerBubbles(event.ID);
    }
}

// Takes the list in the order it finds it. A closed bubble must be off the list and the shown map
// before the call.
void WorkerBubbleMgr::Refresh(std::int64_t workerId, const Ref<Node>& binding)
{
    const auto list = m_WorkerBubbleListMap.find(workerId);
    if (list == m_WorkerBubbleListMap.end() || list->second.empty()) {
        return;
    }
    const std::int64_t head = list->second.front();
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    const auto shown = m_WorkerCurShowBubbleMap.find(workerId);
    if (shown != m_WorkerCurShowBubbleMap.end()) {
        if (shown->second == head) {
            return;
        }
        // The follow target must go first, or the old bubble could be drawn back from the hiding
        // place to its worker.
        widgets.RemoveFollowTarget(shown->second);
        widgets.SetPos(shown->second, m_HidePos);
    }
    if (binding) {
        widgets.SetPos(head, binding->Position() + Vector3(0, m_GroundOffsetY, 0));
        // The lambda keeps its own copy of the reference and tests it at each call, so the bubble
        // goes into hiding once that test fails.
        widgets.SetFollowTarget(
            head, [binding]() { return binding ? binding->Position() + Vector3(0, m_GroundOffsetY, 0) : m_HidePos; });
    } else {
        WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(workerId);
        const bool inWater = model && HasFlags(model->EnvState(), WorkerEnvState::InWater);
        // The height must be stored before GetWorkerBubblePos runs, which reads it with operator[]
        // and would otherwise start from 0. A worker already in water starts at 0.5 and does not
        // sink from 2.0.
        m_BubbleOffsetYMap.insert_or_assign(workerId, inWater ? m_WaterOffsetY : m_GroundOffsetY);
        widgets.SetPos(head, GetWorkerBubblePos(workerId));
        // Only the id is captured: each call looks the model up again, and a worker without one
        // sends its bubble into hiding.
        widgets.SetFollowTarget(head, [workerId]() { return WorkerBubbleMgr::I().GetWorkerBubblePos(workerId); });
    }
    m_WorkerCurShowBubbleMap.insert_or_assign(workerId, head);
}

// Each call made while the worker dives or climbs out advances the height, so the number of calls
// sets the pace: 2.0 down to 0.5 takes about 30. An extra caller would speed the movement up. In
// other states the height stays as it is.
Vector3 WorkerBubbleMgr::GetWorkerBubblePos(std::int64_t workerId)
{
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(workerId);
    if (!model) {
        return m_HidePos;
    }
    float& height = m_BubbleOffsetYMap[workerId];
    if (model->ActionState() == WorkerActionState::Diving && height != m_WaterOffsetY) {
        height = StepTowards(height, m_WaterOffsetY);
    }
    if (model->ActionState() == WorkerActionState::Debarkation && height != m_GroundOffsetY) {
        height = StepTowards(height, m_GroundOffsetY);
    }
    return model->Pos + Vector3(0, height, 0);
}

void BuildBubbleMgr::DeInit()
{
    const OrderedMap<std::int64_t, std::vector<std::int64_t>> lists = std::move(m_BuildBubbleListMap);
    m_BuildBubbleListMap.clear();
    m_BuildCurShowBubbleMap.clear();
    m_BubblePriorityMap.clear();
    CloseListed(lists);
}

std::int64_t BuildBubbleMgr::OpenBuildBubble(const WidgetKey& key, std::int64_t buildId, int priority,
                                             const Ptr<IUnifyWidgetPara>& para)
{
    const std::int64_t id = UnifyWidgetMgr::I().Open(key, m_HidePos, para, WidgetCategory::City, std::nullopt);
    if (id == 0) {
        return 0;
    }
    std::vector<std::int64_t>& list = m_BuildBubbleListMap[buildId];
    list.push_back(id);
    m_BubblePriorityMap.insert_or_assign(id, priority);
    const auto shown = m_BuildCurShowBubbleMap.find(buildId);
    if (shown == m_BuildCurShowBubbleMap.end() || priority >= m_BubblePriorityMap[shown->second]) {
        SortByPriority(list, m_BubblePriorityMap);
        Refresh(buildId);
    }
    return id;
}

void BuildBubbleMgr::CloseBuildBubble(std::int64_t buildId, std::int64_t bubbleId)
{
    UnifyWidgetMgr::I().Close(bubbleId, false);
    if (ForgetClosed(m_BuildBubbleListMap, m_BubblePriorityMap, m_BuildCurShowBubbleMap, buildId, bubbleId)) {
        Refresh(buildId);
    }
}

std::int64_t BuildBubbleMgr::GetBuildCurBubbleId(std::int64_t buildId) const
{
    const auto found = m_BuildCurShowBubbleMap.find(buildId);
    return found == m_BuildCurShowBubbleMap.end() ? 0 : found->second;
}

// A building's bubble has no follow target, so this call is what moves it after its mount point
// has changed. With no bubble in view nothing happens.
void BuildBubbleMgr::FreshBuildBubble(std::int64_t buildId)
{
    const std::int64_t shown = GetBuildCurBubbleId(buildId);
    if (shown != 0) {
        UnifyWidgetMgr::I().SetPos(shown, BuildMgrExtend::I().GetBuildBubbleMountPoint(buildId));
    }
}

void BuildBubbleMgr::Refresh(std::int64_t buildId)
{
    const auto list = m_BuildBubbleListMap.find(buildId);
    if (list == m_BuildBubbleListMap.end() || list->second.empty()) {
        return;
    }
    const std::int64_t head = list->second.front();
    const auto shown = m_BuildCurShowBubbleMap.find(buildId);
    if (shown != m_BuildCurShowBubbleMap.end()) {
        if (shown->second == head) {
            return;
        }
        // There is no follow target to remove here, so moving the old bubble away is enough.
        UnifyWidgetMgr::I().SetPos(shown->second, m_HidePos);
    }
    UnifyWidgetMgr::I().SetPos(head, BuildMgrExtend::I().GetBuildBubbleMountPoint(buildId));
    m_BuildCurShowBubbleMap.insert_or_assign(buildId, head);
}

} // namespace Q7::ScriptGame::Worker
