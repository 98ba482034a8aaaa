/*
 * Keeps a map from gather group id to the id of the bubble opened above it, and opens or closes
 * bubbles to match the workers. Init creates the map, then RefreshWidget decides per group, first
 * for the groups known at that moment and later on worker change events. A tap on a bubble runs
 * PopGatherUI, which focuses the group before it shows the window. The map is optional and exists
 * only once Init has run, so methods test it before use.
 */
#include "game/city/gather/CityGatherWidgetMgr.h"

#include "base/math/Rect.h"
#include "config/tables/assets.h"
#include "core/events/EventMgr.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/gather/GatherEvents.h"
#include "game/city/gather/UIGather.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::City {

void CityGatherWidgetMgr::Init()
{
    if (!m_GroupWidgetIds) {
        m_GroupWidgetIds.emplace();
    }
    m_Started = true;
    for (const int64_t group : CityGatherMgr::I().GetGatherGroupIds()) {
        RefreshWidget(group);
    }
    EventMgr::I().RegisterEvent(this, &CityGatherWidgetMgr::OnWorkerChange);
}

void CityGatherWidgetMgr::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    m_Started = false;
    if (!m_GroupWidgetIds) {
        return;
    }
    for (const int64_t id : m_GroupWidgetIds->Values()) {
        UnifyWidgetMgr::I().Close(id, false);
    }
}

void CityGatherWidgetMgr::OnWorkerChange(const Event::TEventGatherGroupWorkerChange& event)
{
    RefreshWidget(event.GroupId);
}

void CityGatherWidgetMgr::RefreshWidget(int64_t groupId)
{
    CityGatherMgr& gathers = CityGatherMgr::I();
    const std::vector<int64_t>* workers = gathers.GetJobWorkersByGatherGroupId(groupId);
    if (!workers || workers->empty() || !gathers.GetGatherIdsByGroup(groupId)) {
        RemoveWidget(groupId);
        return;
    }
    // A recorded id counts as an open bubble, so repeated worker changes don't stack a second one
    // on the group.
    if (!m_GroupWidgetIds || m_GroupWidgetIds->contains(groupId)) {
        return;
    }
    Rect rect;
    if (!gathers.GetGroupGatherRect(groupId, rect)) {
        rect = Rect();
    }
    int32_t rssId = 0;
    // Only the resource id written to rssId is used, for the icon; the returned amount is dropped.
    // An id without a row gives icon 0.
    gathers.GetGatherGroupRemainValue(groupId, rssId);
    XCfg::Rss::Container& rss = XCfg::Rss::I();
    const Ptr<UnifyProgressBubbleNumTxt::Para> para = New<UnifyProgressBubbleNumTxt::Para>();
    para->ClickAction = {this, [this, groupId] { PopGatherUI(groupId); }};
    para->Icon = rss.Contains(rssId) ? rss.Get(rssId)->Displaykey : 0;
    para->TargetId = groupId;
    // The rect lies on the ground plane, so its y becomes world z: a centre of (10, 24) puts the
    // bubble at (10, 1.2, 24).
    const Vector3 position(rect.Center().x, BubbleHeight, rect.Center().y);
    const int64_t id = UnifyWidgetMgr::I().Open<UnifyProgressBubbleNumTxtLock>(
        position, std::string(WidgetRgsConf::GatherGroup), para, WidgetCategory::City);
    m_GroupWidgetIds->insert_or_assign(groupId, id);
}

void CityGatherWidgetMgr::RemoveWidget(int64_t groupId)
{
    if (!m_GroupWidgetIds) {
        return;
    }
    const int64_t* id = m_GroupWidgetIds->Find(groupId);
    UnifyWidgetMgr::I().Close(id ? *id : 0, false);
    // Forgetting the id is what lets RefreshWidget open a new bubble when workers return.
    m_GroupWidgetIds->erase(groupId);
}

int64_t CityGatherWidgetMgr::GetGatherBubbleId(int64_t groupId) const
{
    const int64_t* id = m_GroupWidgetIds ? m_GroupWidgetIds->Find(groupId) : nullptr;
    return id ? *id : 0;
}

void CityGatherWidgetMgr::PopGatherUI(int64_t groupId)
{
    CityGatherMgr::I().FocusGatherGroup(groupId);
    const Ptr<UIGatherData> data = New<UIGatherData>();
    data->GroupId = groupId;
    data->GroupCfgId = CityGatherMgr::I().GetGatherGroupCfgId(groupId);
    WndMgr::Show<UIGather>(data);
}

void CityGatherWidgetMgr::OnGroupDelete(int64_t groupId)
{
    if (m_GroupWidgetIds) {
        RemoveWidget(groupId);
    }
}

} // namespace Q7::ScriptGame::City
