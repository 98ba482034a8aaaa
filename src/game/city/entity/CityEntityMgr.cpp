/*
 * Keeps the city's units as pairs under one unit id: a logic entity in m_Entities and a render
 * entity in m_RenderEntities. A unit record, received or made by CreateBuilding, picks a factory
 * by its unit type; the logic entity is made or refreshed first, then the render entity from it.
 * Deletion goes the other way, render before logic, and ends with an event. The units that expire
 * next are kept in a short list, so Update need not scan all of them. Unit messages are handled
 * from Init to DeInit, play-state and update events only while active.
 */
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/building/RBuilding.h"

#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "game/city/CityEvents.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/CityBuildingFactory.h"
#include "game/city/building/LCityDriftBuilding.h"
#include "game/city/building/RCityDriftBuilding.h"
#include "game/city/building/StormBuildingFactory.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityQuery.h"
#include "game/city/entity/CityInteractionFactory.h"
#include "game/city/operate/CityEntityOperateMgr.h"
#include "game/city/worker/LCityWorker.h"
#include "game/city/worker/RCityWorker.h"
#include "game/kit/utils/LRandom.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"

namespace Q7::ScriptGame::City {

using QEL::D;
using QEL::EventMgr;
using QEL::MessageMgr;

namespace {

constexpr int kPlacingDockRange = 120;
// Init installs a pointer to this object, so it has to live as long as the program.
const CityEntityQuery kQuery;

} // namespace

CityEntityMgr::CityEntityMgr()
{
    // Units can arrive before the buildings' manager starts, so their factories stand from the first.
    SetFactory(&XCfg::CityUnitType::Building, New<CityBuildingFactory>());
    // Drift buildings get no entry in this manager's own list; FindFactory reaches them through
    // its fallback to the shared interaction factory.
    CityInteractionFactory::Register(&XCfg::CityUnitType::DriftBuilding,
                                     CityEntityClassPair::Of<LCityDriftBuilding, RCityDriftBuilding>());
    SetFactory(&XCfg::CityUnitType::Worker,
               New<CityEntityPairFactory>(CityEntityClassPair::Of<LCityWorker, RCityWorker>()));
    SetFactory(StormBuildingFactory::UnitType, New<StormBuildingFactory>());
}

const Ptr<CityInteractionFactory>& CityEntityMgr::SharedInteractionFactory()
{
    static const Ptr<CityInteractionFactory> factory = New<CityInteractionFactory>();
    return factory;
}

// A key is either a plain number, such as the storm's 9999, or a member of the unit-type table
// that FindFactory resolves at each lookup. Setting a key again replaces its factory in place, so
// a key never has two entries.
void CityEntityMgr::SetFactory(const CityUnitTypeOf& unitType, Ptr<ICityEntityFactory> factory)
{
    for (FactoryEntry& entry : m_EntityFactory) {
        if (entry.UnitType == unitType) {
            entry.Factory = std::move(factory);
            return;
        }
    }
    m_EntityFactory.push_back({unitType, std::move(factory)});
}

// The manager's own entries win over the interaction factory. Null means an unknown type, which
// the callers log before they give up on the unit.
ICityEntityFactory* CityEntityMgr::FindFactory(int32_t unitType) const
{
    for (const FactoryEntry& entry : m_EntityFactory) {
        if (ResolveUnitType(entry.UnitType) == unitType) {
            return entry.Factory.Get();
        }
    }
    if (CityInteractionFactory::IsInteractionType(unitType)) {
        return SharedInteractionFactory().Get();
    }
    return nullptr;
}

int32_t CityEntityMgr::BuildingUnitType()
{
    return XCfg::CityUnitType::I().Building();
}

int32_t CityEntityMgr::GatherUnitType()
{
    return XCfg::CityUnitType::I().ChildGather();
}

// ---- Module

void CityEntityMgr::Init()
{
    m_Entities.clear();
    m_RenderEntities.clear();
    // Goes up whenever entries join or leave the two maps; new code that adds or removes entries
    // has to raise it too.
    ++m_Changes;
    MessageMgr::RegisterMsg(this, &CityEntityMgr::OnAddCityUnits);
    MessageMgr::RegisterMsg(this, &CityEntityMgr::OnRemoveCityUnits);
    CityEntityOperateMgr::I().Register(true);
    CityQuery::Install(&kQuery);
}

void CityEntityMgr::DeInit()
{
    CityQuery::Install(nullptr);
    CityEntityOperateMgr::I().UnRegister();
    // Messages stop before the entities are deleted, so no unit message can add to the maps while
    // they are being emptied.
    MessageMgr::UnregisterMsg(this);
    DeleteAllEntity();
    // The next log-in makes its entities before its scene is there.
    m_IsSceneLoaded = false;
    m_Root = nullptr;
    m_ClosestExpiredTime = 0;
    m_ClosestExpiredEntities.clear();
}

void CityEntityMgr::SetActive(bool active)
{
    m_IsActive = active;
    if (active) {
        EventMgr::I().RegisterEvent(this, &CityEntityMgr::OnCityPlayStateChange);
        EventMgr::I().RegisterEvent(this, &CityEntityMgr::OnCityEntityUpdate);
        CityEntityOperateMgr::I().SetActive(true);
        // What changed while the manager was not listening reaches the render entities now.
        for (const Ptr<RCityEntity>& entity : GetRCityEntities()) {
            if (entity->L && entity->State() != entity->L->State) {
                entity->EntityInfoChanged();
            }
        }
        return;
    }
    // Only the events stop here. Unit messages still arrive while the manager is inactive, and
    // logic entities go on changing, hence the comparison of states on activation.
    EventMgr::I().UnregisterEvent(this);
    CityEntityOperateMgr::I().SetActive(false);
    SetCanvasActive(false);
}

void CityEntityMgr::Update(float /*dt*/)
{
    // Nothing expires while the manager is inactive; units overdue by then go at the first update
    // after it is active again.
    if (m_IsActive) {
        CheckDeleteExpiredEntity();
    }
}

void CityEntityMgr::OnSceneLoaded(const std::string& /*sceneName*/)
{
    // From here on, units that arrive load their models at once; those made earlier are loaded by
    // the loop below.
    m_IsSceneLoaded = true;
    m_Root = Node::Create("Entities");
    // Runs over a copy of the map's entries, so a load that adds or removes entities does not
    // upset the loop. Each load has its own try, so one failure does not keep the rest from
    // loading.
    for (const Ptr<RCityEntity>& entity : GetRCityEntities()) {
        try {
            entity->Load(m_Root);
        } catch (...) {
            D::Exception("CityEntityMgr.OnSceneLoaded");
        }
    }
}

// ---- Creation

Ptr<LCityEntity> CityEntityMgr::CreateEntity(const Ptr<cspb::CityUnitInfo>& unitInfo, bool load)
{
    Ptr<LCityEntity> entity = CreateLCitiEntity(unitInfo);
    if (entity) {
        CreateRCityEntity(entity, load);
    }
    return entity;
}

// Works in two passes, so that every logic entity of the batch exists before the first render
// entity is created and may look for another unit of the same batch.
void CityEntityMgr::CreateEntities(const std::vector<Ptr<cspb::CityUnitInfo>>& units, bool load)
{
    std::vector<Ptr<LCityEntity>> made;
    made.reserve(units.size());
    for (const Ptr<cspb::CityUnitInfo>& unit : units) {
        if (Ptr<LCityEntity> entity = CreateLCitiEntity(unit)) {
            made.push_back(std::move(entity));
        }
    }
    for (const Ptr<LCityEntity>& entity : made) {
        CreateRCityEntity(entity, load);
    }
}

Ptr<LCityEntity> CityEntityMgr::CreateLCitiEntity(const Ptr<cspb::CityUnitInfo>& unitInfo)
{
    if (!unitInfo) {
        return nullptr;
    }
    Ptr<LCityEntity> entity = OneLCityEntity(unitInfo->unitID);
    // A unit sent again keeps its logic entity and only takes the new record, so references to the
    // entity stay good.
    if (entity) {
        entity->SetEntityInfo(unitInfo);
        FireKindEvent(*entity, false);
    } else {
        ICityEntityFactory* factory = FindFactory(unitInfo->unitType);
        entity = factory ? factory->CreateLCitiEntity(*unitInfo) : nullptr;
        if (!entity) {
            D::Error("Find entity factory by unitType failed! unitType = {0}", unitInfo->unitType);
            return nullptr;
        }
        // Stored before OnCreate, so that a lookup by id made during the creation already finds
        // the entity.
        m_Entities.insert_or_assign(unitInfo->unitID, entity);
        ++m_Changes;
        entity->OnCreate(unitInfo);
        FireKindEvent(*entity, true);
    }
    NoteRemoveTime(*unitInfo);
    return entity;
}

void CityEntityMgr::FireKindEvent(const LCityEntity& entity, bool created)
{
    const XCfg::CityUnitType& types = XCfg::CityUnitType::I();
    const int32_t type = entity.UnitType();
    const int64_t id = entity.ID();
    if (type == types.Building()) {
        if (created) {
            EventMgr::I().FireEvent(this, Event::TEventLCityBuildingCreate{id, entity.CfgID()});
        } else {
            const Ptr<cspb::CityUnitInfo>& info = entity.UnitInfo;
            // A record without building properties reports level 0.
            const int32_t level = info->property && info->property->building ? info->property->building->level : 0;
            EventMgr::I().FireEvent(this, Event::TEventLCityBuildingUpdate{id, entity.CfgID(), level});
        }
    } else if (type == types.Worker()) {
        created ? EventMgr::I().FireEvent(this, Event::TEventLCityWorkerCreate{id})
                : EventMgr::I().FireEvent(this, Event::TEventLCityWorkerUpdate{id});
    } else if (type == types.ChildGather()) {
        created ? EventMgr::I().FireEvent(this, Event::TEventLCityGatherCreate{id})
                : EventMgr::I().FireEvent(this, Event::TEventLCityGatherUpdate{id});
    } else if (type == types.ShortGather() || type == types.Treasure() || type == types.Refugee()) {
        created ? EventMgr::I().FireEvent(this, Event::TeventLCityInteractionCreate{id})
                : EventMgr::I().FireEvent(this, Event::TeventLCityInteractionUpdate{id});
    }
}

// Keeps the earliest remove time and the units that share it. Units with times 500, 300, 300 and
// 400, in that order, leave the time at 300 and the second and third in the list; the fourth is
// found by the scan in CheckDeleteExpiredEntity once those are gone.
void CityEntityMgr::NoteRemoveTime(const cspb::CityUnitInfo& unitInfo)
{
    if (unitInfo.IsClientUnit || unitInfo.removeTime <= 0) {
        return;
    }
    if (unitInfo.removeTime == m_ClosestExpiredTime) {
        m_ClosestExpiredEntities.push_back(unitInfo.unitID);
    } else if (m_ClosestExpiredTime == 0 || unitInfo.removeTime < m_ClosestExpiredTime) {
        m_ClosestExpiredEntities.clear();
        m_ClosestExpiredEntities.push_back(unitInfo.unitID);
        m_ClosestExpiredTime = unitInfo.removeTime;
    }
}

void CityEntityMgr::CreateRCityEntity(const Ptr<LCityEntity>& entity, bool load)
{
    if (!entity || !entity->UnitInfo) {
        return;
    }
    Ptr<RCityEntity> render = OneRCityEntity(entity->ID());
    if (render) {
        // An existing render entity is linked to the logic entity passed in, and its model is not
        // loaded again from here.
        render->SetEntityInfo(entity);
    } else {
        ICityEntityFactory* factory = FindFactory(entity->UnitType());
        render = factory ? factory->CreateRCityEntity(*entity->UnitInfo) : nullptr;
        if (!render) {
            D::Error("Find entity factory by unitType failed! unitType = {0}", entity->UnitType());
            return;
        }
        m_RenderEntities.insert_or_assign(entity->ID(), render);
        ++m_Changes;
        render->OnCreate(entity);
        // Without load the entity stays without a model until OnSceneLoaded loads all render
        // entities under the new root.
        if (load) {
            render->Load(m_Root);
        }
    }
    EventMgr::I().FireEvent(this, Event::TEventRCityEntityCreateOrUpdate{render});
}

// Refreshes what exists and makes nothing: an unknown id is ignored, and no create or update event
// of this manager is raised.
void CityEntityMgr::UpdateEntity(const Ptr<cspb::CityUnitInfo>& unitInfo)
{
    if (!unitInfo) {
        return;
    }
    if (const Ptr<LCityEntity> entity = OneLCityEntity(unitInfo->unitID)) {
        entity->OnCreate(unitInfo);
    }
    if (const Ptr<RCityEntity> render = OneRCityEntity(unitInfo->unitID)) {
        render->EntityInfoChanged();
    }
}

Ptr<LCityEntity> CityEntityMgr::CreateBuilding(int32_t cfgId)
{
    // The paddle wheel always faces Positive_Z; other buildings get a random direction.
    const BlockDirection dir =
        cfgId == XCfg::BuildingIDType::PaddleWheel ? BlockDirection::Positive_Z : PlaceInfo::RandomDirection();
    const Vector3 centre = ScriptCore::CameraMgr::I().GetLookAtPos(0);
    const PlaceInfo footprint = PlaceInfo::CreatePlaceInfoByPosition(centre, cfgId, dir);
    const std::optional<PlaceInfo> spot = CityBlockMgr::I().CheckBuildable(footprint, kPlacingDockRange);
    // When no buildable spot is found, the building still appears, at the centre of the view, with
    // its footprint as it was.
    const PlaceInfo& place = spot ? *spot : footprint;

    Ptr<cspb::CityUnitInfo> record = CreateCityUnitInfo();
    // Marks a unit made on this side, which NoteRemoveTime leaves out of the expiry list.
    record->IsClientUnit = true;
    record->unitID = LRandom::GetRandomL();
    record->unitType = BuildingUnitType();
    record->cfgID = cfgId;
    record->pos = New<cspb::Coord>();
    record->pos->X = place.StartX;
    record->pos->Z = place.StartZ;
    record->dir = static_cast<int32_t>(dir);
    record->property = New<cspb::CityPropertyUnion>();
    record->property->building = New<cspb::CityBuildingProp>();
    record->property->building->level = 1;
    record->property->building->IsPlacing = true;
    record->removeTime = 0;

    Ptr<LCityEntity> entity = CreateLCitiEntity(record);
    // Loads at once under m_Root without asking m_IsSceneLoaded, so a call belongs after
    // OnSceneLoaded.
    CreateRCityEntity(entity, true);
    return entity;
}

// Pooled records were reset when they were released, so a reused one starts out as blank as a new
// one.
Ptr<cspb::CityUnitInfo> CityEntityMgr::CreateCityUnitInfo()
{
    if (m_CityUnitInfoPool.empty()) {
        return New<cspb::CityUnitInfo>();
    }
    Ptr<cspb::CityUnitInfo> info = std::move(m_CityUnitInfoPool.back());
    m_CityUnitInfoPool.pop_back();
    return info;
}

// Resets the record in place before pooling it, so anyone who still holds the pointer sees it go
// blank and later filled for another unit. Release it only when nobody else uses it.
void CityEntityMgr::ReleaseCityUnitInfo(const Ptr<cspb::CityUnitInfo>& info)
{
    if (info) {
        *info = cspb::CityUnitInfo();
        m_CityUnitInfoPool.push_back(info);
    }
}

// ---- Deletion

void CityEntityMgr::DeleteEntity(int64_t id, bool releaseUnitInfo)
{
    if (const Ptr<RCityEntity> render = OneRCityEntity(id)) {
        // Sent while the render entity is still whole and can still be found by its id.
        EventMgr::I().FireEvent(this, Event::TEventRCityEntityDelete{render});
        try {
            render->Destroy();
        } catch (...) {
            D::Exception("CityEntityMgr.DeleteEntity");
        }
    }
    // Outside the try, so an entity whose Destroy throws still leaves the map.
    m_RenderEntities.erase(id);
    ++m_Changes;
    int32_t unitType = 0;
    if (const Ptr<LCityEntity> entity = OneLCityEntity(id)) {
        unitType = entity->UnitType();
        // Taken before Destroy, so that the record can still be released if the entity lets go of
        // it.
        const Ptr<cspb::CityUnitInfo> record = entity->UnitInfo;
        try {
            entity->Destroy();
        } catch (...) {
            D::Exception("CityEntityMgr.DeleteEntity");
        }
        // Only after Destroy, which would otherwise run on a blank record.
        if (releaseUnitInfo) {
            ReleaseCityUnitInfo(record);
        }
    }
    D::I().Log("Delete Entity ID = {0}", id);
    m_Entities.erase(id);
    ++m_Changes;
    // Sent after both maps have let go of the id, so a lookup by a listener finds nothing. It is
    // also sent for an id that was not known.
    EventMgr::I().FireEvent(this, Event::TEventLCityEntityDelete{.ID = id, .UnitType = unitType});
}

void CityEntityMgr::DeleteEntities(const std::vector<int64_t>& ids, bool releaseUnitInfo)
{
    for (const int64_t id : ids) {
        DeleteEntity(id, releaseUnitInfo);
    }
}

void CityEntityMgr::DeleteAllEntity()
{
    // The ids are copied first because DeleteEntity erases from the map that is being walked.
    std::vector<int64_t> ids;
    ids.reserve(m_Entities.size());
    for (const auto& [id, entity] : m_Entities) {
        ids.push_back(id);
    }
    for (const int64_t id : ids) {
        try {
            DeleteEntity(id, false);
        } catch (...) {
            D::Exception("CityEntityMgr.DeleteAllEntity");
        }
    }
    // Drops what a failed deletion left behind, as well as render entities that had no logic
    // entity and so were not in the list of ids.
    m_Entities.clear();
    m_RenderEntities.clear();
    ++m_Changes;
}

void CityEntityMgr::CheckDeleteExpiredEntity()
{
    const int64_t now = QEL::GameTime::I().Time();
    if (m_ClosestExpiredEntities.empty() || now < m_ClosestExpiredTime) {
        return;
    }
    // The list is moved to a local first, since deleting a unit raises events whose listeners may
    // lead to new entries. A moved-from vector has no specified content, hence the explicit clear.
    const std::vector<int64_t> expired = std::move(m_ClosestExpiredEntities);
    m_ClosestExpiredEntities.clear();
    for (const int64_t id : expired) {
        // A unit sent again since it was listed goes by its record of now: with no remove time, or a later one, it
        // stays.
        if (const Ptr<LCityEntity> entity = OneLCityEntity(id)) {
            const Ptr<cspb::CityUnitInfo>& record = entity->UnitInfo;
            if (!record || record->removeTime <= 0 || record->removeTime > now) {
                continue;
            }
        }
        DeleteEntity(id, false);
        D::I().Log("CityEntity id [{0}] expired. Deleted by client.", id);
    }
    // Stands for "no time known", as any real remove time is smaller. If no unit is left with one,
    // the list stays empty and the check at the top returns early.
    m_ClosestExpiredTime = std::numeric_limits<int64_t>::max();
    for (const auto& [id, entity] : m_Entities) {
        const int64_t removeTime = entity->UnitInfo ? entity->UnitInfo->removeTime : 0;
        if (removeTime > 0 && removeTime < m_ClosestExpiredTime) {
            m_ClosestExpiredTime = removeTime;
        }
    }
    // The second pass gathers every unit that shares the earliest time: with 900, 700 and 700
    // left, the first pass finds 700 and this one lists two units.
    for (const auto& [id, entity] : m_Entities) {
        if (entity->UnitInfo && entity->UnitInfo->removeTime == m_ClosestExpiredTime) {
            m_ClosestExpiredEntities.push_back(id);
        }
    }
}

// ---- Others

void CityEntityMgr::RefreshAllEntityPlaceInfo()
{
    // All logic entities take their places first, since the buildings checked below may depend on
    // the places of others.
    for (const Ptr<LCityEntity>& entity : GetLCityEntities()) {
        entity->OnSetPlaceInfo();
    }
    for (const Ptr<RBuilding>& building : AllRCityEntity<RBuilding>(BuildingUnitType())) {
        if (building->L) {
            building->CheckConnectFloatPhysics(building->L->State);
        }
    }
}

void CityEntityMgr::SetCanvasActive(bool isActive)
{
    if (m_Root) {
        m_Root->SetActive(isActive);
    }
}

void CityEntityMgr::CityPlayStateChanged(CityPlayState state)
{
    for (const Ptr<RCityEntity>& entity : GetRCityEntities()) {
        entity->ChangeCityPlayState(state);
    }
}

// Returns a copy that also holds on to the entities, so callers may create or delete units while
// they walk it.
std::vector<Ptr<LCityEntity>> CityEntityMgr::GetLCityEntities() const
{
    std::vector<Ptr<LCityEntity>> all;
    all.reserve(m_Entities.size());
    for (const auto& [id, entity] : m_Entities) {
        all.push_back(entity);
    }
    return all;
}

std::vector<Ptr<RCityEntity>> CityEntityMgr::GetRCityEntities() const
{
    std::vector<Ptr<RCityEntity>> all;
    all.reserve(m_RenderEntities.size());
    for (const auto& [id, entity] : m_RenderEntities) {
        all.push_back(entity);
    }
    return all;
}

std::vector<Ptr<LCityWorker>>
CityEntityMgr::AllLCityWorker(const std::function<bool(const LCityWorker&)>& condition) const
{
    return AllLCityEntity<LCityWorker>(XCfg::CityUnitType::I().Worker(), condition);
}

std::vector<Ptr<RCityWorker>>
CityEntityMgr::AllRCityWorker(const std::function<bool(const RCityWorker&)>& condition) const
{
    return AllRCityEntity<RCityWorker>(XCfg::CityUnitType::I().Worker(), condition);
}

Ptr<LCityWorker> CityEntityMgr::OneLCityWorker(int32_t cfgId) const
{
    return First(AllLCityWorker([cfgId](const LCityWorker& worker) { return worker.CfgID() == cfgId; }));
}

Ptr<RCityWorker> CityEntityMgr::OneRCityWorker(int32_t cfgId) const
{
    return First(AllRCityWorker([cfgId](const RCityWorker& worker) { return worker.CfgID() == cfgId; }));
}

// ---- Messages and events

void CityEntityMgr::OnAddCityUnits(const cspb::AddCityUnitsNtf& ntf)
{
    // Marked before the entities are made, so that their creation can already see the flag;
    // records from CreateBuilding do not pass through here.
    for (const Ptr<cspb::CityUnitInfo>& unit : ntf.units) {
        if (unit) {
            unit->IsNewBorn = true;
        }
    }
    // Before the scene is loaded only the entities are made; their models follow in OnSceneLoaded.
    CreateEntities(ntf.units, m_IsSceneLoaded);
}

void CityEntityMgr::OnRemoveCityUnits(const cspb::RemoveCityUnitsNtf& ntf)
{
    DeleteEntities(ntf.unitIDs, false);
}

void CityEntityMgr::OnCityPlayStateChange(const Event::TEventCityPlayStateChange& event)
{
    CityPlayStateChanged(event.State);
}

void CityEntityMgr::OnCityEntityUpdate(const Event::TEventCityEntityUpdate& event)
{
    // The event can name a unit without a render entity, in which case there is nothing to
    // refresh.
    if (const Ptr<RCityEntity> render = OneRCityEntity(event.Id)) {
        render->EntityInfoChanged();
    }
}

} // namespace Q7::ScriptGame::City
