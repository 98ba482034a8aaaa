#pragma once

#include "core/module/SingletonModule.h"
#include "protocol/messages/Fwd.h"
#include "script/worldmap/LMapEntity.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace Q7::ScriptCore {

/// The units of the world map that the server reports in view, by id and by type, with a pool of released ones per
/// type. It announces each change with the ids it touched. Main thread only.
class LMapEntityMgr final : public SingletonActivableSubModule<LMapEntityMgr>
{
public:
    static constexpr int kPoolTypes = 18;
    static constexpr int kPoolPerType = 50;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }

    Ptr<LMapEntity> GetEntityById(std::int64_t id) const;
    std::size_t Count() const { return m_EntityDict.size(); }
    std::size_t CountOfType(cspb::MapUnitType type) const;

    /// Forgets every unit: at once, or releasing each and announcing it.
    void CleanAllEntities(bool isDestroyImmediately);

    void OnEntitiesNtf(const cspb::EntitiesNtf& ntf);
    void OnPositionNtf(const cspb::PositionNtf& ntf);
    void OnPropertyNtf(const cspb::PropertyNtf& ntf);

private:
    void AddOrUpdateEntities(const std::vector<Ptr<cspb::EntityInfo>>& records);
    // An unknown id is logged and skipped.
    void SetEntityPosInfo(const std::vector<Ptr<cspb::PosInfo>>& records);
    void SetEntityPropertyInfo(const std::vector<Ptr<cspb::PropertyInfo>>& records);
    bool CreateEntityObject(const Ptr<cspb::EntityInfo>& record);
    Ptr<LMapEntity> NewEntityObject(const Ptr<cspb::EntityInfo>& record);
    void RemoveEntities(const std::vector<std::int64_t>& ids);
    void DestroyEntityObject(const Ptr<LMapEntity>& entity);
    Ptr<LMapEntity> TakePooled(cspb::MapUnitType type);
    void Release(cspb::MapUnitType type, const Ptr<LMapEntity>& entity);

    std::map<std::int64_t, Ptr<LMapEntity>> m_EntityDict;
    std::map<cspb::MapUnitType, std::set<std::int64_t>> m_EntityTypeDict;
    std::vector<std::int64_t> m_IdsCache;
    /// Oldest type first.
    std::deque<std::pair<cspb::MapUnitType, std::vector<Ptr<LMapEntity>>>> m_EntityCachePool;
};

} // namespace Q7::ScriptCore
