/*
 * Queues change events of logic entities by id and works them off over the frames. The handlers
 * note just the id and whether it is a delete, except for an immediate delete of everything;
 * UpdateTasks then looks the logic entity up, so a render entity gets the state of that frame and
 * not that of the event. CreateEntity chooses the class and renderer by unit type and prefers an
 * entity that DestroyEntity has put in the pool, so an entity may live through several OnInit and
 * OnDestroy rounds.
 */
#include "script/worldmap/RMapEntityMgr.h"

#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "script/worldmap/LMapEntity.h"
#include "script/worldmap/LMapEntityMgr.h"
#include "script/worldmap/RMapUnits.h"

#include <algorithm>

namespace Q7::ScriptCore {

std::map<cspb::MapUnitType, RMapEntityMgr::Factory>& RMapEntityMgr::FactoryData()
{
    static std::map<cspb::MapUnitType, Factory> table;
    return table;
}

void RMapEntityMgr::Init()
{
    m_Entities.clear();
    m_Tasks.clear();
    m_IdsCache.clear();
    m_EntityCachePool.clear();
    std::map<cspb::MapUnitType, Factory>& factories = FactoryData();
    // The table is static and outlives DeInit, so a second Init keeps the entries and their shared
    // descriptors.
    if (factories.empty()) {
        // A flag's render class is the abstract render entity, so flags get none until a class of their own exists.
        factories.emplace(cspb::MapUnitType::MapUnitFlag,
                          Factory{[] { return Ptr<RMapEntity>(); }, EntityRendererUtil::ActorRendererDesc(false, 0)});
        factories.emplace(cspb::MapUnitType::MapUnitPlayerCity,
                          Factory{[] { return Ptr<RMapEntity>(New<RMapPlayerCity>()); },
                                  EntityRendererUtil::ActorRendererDesc(false, 0)});
        factories.emplace(cspb::MapUnitType::MapUnitNpcGatherable,
                          Factory{[] { return Ptr<RMapEntity>(New<RMapResourceSite>()); },
                                  EntityRendererUtil::ActorRendererDesc(false, 0)});
        factories.emplace(cspb::MapUnitType::MapUnitPlayerTroop,
                          Factory{[] { return Ptr<RMapEntity>(New<RMapPlayerTroop>()); },
                                  EntityRendererUtil::ActorRendererDesc(false, 0)});
    }
    EventMgr::I().RegisterEvent(this, &RMapEntityMgr::OnAddOrUpdate);
    EventMgr::I().RegisterEvent(this, &RMapEntityMgr::OnDelete);
    EventMgr::I().RegisterEvent(this, &RMapEntityMgr::OnAllDelete);
    FrameUpdateRegistry::I().RegisterUpdate(this, &RMapEntityMgr::UpdateTasks);
}

void RMapEntityMgr::DeInit()
{
    // Updates and events stop first, so that the hooks which DestroyAll runs cannot queue new
    // tasks here through an event.
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    EventMgr::I().UnregisterEvent(this);
    m_EntityCachePool.clear();
    m_Tasks.clear();
    m_IdsCache.clear();
    DestroyAll();
}

Ptr<RMapEntity> RMapEntityMgr::GetEntityById(std::int64_t id) const
{
    const auto found = m_Entities.find(id);
    return found == m_Entities.end() ? nullptr : found->second;
}

void RMapEntityMgr::OnAddOrUpdate(const TEventMapEntityAddOrUpdate& event)
{
    for (const std::int64_t id : event.EntityIds) {
        // Overwrites a pending delete of the same id: delete then add within one frame leaves one
        // refresh, and the render entity survives.
        m_Tasks[id] = false;
    }
}

void RMapEntityMgr::OnDelete(const TEventMapEntityDelete& event)
{
    for (const std::int64_t id : event.EntityIds) {
        // Overwrites a pending add too. If the id has no render entity yet, the delete later finds
        // nothing and costs none of the frame's budget.
        m_Tasks[id] = true;
    }
}

void RMapEntityMgr::OnAllDelete(const TEventMapEntityAllDelete& event)
{
    if (event.DestroyImmediately) {
        DestroyAll();
        return;
    }
    // Covers just the ids that have a render entity. A pending add of another id stays queued and
    // does nothing if its logic entity is gone by then.
    for (const auto& [id, entity] : m_Entities) {
        m_Tasks[id] = true;
    }
}

void RMapEntityMgr::UpdateTasks()
{
    m_IdsCache.clear();
    int worked = 0;
    // A render entity's hooks may raise more changes while the tasks run.
    std::vector<std::pair<std::int64_t, bool>> tasks(m_Tasks.begin(), m_Tasks.end());
    for (const auto& [id, isDelete] : tasks) {
        // Only tasks that did work count. With three deletes of unknown ids followed by six adds
        // that succeed, one frame handles the three and five adds; the sixth add stays in m_Tasks
        // for the next frame.
        if (worked >= MaxTaskCountPerFrame) {
            break;
        }
        bool didWork = false;
        try {
            didWork = isDelete ? DeleteEntity(id) : AddOrUpdateEntity(id);
        } catch (...) {
            // A task that fails is used up all the same, so that it does not fail again every frame.
            D::Exception(Format("while the render entity {0} of the world map was updated", id));
            didWork = true;
        }
        // Noted whether the task worked, found nothing or threw; ids behind the break are not
        // noted and so keep their task.
        m_IdsCache.push_back(id);
        if (didWork) {
            ++worked;
        }
    }
    for (const std::int64_t id : m_IdsCache) {
        m_Tasks.erase(id);
    }
}

bool RMapEntityMgr::AddOrUpdateEntity(std::int64_t id)
{
    const Ptr<LMapEntity> logic = LMapEntityMgr::I().GetEntityById(id);
    // The logic entity may have gone between the event and this frame; the task is then used up
    // without work.
    if (!logic) {
        return false;
    }
    Ptr<RMapEntity> entity = GetEntityById(id);
    if (entity) {
        entity->Data = logic;
    } else {
        entity = CreateEntity(logic);
        if (!entity) {
            // No render class for this type: nothing to store or refresh.
            return false;
        }
        // Stored before the refresh, so that an entity whose refresh throws can still be found by
        // a later update or delete. One whose OnInit throws never gets here.
        m_Entities[id] = entity;
    }
    if (entity->EntityRenderer) {
        entity->EntityRenderer->Refresh();
    }
    entity->OnRefresh();
    return true;
}

bool RMapEntityMgr::DeleteEntity(std::int64_t id)
{
    const auto found = m_Entities.find(id);
    if (found == m_Entities.end()) {
        return false;
    }
    // Holds its own reference, since the erase destroys the map's. Erasing first also means that a
    // hook run by the destruction no longer finds the entity by id.
    const Ptr<RMapEntity> entity = found->second;
    m_Entities.erase(found);
    DestroyEntity(entity);
    return true;
}

Ptr<RMapEntity> RMapEntityMgr::CreateEntity(const Ptr<LMapEntity>& logic)
{
    const cspb::MapUnitType type = logic->Type();
    const auto factory = FactoryData().find(type);
    if (factory == FactoryData().end()) {
        return nullptr;
    }
    Ptr<RMapEntity> entity = TakePooled(type);
    if (!entity) {
        entity = NewEntity(type);
    }
    if (!entity) {
        return nullptr;
    }
    entity->Type = type;
    // A pooled entity still carries its old renderer, which is used again if its class fits the
    // descriptor.
    entity->EntityRenderer = EntityRendererUtil::GetRenderer(entity, factory->second.Desc);
    entity->Data = logic;
    // Runs after type, renderer and logic entity are set, so the hook can use all three.
    entity->OnInit();
    return entity;
}

Ptr<RMapEntity> RMapEntityMgr::NewEntity(cspb::MapUnitType type)
{
    const auto factory = FactoryData().find(type);
    return factory != FactoryData().end() && factory->second.Create ? factory->second.Create() : nullptr;
}

void RMapEntityMgr::DestroyEntity(const Ptr<RMapEntity>& entity)
{
    // The pool's key is the entity's own type, because Destroy lets go of the logic entity.
    const cspb::MapUnitType type = entity->Type;
    entity->Destroy();
    Release(type, entity);
}

void RMapEntityMgr::DestroyAll()
{
    // Moved into a local map, so that a hook that changes m_Entities cannot upset the loop. The
    // clear afterwards is needed because a moved-from map has no guaranteed content.
    const std::map<std::int64_t, Ptr<RMapEntity>> entities = std::move(m_Entities);
    m_Entities.clear();
    for (const auto& [id, entity] : entities) {
        DestroyEntity(entity);
    }
}

Ptr<RMapEntity> RMapEntityMgr::TakePooled(cspb::MapUnitType type)
{
    const auto pool =
        std::ranges::find_if(m_EntityCachePool, [type](const auto& entry) { return entry.first == type; });
    if (pool == m_EntityCachePool.end() || pool->second.empty()) {
        return nullptr;
    }
    Ptr<RMapEntity> entity = std::move(pool->second.back());
    // An emptied pool keeps its place in the deque, so its type still counts towards kPoolTypes.
    pool->second.pop_back();
    return entity;
}

void RMapEntityMgr::Release(cspb::MapUnitType type, const Ptr<RMapEntity>& entity)
{
    auto pool = std::ranges::find_if(m_EntityCachePool, [type](const auto& entry) { return entry.first == type; });
    if (pool == m_EntityCachePool.end()) {
        if (static_cast<int>(m_EntityCachePool.size()) >= kPoolTypes) {
            // Drops the type whose pool was made first, however recently it was used: a 19th type
            // pushes out the first one with up to 50 entities.
            m_EntityCachePool.pop_front();
        }
        m_EntityCachePool.emplace_back(type, std::vector<Ptr<RMapEntity>>());
        pool = std::prev(m_EntityCachePool.end());
    }
    // A 51st entity of a type is not kept and goes once its last reference does.
    if (static_cast<int>(pool->second.size()) < kPoolPerType) {
        pool->second.push_back(entity);
    }
}

} // namespace Q7::ScriptCore
