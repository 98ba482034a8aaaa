#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/entity/ICityEntityFactory.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace cspb {
class AddCityUnitsNtf;
class RemoveCityUnitsNtf;
} // namespace cspb

namespace Q7::ScriptGame::City {

namespace Event {
struct TEventCityEntityUpdate;
struct TEventCityPlayStateChange;
} // namespace Event

class CityInteractionFactory;
class LCityWorker;
class RCityWorker;

/// The registry of every city entity, keyed by unit id, where the server's unit records become entity pairs. It picks
/// the classes through the factory of the unit's type, passes updates on to the render entities, deletes units when
/// told or when their remove time has passed, makes the building that the player places, and answers queries.
/// Each kind sets its own factory once (`SetFactory`, or `CityInteractionFactory::Register` for the interaction
/// kinds); the table outlives `DeInit`. Main thread only.
class CityEntityMgr final : public QEL::SingletonActivableModule<CityEntityMgr>,
                            public QEL::IFrameUpdateEvent,
                            public QEL::ISceneLoadedEvent
{
public:
    CityEntityMgr();

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override;
    void Update(float dt) override;
    void OnSceneLoaded(const std::string& sceneName) override;

    /// The factory for one unit type; a later one replaces it.
    void SetFactory(const CityUnitTypeOf& unitType, Ptr<ICityEntityFactory> factory);

    struct FactoryEntry
    {
        CityUnitTypeOf UnitType;
        Ptr<ICityEntityFactory> Factory;
    };
    /// The factories of every unit type, to be put back by `RestoreFactories`, as a test does that set its own.
    std::vector<FactoryEntry> Factories() const { return m_EntityFactory; }
    void RestoreFactories(std::vector<FactoryEntry> factories) { m_EntityFactory = std::move(factories); }
    static const Ptr<CityInteractionFactory>& SharedInteractionFactory();

    // ---- Creation and update

    Ptr<LCityEntity> CreateEntity(const Ptr<cspb::CityUnitInfo>& unitInfo, bool load);
    void CreateEntities(const std::vector<Ptr<cspb::CityUnitInfo>>& units, bool load);
    /// The logic entity made or updated, or none.
    Ptr<LCityEntity> CreateLCitiEntity(const Ptr<cspb::CityUnitInfo>& unitInfo);
    void CreateRCityEntity(const Ptr<LCityEntity>& entity, bool load);
    /// Takes a changed record of a known unit: created again on the logic side, refreshed on the render side.
    void UpdateEntity(const Ptr<cspb::CityUnitInfo>& unitInfo);
    /// The client-side building that the player is about to place.
    Ptr<LCityEntity> CreateBuilding(int32_t cfgId);
    Ptr<cspb::CityUnitInfo> CreateCityUnitInfo();
    void ReleaseCityUnitInfo(const Ptr<cspb::CityUnitInfo>& info);

    // ---- Deletion

    void DeleteEntity(int64_t id, bool releaseUnitInfo);
    void DeleteEntities(const std::vector<int64_t>& ids, bool releaseUnitInfo);
    void DeleteAllEntity();

    // ---- Others

    void RefreshAllEntityPlaceInfo();
    void SetCanvasActive(bool isActive);
    void CityPlayStateChanged(CityPlayState state);
    const Ref<Node>& Root() const { return m_Root; }
    void SetRoot(const Ref<Node>& root) { m_Root = root; }
    bool IsSceneLoaded() const { return m_IsSceneLoaded; }
    std::vector<Ptr<LCityEntity>> GetLCityEntities() const;
    std::vector<Ptr<RCityEntity>> GetRCityEntities() const;

    // ---- Queries, in registry order

    template <class T = LCityEntity>
    Ptr<T> OneLCityEntity(int64_t id) const
    {
        const auto found = m_Entities.find(id);
        return found == m_Entities.end() ? nullptr : Cast<T>(found->second);
    }

    template <class T = RCityEntity>
    Ptr<T> OneRCityEntity(int64_t id) const
    {
        const auto found = m_RenderEntities.find(id);
        return found == m_RenderEntities.end() ? nullptr : Cast<T>(found->second);
    }

    /// The condition receives the entity as a `T`. An entity that passes the filters but is no `T` is a caller's fault.
    template <class T = LCityEntity>
    std::vector<Ptr<T>> AllLCityEntity(int32_t unitType, const std::function<bool(const T&)>& condition = {}) const
    {
        return Filter<T>(
            m_Entities, [unitType](const LCityEntity& entity) { return entity.UnitType() == unitType; }, condition);
    }

    template <class T = RCityEntity>
    std::vector<Ptr<T>> AllRCityEntity(int32_t unitType, const std::function<bool(const T&)>& condition = {}) const
    {
        return Filter<T>(
            m_RenderEntities, [unitType](const RCityEntity& entity) { return entity.UnitType() == unitType; },
            condition);
    }

    template <class T = LCityEntity>
    std::vector<Ptr<T>> AllLCityBuilding(int32_t cfgId, const std::function<bool(const T&)>& condition = {}) const
    {
        const int32_t building = BuildingUnitType();
        return Filter<T>(
            m_Entities,
            [=](const LCityEntity& entity) { return entity.UnitType() == building && entity.CfgID() == cfgId; },
            condition);
    }

    template <class T = RCityEntity>
    std::vector<Ptr<T>> AllRCityBuilding(int32_t cfgId, const std::function<bool(const T&)>& condition = {}) const
    {
        const int32_t building = BuildingUnitType();
        return Filter<T>(
            m_RenderEntities,
            [=](const RCityEntity& entity) { return entity.UnitType() == building && entity.CfgID() == cfgId; },
            condition);
    }

    template <class T = LCityEntity>
    Ptr<T> OneLCityBuilding(int32_t cfgId) const
    {
        const int32_t building = BuildingUnitType();
        return FirstOf<T>(m_Entities, [=](const LCityEntity& entity) {
            return entity.UnitType() == building && entity.CfgID() == cfgId;
        });
    }

    template <class T = RCityEntity>
    Ptr<T> OneRCityBuilding(int32_t cfgId) const
    {
        const int32_t building = BuildingUnitType();
        return FirstOf<T>(m_RenderEntities, [=](const RCityEntity& entity) {
            return entity.UnitType() == building && entity.CfgID() == cfgId;
        });
    }

    std::vector<Ptr<LCityWorker>> AllLCityWorker(const std::function<bool(const LCityWorker&)>& condition = {}) const;
    std::vector<Ptr<RCityWorker>> AllRCityWorker(const std::function<bool(const RCityWorker&)>& condition = {}) const;
    Ptr<LCityWorker> OneLCityWorker(int32_t cfgId) const;
    Ptr<RCityWorker> OneRCityWorker(int32_t cfgId) const;
    /// Over the logic and render entities of unit type `ChildGather`; the classes are the gather kind's.
    template <class T = LCityEntity>
    std::vector<Ptr<T>> AllLCityGather(const std::function<bool(const T&)>& condition = {}) const
    {
        return AllLCityEntity<T>(GatherUnitType(), condition);
    }
    template <class T = RCityEntity>
    std::vector<Ptr<T>> AllRCityGather(const std::function<bool(const T&)>& condition = {}) const
    {
        return AllRCityEntity<T>(GatherUnitType(), condition);
    }
    template <class T = LCityEntity>
    Ptr<T> OneLCityGather(int32_t cfgId) const
    {
        return First(AllLCityGather<T>([cfgId](const T& entity) { return entity.CfgID() == cfgId; }));
    }
    template <class T = RCityEntity>
    Ptr<T> OneRCityGather(int32_t cfgId) const
    {
        return First(AllRCityGather<T>([cfgId](const T& entity) { return entity.CfgID() == cfgId; }));
    }

    /// The earliest remove time known, and the units that expire then.
    int64_t ClosestExpiredTime() const { return m_ClosestExpiredTime; }
    const std::vector<int64_t>& ClosestExpiredEntities() const { return m_ClosestExpiredEntities; }

    /// Counts the entities added to and taken from the registry, logic or render, so that a lookup by id that was
    /// made under the same count would find the same entity.
    uint64_t Changes() const { return m_Changes; }

private:
    /// An entity asked for as a class that nothing derives from is that class or none, which its type tells without a
    /// dynamic cast's walk of its bases.
    template <class T, class Base>
    static Ptr<T> Cast(const Ptr<Base>& entity)
    {
        if constexpr (std::is_same_v<T, Base>) {
            return entity;
        } else if constexpr (std::is_final_v<T>) {
            return entity && typeid(*entity.Get()) == typeid(T) ? Ptr<T>(static_cast<T*>(entity.Get())) : nullptr;
        } else {
            return entity.template As<T>();
        }
    }

    static int32_t BuildingUnitType();
    static int32_t GatherUnitType();

    template <class T, class Map, class Test>
    static std::vector<Ptr<T>> Filter(const Map& map, const Test& filter,
                                      const std::function<bool(const T&)>& condition)
    {
        std::vector<Ptr<T>> found;
        for (const auto& [id, entity] : map) {
            if (!entity || !filter(*entity)) {
                continue;
            }
            Ptr<T> typed = entity.template As<T>();
            if (!typed) {
                throw std::logic_error("a city entity of another class than the one asked for");
            }
            if (!condition || condition(*typed)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }

    /// The first entity that passes the filter, as `Filter` would list it, without walking on or listing the rest.
    template <class T, class Map, class Test>
    static Ptr<T> FirstOf(const Map& map, const Test& filter)
    {
        for (const auto& [id, entity] : map) {
            if (!entity || !filter(*entity)) {
                continue;
            }
            Ptr<T> typed = entity.template As<T>();
            if (!typed) {
                throw std::logic_error("a city entity of another class than the one asked for");
            }
            return typed;
        }
        return nullptr;
    }

    template <class T>
    static Ptr<T> First(const std::vector<Ptr<T>>& all)
    {
        return all.empty() ? nullptr : all.front();
    }

    ICityEntityFactory* FindFactory(int32_t unitType) const;
    void FireKindEvent(const LCityEntity& entity, bool created);
    void NoteRemoveTime(const cspb::CityUnitInfo& unitInfo);
    void CheckDeleteExpiredEntity();
    void OnAddCityUnits(const cspb::AddCityUnitsNtf& ntf);
    void OnRemoveCityUnits(const cspb::RemoveCityUnitsNtf& ntf);
    void OnCityPlayStateChange(const Event::TEventCityPlayStateChange& event);
    void OnCityEntityUpdate(const Event::TEventCityEntityUpdate& event);

    base::OrderedMap<int64_t, Ptr<LCityEntity>> m_Entities;
    base::OrderedMap<int64_t, Ptr<RCityEntity>> m_RenderEntities;
    std::vector<Ptr<cspb::CityUnitInfo>> m_CityUnitInfoPool;
    Ref<Node> m_Root;
    bool m_IsSceneLoaded = false;
    int64_t m_ClosestExpiredTime = 0;
    std::vector<int64_t> m_ClosestExpiredEntities;
    std::vector<FactoryEntry> m_EntityFactory;
    uint64_t m_Changes = 1;
};

/// An entity that its holder asks for by id in every frame: it is looked up once, and again only after the registry
/// has gained or lost an entity, and answers as `OneLCityEntity` or `OneRCityEntity` would. A render entity's class
/// (`RCityEntity` or one derived from it) picks the render entities. It observes only; the registry owns the entity.
/// Main thread only.
///
/// The entity found is kept as a plain pointer: the registry owns it as long as its count of changes stands, and city
/// entities are never destroyed while they are in it, so there is nothing to check beside the count.
template <class T>
class CityEntityHandle
{
public:
    CityEntityHandle() = default;
    explicit CityEntityHandle(int64_t id) : m_Id(id) {}

    int64_t Id() const { return m_Id; }
    void Reset(int64_t id)
    {
        m_Id = id;
        m_Entity = nullptr;
        m_Seen = 0;
    }

    /// The entity, or null when the registry has none of that id and class.
    T* Get()
    {
        const CityEntityMgr& entities = CityEntityMgr::I();
        if (m_Seen != entities.Changes()) {
            if constexpr (std::is_base_of_v<RCityEntity, T>) {
                m_Entity = entities.OneRCityEntity<T>(m_Id).Get();
            } else {
                m_Entity = entities.OneLCityEntity<T>(m_Id).Get();
            }
            m_Seen = entities.Changes();
        }
        return m_Entity;
    }

private:
    int64_t m_Id = 0;
    T* m_Entity = nullptr;
    uint64_t m_Seen = 0;
};

} // namespace Q7::ScriptGame::City
