#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/SingletonModule.h"
#include "protocol/messages/common.h"
#include "script/worldmap/MapEvents.h"
#include "script/worldmap/RMapEntity.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace Q7::ScriptCore {

/// Turns the world map's logic entities into render entities. Each change is a task per id, and a later change of an
/// id replaces its pending one; each frame works off tasks until five of them have done work. Main thread only.
class RMapEntityMgr final : public SingletonActivableSubModule<RMapEntityMgr>
{
public:
    static constexpr int MaxTaskCountPerFrame = 5;
    static constexpr int kPoolTypes = 18;
    static constexpr int kPoolPerType = 50;

    /// A new render entity of the class; none for a class that cannot be made.
    using RenderClass = std::function<Ptr<RMapEntity>()>;
    struct Factory
    {
        RenderClass Create;
        Ptr<EntityRendererDesc> Desc;
    };

    /// The render class and renderer of each unit type that the map shows; filled at the first `Init`.
    static std::map<cspb::MapUnitType, Factory>& FactoryData();

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }

    Ptr<RMapEntity> GetEntityById(std::int64_t id) const;
    std::size_t Count() const { return m_Entities.size(); }
    std::size_t PendingTaskCount() const { return m_Tasks.size(); }

    /// Works off the frame's tasks.
    void UpdateTasks();

private:
    void OnAddOrUpdate(const TEventMapEntityAddOrUpdate& event);
    void OnDelete(const TEventMapEntityDelete& event);
    void OnAllDelete(const TEventMapEntityAllDelete& event);
    /// Each answers whether it did work.
    bool AddOrUpdateEntity(std::int64_t id);
    bool DeleteEntity(std::int64_t id);
    Ptr<RMapEntity> CreateEntity(const Ptr<LMapEntity>& logic);
    void DestroyEntity(const Ptr<RMapEntity>& entity);
    void DestroyAll();
    Ptr<RMapEntity> TakePooled(cspb::MapUnitType type);
    /// An entity of the type's render class, for an empty pool.
    static Ptr<RMapEntity> NewEntity(cspb::MapUnitType type);
    void Release(cspb::MapUnitType type, const Ptr<RMapEntity>& entity);

    std::map<std::int64_t, Ptr<RMapEntity>> m_Entities;
    /// True: delete; false: add or update. In the order in which the ids first came.
    OrderedMap<std::int64_t, bool> m_Tasks;
    std::vector<std::int64_t> m_IdsCache;
    /// Oldest type first.
    std::deque<std::pair<cspb::MapUnitType, std::vector<Ptr<RMapEntity>>>> m_EntityCachePool;
};

} // namespace Q7::ScriptCore
