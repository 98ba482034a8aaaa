/*
 * Keeps the map's entities in step with server messages and tells listeners by events. A view
 * message removes, then adds or updates; position and property messages change only known
 * entities. m_EntityDict finds entities by ID, m_EntityTypeDict groups the IDs by type, and both
 * must change together. Removed entities go to a bounded pool per type, from which
 * CreateEntityObject draws before making new ones. m_IdsCache is shared scratch for the event
 * lists, so each batch clears it first.
 */
#include "script/worldmap/LMapEntityMgr.h"

#include "base/text/EnumNames.h"
#include "core/collections/CollectionHelpers.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/common.h"
#include "protocol/messages/wmap.h"
#include "script/worldmap/MapEvents.h"

#include <algorithm>

namespace Q7::ScriptCore {

void LMapEntityMgr::Init()
{
    MessageMgr::RegisterMsg(this, &LMapEntityMgr::OnEntitiesNtf);
    MessageMgr::RegisterMsg(this, &LMapEntityMgr::OnPositionNtf);
    MessageMgr::RegisterMsg(this, &LMapEntityMgr::OnPropertyNtf);
}

void LMapEntityMgr::DeInit()
{
    m_IdsCache.clear();
    // This form empties only m_EntityDict and fires no event, so the type index and the pool are
    // cleared separately below.
    CleanAllEntities(true);
    m_EntityTypeDict.clear();
    m_EntityCachePool.clear();
    MessageMgr::UnregisterMsg(this);
}

Ptr<LMapEntity> LMapEntityMgr::GetEntityById(std::int64_t id) const
{
    const auto found = m_EntityDict.find(id);
    return found == m_EntityDict.end() ? nullptr : found->second;
}

std::size_t LMapEntityMgr::CountOfType(cspb::MapUnitType type) const
{
    const auto found = m_EntityTypeDict.find(type);
    // A type whose last entity has gone may keep an empty set, so both branches can give 0.
    return found == m_EntityTypeDict.end() ? 0 : found->second.size();
}

void LMapEntityMgr::OnEntitiesNtf(const cspb::EntitiesNtf& ntf)
{
    // A new view drops everything, so the delete lists are not read. Otherwise deletions come
    // first: an ID in both deleteEntities and entities is removed, then created again from the new
    // record, and ends up present.
    if (ntf.isNewView) {
        CleanAllEntities(false);
    } else {
        RemoveEntities(ntf.deleteEntities);
        RemoveEntities(ntf.viewDeleteEntities);
    }
    AddOrUpdateEntities(ntf.entities);
}

void LMapEntityMgr::AddOrUpdateEntities(const std::vector<Ptr<cspb::EntityInfo>>& records)
{
    m_IdsCache.clear();
    for (const Ptr<cspb::EntityInfo>& record : records) {
        if (!record) {
            continue;
        }
        if (const Ptr<LMapEntity> known = GetEntityById(record->ID)) {
            known->SetEntityInfo(record);
        } else {
            CreateEntityObject(record);
        }
        m_IdsCache.push_back(record->ID);
    }
    EventMgr::I().FireEvent(this, TEventMapEntityAddOrUpdate{m_IdsCache});
}

bool LMapEntityMgr::CreateEntityObject(const Ptr<cspb::EntityInfo>& record)
{
    if (m_EntityDict.contains(record->ID)) {
        D::I().Assert(false, "已有同名实体，无法创建，请使用更新操作。ID = {0}，type = {1}", record->ID,
                      EnumName(record->type));
    }
    Ptr<LMapEntity> entity = TakePooled(record->type);
    if (entity) {
        // Assigned directly, not through SetEntityInfo: a pooled entity can still hold its former
        // record, and the differing IDs would log an assertion.
        entity->EntityInfo = record;
    } else {
        entity = NewEntityObject(record);
    }
    if (!entity) {
        return false;
    }
    // The ID goes into the table and the type index together, and only once an entity exists, so a
    // type without a class leaves neither changed.
    m_EntityDict.try_emplace(record->ID, entity);
    QEL::Common::AddOrNewToListValue(m_EntityTypeDict, record->type, record->ID);
    return true;
}

Ptr<LMapEntity> LMapEntityMgr::NewEntityObject(const Ptr<cspb::EntityInfo>& record)
{
    const auto& table = MapEntityDef::MapEntityClassTable();
    const auto found = table.find(record->type);
    if (found == table.end()) {
        D::Error("创建 LMapEntity 失败，没有对应类型的实体声明，MapUnitType = {0}", EnumName(record->type));
        return nullptr;
    }
    Ptr<LMapEntity> entity = found->second();
    if (entity) {
        entity->SetEntityInfo(record);
    }
    return entity;
}

void LMapEntityMgr::RemoveEntities(const std::vector<std::int64_t>& ids)
{
    m_IdsCache.clear();
    for (const std::int64_t id : ids) {
        // Unknown IDs are skipped and left out of the event, so an ID named in both delete lists
        // is reported once. The event is fired even when nothing was removed.
        if (const Ptr<LMapEntity> entity = GetEntityById(id)) {
            DestroyEntityObject(entity);
            m_IdsCache.push_back(id);
        }
    }
    EventMgr::I().FireEvent(this, TEventMapEntityDelete{m_IdsCache});
}

// The entity must still have its record, and the caller must hold its own Ptr: a reference to the
// one inside m_EntityDict would dangle after the erase.
void LMapEntityMgr::DestroyEntityObject(const Ptr<LMapEntity>& entity)
{
    // ID and type are read first, since Release may clear the record they come from.
    const std::int64_t id = entity->Id();
    const cspb::MapUnitType type = entity->Type();
    if (const auto set = m_EntityTypeDict.find(type); set != m_EntityTypeDict.end()) {
        set->second.erase(id);
    }
    m_EntityDict.erase(id);
    Release(type, entity);
}

void LMapEntityMgr::OnPositionNtf(const cspb::PositionNtf& ntf)
{
    SetEntityPosInfo(ntf.postions);
}

void LMapEntityMgr::OnPropertyNtf(const cspb::PropertyNtf& ntf)
{
    SetEntityPropertyInfo(ntf.properties);
}

void LMapEntityMgr::SetEntityPosInfo(const std::vector<Ptr<cspb::PosInfo>>& records)
{
    m_IdsCache.clear();
    for (const Ptr<cspb::PosInfo>& record : records) {
        // A null record is passed over silently, while a record for an unknown entity is logged.
        // Neither reaches the event's list, and the rest of the batch is still applied.
        if (const Ptr<LMapEntity> entity = record ? GetEntityById(record->ID) : nullptr) {
            entity->SetPosInfo(*record);
            m_IdsCache.push_back(record->ID);
        } else if (record) {
            D::Error("地图实体增量更新异常，期望更新 PosInfo 但没找到对应实体，entityID = {0}", record->ID);
        }
    }
    EventMgr::I().FireEvent(this, TEventMapEntityAddOrUpdate{m_IdsCache});
}

void LMapEntityMgr::SetEntityPropertyInfo(const std::vector<Ptr<cspb::PropertyInfo>>& records)
{
    m_IdsCache.clear();
    for (const Ptr<cspb::PropertyInfo>& record : records) {
        if (const Ptr<LMapEntity> entity = record ? GetEntityById(record->ID) : nullptr) {
            entity->SetPropertyInfo(*record);
            m_IdsCache.push_back(record->ID);
        } else if (record) {
            D::Error("地图实体增量更新异常，期望更新 PropertyInfo 但没找到对应实体，entityID = {0}", record->ID);
        }
    }
    EventMgr::I().FireEvent(this, TEventMapEntityAddOrUpdate{m_IdsCache});
}

void LMapEntityMgr::CleanAllEntities(bool isDestroyImmediately)
{
    if (isDestroyImmediately) {
        m_EntityDict.clear();
        return;
    }
    // Destroying takes each entity out of the table, so the walk goes over a copy.
    const std::map<std::int64_t, Ptr<LMapEntity>> entities = m_EntityDict;
    for (const auto& [id, entity] : entities) {
        DestroyEntityObject(entity);
    }
    m_EntityDict.clear();
    m_EntityTypeDict.clear();
    // One event stands for the whole clearing, instead of a list of deleted IDs.
    EventMgr::I().FireEvent(this, TEventMapEntityAllDelete{.DestroyImmediately = false});
}

// Returns null when the type has no pool or an empty one. The entity taken may still carry its old
// record, which the caller must replace. An emptied pool keeps its place in the queue.
Ptr<LMapEntity> LMapEntityMgr::TakePooled(cspb::MapUnitType type)
{
    const auto pool =
        std::ranges::find_if(m_EntityCachePool, [type](const auto& entry) { return entry.first == type; });
    if (pool == m_EntityCachePool.end() || pool->second.empty()) {
        return nullptr;
    }
    Ptr<LMapEntity> entity = std::move(pool->second.back());
    pool->second.pop_back();
    return entity;
}

// Stores an entity for reuse within two limits, kPoolTypes pools and kPoolPerType entities in
// each. An entity that is pooled keeps its record, while one that is dropped loses it.
void LMapEntityMgr::Release(cspb::MapUnitType type, const Ptr<LMapEntity>& entity)
{
    auto pool = std::ranges::find_if(m_EntityCachePool, [type](const auto& entry) { return entry.first == type; });
    if (pool == m_EntityCachePool.end()) {
        // The pool added first makes room, however recently it was used. With a limit of two and
        // pools added for cities, then troops, releasing a gatherable drops the city pool.
        if (static_cast<int>(m_EntityCachePool.size()) >= kPoolTypes) {
            for (const Ptr<LMapEntity>& dropped : m_EntityCachePool.front().second) {
                dropped->EntityInfo = nullptr;
            }
            m_EntityCachePool.pop_front();
        }
        m_EntityCachePool.emplace_back(type, std::vector<Ptr<LMapEntity>>());
        // The search ended at end(), so the iterator is pointed at the new pool before it is used
        // below.
        pool = std::prev(m_EntityCachePool.end());
    }
    if (static_cast<int>(pool->second.size()) >= kPoolPerType) {
        entity->EntityInfo = nullptr;
        return;
    }
    pool->second.push_back(entity);
}

} // namespace Q7::ScriptCore
