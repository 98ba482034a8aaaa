#pragma once

#include "base/math/Vector2Int.h"
#include "map/Fwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// The interchangeable asset paths of one tile index of a terrain group, by sub-type.
class TerrainPrefab
{
public:
    explicit TerrainPrefab(std::string firstPrefabPath) : prefabPaths{std::move(firstPrefabPath)} {}

    /// Grows the list with empty entries up to the index.
    void SetSubGroupPrefabPath(int32_t index, std::string path);
    /// The sub-types with a path, rising; only the fixed one when there is one.
    std::vector<int32_t> GetValidPrefabIndices() const;

    /// -1 for none.
    int32_t fixedSubGroupPrefabIndex = -1;
    std::vector<std::string> prefabPaths;
};

/// The tiles of one terrain kind: per tile index (0 to 1023) its paths, and which full tiles (15 to 31) it can offer
/// as random variants.
class TerrainPrefabGroup
{
public:
    static constexpr int32_t kMaxTileIndex = 1024;

    TerrainPrefabGroup(int32_t groupID, bool onlyUse15Prefab) : mGroupID(groupID), mOnlyUse15Prefab(onlyUse15Prefab) {}

    /// Ignores an index outside 0 to 1023. The first path of an index is its sub-type 0 as well.
    void SetPrefabPath(int32_t index, int32_t subTypeIndex, std::string path);
    /// None for an index without paths; the sub-type is clamped to those there are.
    const std::string* GetPrefabPath(int32_t index, int32_t subTypeIndex) const;
    /// Never empty: [15] when the group offers no full tile.
    std::vector<int32_t> GetPrefabValidFullTileIndices() const;
    /// None for an index without paths.
    std::optional<std::vector<int32_t>> GetPrefabValidSubTypeIndices(int32_t tileIndex) const;

    int32_t groupID() const { return mGroupID; }
    /// -1 for none.
    int32_t fixedPrefabIndex = -1;

private:
    const TerrainPrefab* Entry(int32_t index) const;

    std::array<std::unique_ptr<TerrainPrefab>, kMaxTileIndex> mPrefabPaths;
    int32_t mGroupID = 0;
    bool mOnlyUse15Prefab = false;
};

/// The asset paths of the blend terrain's tiles, by group (the tile's type), tile index and sub-type. Every lookup by
/// id makes the group when it is missing. Filled while the map loads, then read by the layers; one thread at a time.
class TerrainPrefabManager
{
public:
    explicit TerrainPrefabManager(bool useOnly15Prefab) : mUseOnly15Prefab(useOnly15Prefab) {}

    TerrainPrefabGroup& GetOrCreateGroup(int32_t groupID);
    void SetGroupPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex, std::string prefabPath);
    /// None when nothing is set there.
    const std::string* GetPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex);
    std::vector<int32_t> GetPrefabValidFullTileIndicesByID(int32_t groupID);
    std::optional<std::vector<int32_t>> GetPrefabValidSubTypeIndicesByID(int32_t groupID, int32_t tileIndex);

    bool onlyUse15Prefab() const { return mUseOnly15Prefab; }
    size_t groupCount() const { return mGroups.size(); }

private:
    std::vector<std::unique_ptr<TerrainPrefabGroup>> mGroups;
    bool mUseOnly15Prefab = false;
};

/// The tiles of one kind of the varying-tile-size terrain: one path and a size in cells per index (0 to 1023).
class VaryingTileSizeTerrainPrefabGroup
{
public:
    struct Item
    {
        std::string prefabPath;
        Vector2Int size{1, 1};
    };

    explicit VaryingTileSizeTerrainPrefabGroup(int32_t groupID) : mGroupID(groupID) {}

    /// Both ignore an index outside 0 to 1023.
    void SetPrefabPath(int32_t index, std::string path);
    void SetPrefabSize(int32_t index, Vector2Int size);
    /// None for an index without an item.
    const std::string* GetPrefabPath(int32_t index) const;
    const Item* GetItem(int32_t index) const;
    int32_t groupID() const { return mGroupID; }

private:
    Item* ItemAt(int32_t index);

    std::array<std::unique_ptr<Item>, TerrainPrefabGroup::kMaxTileIndex> mPrefabs;
    int32_t mGroupID = 0;
};

/// The asset paths and sizes of the varying-tile-size terrain's tiles, by group and index. Every operation by id
/// makes the group when it is missing. One thread at a time.
class VaryingTileSizeTerrainPrefabManager
{
public:
    VaryingTileSizeTerrainPrefabGroup& GetOrCreateGroup(int32_t groupID);
    void SetGroupPrefabByID(int32_t groupID, int32_t index, std::string prefabPath);
    void SetGroupPrefabSizeByID(int32_t groupID, int32_t index, Vector2Int size);
    /// None when nothing is set there.
    const std::string* GetPrefabByID(int32_t groupID, int32_t index);
    size_t groupCount() const { return mGroups.size(); }

private:
    std::vector<std::unique_ptr<VaryingTileSizeTerrainPrefabGroup>> mGroups;
};

} // namespace QEL::Map
