/*
 * Carries building jobs between the client, the server and the city's entities. A request goes out
 * only after CheckPrecondition passes, in a message object that Init creates and later calls
 * refill. The outcome returns through the handlers registered in Init: queue updates and finish
 * notifications find the building and refresh its state, while asset changes and a city hall
 * upgrade move ids from m_CanNotBuildCfgId into the category lists. Separately,
 * ConnectFloatPhysics ties a building's model to its neighbours and parks links to those whose
 * model is not there yet.
 */
#include "game/city/building/CityBuildingMgr.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/constants.h"
#include "core/events/EventMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/FloatPhysics.h"
#include "game/city/building/LBuilding.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/management/BuildingUtils.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"
#include "script/tips/FloatTips.h"

#include <algorithm>

namespace Q7::ScriptGame::City {
namespace {

constexpr int64_t kTipDisplayKey = 15111053;

int32_t LabelOf(int32_t cfgId)
{
    const Ptr<XCfg::Building> row = BuildingUtils::GetBuildingCfg(cfgId);
    // A missing row gives 0, a label for which ListOfLabel has no list.
    return row ? row->BuildShopLabel : 0;
}

} // namespace

void CityBuildingMgr::Init()
{
    // These two maps are emptied here and not in DeInit, so a new start carries over no links or
    // queue users from the run before.
    m_WaitingConnectBuildings.clear();
    m_UsingQueueUser.clear();
    // Both request objects are reused for later sends, and info is allocated only here, so Init
    // must run before the first request.
    m_CreateBuildingReq = New<cspb::CreateBuildingReq>();
    m_CreateBuildingReq->info = New<cspb::CreateBuildingInfo>();
    m_UpgradeBuildingReq = New<cspb::UpgradeBuildingReq>();
    MessageMgr::RegisterMsg(this, &CityBuildingMgr::OnCreateBuildingFinishNtf);
    MessageMgr::RegisterMsg(this, &CityBuildingMgr::OnUpgradeBuildingFinishNtf);
    EventMgr::I().RegisterEvent(this, &CityBuildingMgr::OnPlayerAssetChange);
    EventMgr::I().RegisterEvent(this, &CityBuildingMgr::OnQueueUpdate);
}

void CityBuildingMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    EventMgr::I().UnregisterEvent(this);
    m_DecorationBuildingCfgIDs.clear();
    m_EconomyBuildingCfgIDs.clear();
    m_MilitaryBuildingCfgIDs.clear();
    m_CanNotBuildCfgId.clear();
    m_initCreateBuildingData = false;
}

void CityBuildingMgr::OnSceneLoaded(const std::string& sceneName)
{
    // The flag keeps later loads of the current scene from appending the ids again; DeInit clears
    // it together with the lists.
    if (sceneName == GameSceneMgr::I().CurrentScene() && !m_initCreateBuildingData) {
        InitCreateBuildingData();
    }
}

bool CityBuildingMgr::CheckPrecondition()
{
    std::string msg;
    if (BuildingUtils::CheckCanBuildOrUpgrade(msg)) {
        return true;
    }
    FloatTips::I().FloatMsg(msg, FloatTips::TipsType::Normal, kTipDisplayKey);
    return false;
}

void CityBuildingMgr::RequestCreateBuilding(int32_t cfgID, const cspb::Coord& pos, BlockDirection dir)
{
    if (!CheckPrecondition()) {
        return;
    }
    m_CreateBuildingReq->timeout = RequestTimeoutMs;
    m_CreateBuildingReq->info->buildingCfgID = cfgID;
    // The request object outlives this call and pos is only borrowed from the caller, so it gets
    // its own copy.
    m_CreateBuildingReq->info->pos = New<cspb::Coord>(pos);
    m_CreateBuildingReq->info->dir = static_cast<int32_t>(dir);
    MessageMgr::Send(*m_CreateBuildingReq, false);
}

void CityBuildingMgr::RequestUpgradeBuilding(int64_t id)
{
    if (!CheckPrecondition()) {
        return;
    }
    m_UpgradeBuildingReq->buildingID = id;
    m_UpgradeBuildingReq->timeout = RequestTimeoutMs;
    MessageMgr::Send(*m_UpgradeBuildingReq, false);
}

void CityBuildingMgr::BuildReady(int64_t id)
{
    // Reaches the building through its render half, so nothing happens while that does not exist.
    const Ref<RBuilding> render = CityEntityMgr::I().OneRCityEntity<RBuilding>(id);
    const Ref<LBuilding> building = render ? render->Building() : nullptr;
    if (building) {
        building->BuildReady();
    }
}

void CityBuildingMgr::OnQueueUpdate(const Queue::TEventQueueUpdate& event)
{
    const Ptr<cspb::PlayerQueue>& queue = event.Queue;
    if (!queue || queue->typ != XCfg::QueueType::I().Build()) {
        return;
    }
    // A user of 1 or more marks the queue as taken. A release comes with a smaller value and no
    // longer names the building, so the remembered one is used: queue 3 first reports user 70,
    // then user 0, and both updates refresh building 70.
    int64_t user = queue->userID;
    if (user >= 1) {
        m_UsingQueueUser[queue->id] = user;
    } else {
        const auto found = m_UsingQueueUser.find(queue->id);
        // A release of a queue that was not seen in use has no building to refresh.
        if (found == m_UsingQueueUser.end()) {
            return;
        }
        user = found->second;
        m_UsingQueueUser.erase(found);
    }
    if (const Ref<LBuilding> building = CityEntityMgr::I().OneLCityEntity<LBuilding>(user)) {
        building->RefreshState(true);
    }
}

void CityBuildingMgr::OnPlayerAssetChange(const TEventPlayerAssetChange& /*event*/)
{
    RefreshBuildingCreatingInfo();
}

void CityBuildingMgr::OnCreateBuildingFinishNtf(const cspb::CreateBuildingFinishNtf& ntf)
{
    const Ref<LBuilding> building = CityEntityMgr::I().OneLCityEntity<LBuilding>(ntf.buildingID);
    if (!building) {
        return;
    }
    // The marks of the running job are cleared before the refresh and the event, so that both meet
    // a building whose job is over.
    building->SetIsWorkerReady(false);
    if (const Ptr<cspb::CityBuildingProp> info = building->BuildingInfo()) {
        info->underBuildingType = cspb::UnderBuildingType::Default;
    }
    building->RefreshState(true);
    EventMgr::I().FireEvent(
        this, Event::TEventLCityBuildingCreateFinish{.BuildingID = ntf.buildingID, .BuildingCfgID = building->CfgID()});
}

void CityBuildingMgr::OnUpgradeBuildingFinishNtf(const cspb::UpgradeBuildingFinishNtf& ntf)
{
    const Ref<LBuilding> building = CityEntityMgr::I().OneLCityEntity<LBuilding>(ntf.buildingID);
    if (!building) {
        return;
    }
    if (const Ptr<cspb::CityBuildingProp> info = building->BuildingInfo()) {
        info->underBuildingType = cspb::UnderBuildingType::Default;
    }
    // The level is set before the event is built, because the event reads it back through Level().
    building->UpdateBuildingLevel(ntf.level);
    building->RefreshState(true);
    EventMgr::I().FireEvent(this, Event::TEventLCityBuildingUpdate{.BuildingID = ntf.buildingID,
                                                                   .BuildingCfgID = building->CfgID(),
                                                                   .BuildingLevel = building->Level()});
    // Only the city hall's own upgrade tests the waiting ids again; an upgrade of another building
    // leaves the lists as they are.
    const Ref<LBuilding> hall = CityEntityMgr::I().OneLCityBuilding<LBuilding>(XCfg::BuildingIDType::CityHall);
    if (hall && hall->ID() == ntf.buildingID) {
        RefreshBuildingCreatingInfo();
    }
}

std::vector<int32_t>* CityBuildingMgr::ListOfLabel(int32_t label)
{
    switch (label) {
    case 1:
        return &m_EconomyBuildingCfgIDs;
    case 2:
        return &m_MilitaryBuildingCfgIDs;
    case 3:
        return &m_DecorationBuildingCfgIDs;
    // For a label without a list the callers add neither an entry nor a red dot.
    default:
        return nullptr;
    }
}

// Appends without looking for duplicates, so it counts on empty lists; the flag that guards
// against a second run is tested in OnSceneLoaded, not here.
void CityBuildingMgr::InitCreateBuildingData()
{
    m_initCreateBuildingData = true;
    for (const int32_t id : BuildingUtils::GetBuildingBuildList()) {
        if (BuildingUtils::CanBuild(id) != BuildResult::CanBuild) {
            m_CanNotBuildCfgId.push_back(id);
            continue;
        }
        const int32_t label = LabelOf(id);
        if (std::vector<int32_t>* list = ListOfLabel(label)) {
            list->push_back(id);
            RedPointMgr::I().ChangeValue(Format("{0}/{1}", RedPointNodeNameDef::CreateBuindingTagOf(label), id), 1);
        }
    }
}

void CityBuildingMgr::RefreshBuildingCreatingInfo()
{
    // Gathered first and erased after the loop, since erasing from m_CanNotBuildCfgId while
    // iterating over it would invalidate the iteration.
    std::vector<int32_t> nowBuildable;
    for (const int32_t id : m_CanNotBuildCfgId) {
        if (BuildingUtils::CanBuild(id) != BuildResult::CanBuild) {
            continue;
        }
        // Noted before the label is looked at, so an id without a category leaves the waiting list
        // too and is not tested again at each asset change.
        nowBuildable.push_back(id);
        const int32_t label = LabelOf(id);
        std::vector<int32_t>* list = ListOfLabel(label);
        if (list && std::ranges::find(*list, id) == list->end()) {
            list->push_back(id);
            RedPointMgr::I().ChangeValue(Format("{0}/{1}", RedPointNodeNameDef::CreateBuindingTagOf(label), id), 1);
        }
    }
    std::erase_if(m_CanNotBuildCfgId,
                  [&](int32_t id) { return std::ranges::find(nowBuildable, id) != nowBuildable.end(); });
}

bool CityBuildingMgr::ConnectFloatPhysics(const Ref<RBuilding>& building, int64_t blockMapId, bool isMainBuilding)
{
    if (blockMapId != CityBlockMgr::I().BlockMapId) {
        return false;
    }
    const Ref<engine::Node> model = building->SceneObject();
    // Makes the links that neighbours parked while this building had no model. The list is moved
    // out and its entry erased before connecting, so each is handled once; a source that has lost
    // its model meanwhile is skipped.
    if (const auto waiting = m_WaitingConnectBuildings.find(building->ID());
        waiting != m_WaitingConnectBuildings.end()) {
        const std::vector<Ref<RBuilding>> sources = std::move(waiting->second);
        m_WaitingConnectBuildings.erase(waiting);
        for (const Ref<RBuilding>& source : sources) {
            if (source && source->SceneObject() && model) {
                FloatPhysics::I().Connect(source->SceneObject(), model);
            }
        }
    }
    if (!model) {
        return true;
    }
    // The main building seeks no neighbours of its own: the null target only frees its body, and
    // others tie themselves to it.
    if (isMainBuilding) {
        FloatPhysics::I().Connect(model, nullptr);
        return true;
    }
    const Ref<LCityEntity> logic = building->L;
    if (!logic) {
        return true;
    }
    const RectInt area = logic->PlaceInfo.AreaRect();
    // The loops walk the ring of cells just outside the area, taking XMax and YMax as the first
    // column and row past it. An area from 4 to 6 on both axes scans 3 to 6, which visits the four
    // corners twice. This set lets a neighbour that covers several of these cells be handled once.
    std::unordered_set<int64_t> connected;
    for (int x = area.XMin() - 1; x <= area.XMax(); ++x) {
        ConnectToPosBuilding(building, x, area.YMin() - 1, connected);
    }
    for (int x = area.XMin() - 1; x <= area.XMax(); ++x) {
        ConnectToPosBuilding(building, x, area.YMax(), connected);
    }
    for (int y = area.YMin() - 1; y <= area.YMax(); ++y) {
        ConnectToPosBuilding(building, area.XMin() - 1, y, connected);
    }
    for (int y = area.YMin() - 1; y <= area.YMax(); ++y) {
        ConnectToPosBuilding(building, area.XMax(), y, connected);
    }
    return true;
}

void CityBuildingMgr::ConnectToPosBuilding(const Ref<RBuilding>& source, int x, int y,
                                           std::unordered_set<int64_t>& connected)
{
    int64_t id = 0;
    // The insert comes last, so only real ids enter the set; a further cell of the same neighbour
    // fails it and ends here.
    if (!CityBlockMgr::I().GetBlockIdData(x, y, id, true) || id == 0 || !connected.insert(id).second) {
        return;
    }
    const Ref<LBuilding> neighbour = CityEntityMgr::I().OneLCityEntity<LBuilding>(id);
    // A neighbour in another state is passed over, not parked for later.
    if (!neighbour || neighbour->State != CityEntityState::Normal) {
        return;
    }
    const Ref<RBuilding> render = CityEntityMgr::I().OneRCityEntity<RBuilding>(id);
    if (!render || !render->SceneObject()) {
        // Parked under the neighbour's id, where ConnectFloatPhysics looks when that neighbour is
        // connected itself.
        m_WaitingConnectBuildings[id].push_back(source);
        return;
    }
    FloatPhysics::I().Connect(source->SceneObject(), render->SceneObject());
}

void CityBuildingMgr::BreakFloatPhysics(const Ref<RBuilding>& building)
{
    // The building may be waiting as a source for several neighbours, so every list is searched.
    // Its own entry goes as well, since the links parked there were aimed at it.
    for (auto& [id, sources] : m_WaitingConnectBuildings) {
        std::erase(sources, building);
    }
    m_WaitingConnectBuildings.erase(building->ID());
    if (const Ref<engine::Node> model = building->SceneObject()) {
        FloatPhysics::I().Break(model);
    }
}

} // namespace Q7::ScriptGame::City
