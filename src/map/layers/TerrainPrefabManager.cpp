/*
 * Stores terrain prefab paths in groups looked up by id. One kind of group keeps a list of
 * sub-type paths per tile index, the other a single path and a size. The managers only find the
 * group and pass the call on, and they create a missing group even for a lookup. Setters ignore a
 * tile index out of range and path getters answer null. Returned paths point into the stored
 * strings, so a later set can change or invalidate them.
 */
#include "map/layers/TerrainPrefabManager.h"

#include <algorithm>

namespace QEL::Map {
namespace {

constexpr int32_t kFullTile = 15;
constexpr int32_t kLastFullTileVariant = 31;

// Both kinds of group rely on this test before casting to size_t, where -1 would become a huge
// index.
bool IsTileIndex(int32_t index)
{
    return index >= 0 && index < TerrainPrefabGroup::kMaxTileIndex;
}

// The extra arguments reach a group only when it is created; one that is found keeps its old
// settings. Groups are held by pointer, so returned references stay valid when the vector grows.
template <class Group, class... Args>
Group& FindOrAdd(std::vector<std::unique_ptr<Group>>& groups, int32_t groupID, Args... args)
{
    for (const std::unique_ptr<Group>& group : groups) {
        if (group->groupID() == groupID) {
            return *group;
        }
    }
    return *groups.emplace_back(std::make_unique<Group>(groupID, args...));
}

} // namespace

// ---- TerrainPrefab

void TerrainPrefab::SetSubGroupPrefabPath(int32_t index, std::string path)
{
    if (index < 0) {
        return;
    }
    // Gaps are filled with empty paths: index 3 on a list of one gives four entries, with 1 and 2
    // empty. GetValidPrefabIndices skips those.
    if (static_cast<size_t>(index) >= prefabPaths.size()) {
        prefabPaths.resize(static_cast<size_t>(index) + 1);
    }
    prefabPaths[static_cast<size_t>(index)] = std::move(path);
}

std::vector<int32_t> TerrainPrefab::GetValidPrefabIndices() const
{
    // A fixed index is returned as it stands, without a check that it has a path; -1 means none is
    // fixed.
    if (fixedSubGroupPrefabIndex != -1) {
        return {fixedSubGroupPrefabIndex};
    }
    std::vector<int32_t> indices;
    for (size_t i = 0; i < prefabPaths.size(); ++i) {
        if (!prefabPaths[i].empty()) {
            indices.push_back(static_cast<int32_t>(i));
        }
    }
    return indices;
}

// ---- TerrainPrefabGroup

const TerrainPrefab* TerrainPrefabGroup::Entry(int32_t index) const
{
    return IsTileIndex(index) ? mPrefabPaths[static_cast<size_t>(index)].get() : nullptr;
}

void TerrainPrefabGroup::SetPrefabPath(int32_t index, int32_t subTypeIndex, std::string path)
{
    if (!IsTileIndex(index)) {
        return;
    }
    std::unique_ptr<TerrainPrefab>& entry = mPrefabPaths[static_cast<size_t>(index)];
    if (!entry) {
        // The path is not moved here because the call below still needs it.
        entry = std::make_unique<TerrainPrefab>(path);
    }
    entry->SetSubGroupPrefabPath(subTypeIndex, std::move(path));
}

const std::string* TerrainPrefabGroup::GetPrefabPath(int32_t index, int32_t subTypeIndex) const
{
    const TerrainPrefab* entry = Entry(index);
    if (!entry || entry->prefabPaths.empty()) {
        return nullptr;
    }
    // With three paths, sub-type 7 gives entry 2 and -1 gives entry 0. The empty list has to be
    // ruled out before, since clamp needs an upper bound of at least 0.
    const int32_t last = static_cast<int32_t>(entry->prefabPaths.size()) - 1;
    return &entry->prefabPaths[static_cast<size_t>(std::clamp(subTypeIndex, 0, last))];
}

// An index counts when its sub-type 0 has a path. A fixed index replaces the scan of 15 to 31, and
// 15 is the fallback even without a prefab, so the result is never empty: paths at 15 and 17 give
// both, a fixed 20 without a path gives 15.
std::vector<int32_t> TerrainPrefabGroup::GetPrefabValidFullTileIndices() const
{
    const auto offers = [&](int32_t index) {
        const TerrainPrefab* entry = Entry(index);
        return entry && !entry->prefabPaths.empty() && !entry->prefabPaths.front().empty();
    };
    std::vector<int32_t> indices;
    if (fixedPrefabIndex >= 0) {
        if (offers(fixedPrefabIndex)) {
            indices.push_back(fixedPrefabIndex);
        }
    } else {
        for (int32_t index = kFullTile; index <= kLastFullTileVariant; ++index) {
            if (offers(index)) {
                indices.push_back(index);
            }
        }
    }
    if (indices.empty()) {
        indices.push_back(kFullTile);
    }
    return indices;
}

// No value means nothing was set for the tile; an empty list means it has an entry but no usable
// path.
std::optional<std::vector<int32_t>> TerrainPrefabGroup::GetPrefabValidSubTypeIndices(int32_t tileIndex) const
{
    const TerrainPrefab* entry = Entry(tileIndex);
    if (!entry) {
        return std::nullopt;
    }
    if (mOnlyUse15Prefab || tileIndex < kFullTile) {
        return entry->GetValidPrefabIndices();
    }
    // A full-tile variant is chosen by its index, not by a sub-type.
    return std::vector<int32_t>{0};
}

// ---- TerrainPrefabManager

TerrainPrefabGroup& TerrainPrefabManager::GetOrCreateGroup(int32_t groupID)
{
    return FindOrAdd(mGroups, groupID, mUseOnly15Prefab);
}

void TerrainPrefabManager::SetGroupPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex,
                                              std::string prefabPath)
{
    GetOrCreateGroup(groupID).SetPrefabPath(index, subTypeIndex, std::move(prefabPath));
}

const std::string* TerrainPrefabManager::GetPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex)
{
    return GetOrCreateGroup(groupID).GetPrefabPath(index, subTypeIndex);
}

std::vector<int32_t> TerrainPrefabManager::GetPrefabValidFullTileIndicesByID(int32_t groupID)
{
    return GetOrCreateGroup(groupID).GetPrefabValidFullTileIndices();
}

std::optional<std::vector<int32_t>> TerrainPrefabManager::GetPrefabValidSubTypeIndicesByID(int32_t groupID,
                                                                                           int32_t tileIndex)
{
    return GetOrCreateGroup(groupID).GetPrefabValidSubTypeIndices(tileIndex);
}

// ---- VaryingTileSizeTerrainPrefabGroup

VaryingTileSizeTerrainPrefabGroup::Item* VaryingTileSizeTerrainPrefabGroup::ItemAt(int32_t index)
{
    if (!IsTileIndex(index)) {
        return nullptr;
    }
    // Created on first use by either setter, so path and size can be set in any order.
    std::unique_ptr<Item>& item = mPrefabs[static_cast<size_t>(index)];
    if (!item) {
        item = std::make_unique<Item>();
    }
    return item.get();
}

void VaryingTileSizeTerrainPrefabGroup::SetPrefabPath(int32_t index, std::string path)
{
    if (Item* item = ItemAt(index)) {
        item->prefabPath = std::move(path);
    }
}

void VaryingTileSizeTerrainPrefabGroup::SetPrefabSize(int32_t index, Vector2Int size)
{
    if (Item* item = ItemAt(index)) {
        item->size = size;
    }
}

const VaryingTileSizeTerrainPrefabGroup::Item* VaryingTileSizeTerrainPrefabGroup::GetItem(int32_t index) const
{
    return IsTileIndex(index) ? mPrefabs[static_cast<size_t>(index)].get() : nullptr;
}

const std::string* VaryingTileSizeTerrainPrefabGroup::GetPrefabPath(int32_t index) const
{
    const Item* item = GetItem(index);
    // An item that was given only a size yields a pointer to an empty string, not null.
    return item ? &item->prefabPath : nullptr;
}

// ---- VaryingTileSizeTerrainPrefabManager

VaryingTileSizeTerrainPrefabGroup& VaryingTileSizeTerrainPrefabManager::GetOrCreateGroup(int32_t groupID)
{
    return FindOrAdd(mGroups, groupID);
}

void VaryingTileSizeTerrainPrefabManager::SetGroupPrefabByID(int32_t groupID, int32_t index, std::string prefabPath)
{
    GetOrCreateGroup(groupID).SetPrefabPath(index, std::move(prefabPath));
}

void VaryingTileSizeTerrainPrefabManager::SetGroupPrefabSizeByID(int32_t groupID, int32_t index, Vector2Int size)
{
    GetOrCreateGroup(groupID).SetPrefabSize(index, size);
}

const std::string* VaryingTileSizeTerrainPrefabManager::GetPrefabByID(int32_t groupID, int32_t index)
{
    return GetOrCreateGroup(groupID).GetPrefabPath(index);
}

} // namespace QEL::Map
