#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector2Int.h"
#include "map/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::Map {

/// The asset paths of the ground tiles of the blend terrain and fog layers: per group, per tile index and sub-type.
/// Filled while the map loads; read by the layers. One thread at a time.
class TerrainPrefabManager
{
public:
    explicit TerrainPrefabManager(bool useOnly15Prefab) : mUseOnly15Prefab(useOnly15Prefab) {}

    /// Creates the group when absent.
    void SetGroupPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex, std::string prefabPath);
    /// "" when nothing is set there.
    const std::string& GetGroupPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex) const;
    size_t groupCount() const { return mGroups.size(); }
    bool useOnly15Prefab() const { return mUseOnly15Prefab; }

private:
    using Paths = std::vector<std::vector<std::string>>;

    bool mUseOnly15Prefab = false;
    OrderedMap<int32_t, Paths> mGroups;
};

/// The asset paths and sizes, in tiles, of the varying-tile-size terrain's tiles. One thread at a time.
class VaryingTileSizeTerrainPrefabManager
{
public:
    struct Entry
    {
        std::string prefabPath;
        Vector2Int size{1, 1};
    };

    void SetGroupPrefabByID(int32_t groupID, int32_t index, std::string prefabPath);
    void SetGroupPrefabSizeByID(int32_t groupID, int32_t index, Vector2Int size);
    /// None when nothing is set there.
    const Entry* Get(int32_t groupID, int32_t index) const;
    size_t groupCount() const { return mGroups.size(); }

private:
    Entry& At(int32_t groupID, int32_t index);

    OrderedMap<int32_t, std::vector<Entry>> mGroups;
};

} // namespace QEL::Map
