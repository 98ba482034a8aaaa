#include "map/layers/TerrainPrefabManager.h"

namespace QEL::Map {
namespace {

template <class T>
T& Grow(std::vector<T>& list, int32_t index)
{
    if (index < 0) {
        throw std::out_of_range("a negative terrain tile index");
    }
    if (list.size() <= static_cast<size_t>(index)) {
        list.resize(static_cast<size_t>(index) + 1);
    }
    return list[static_cast<size_t>(index)];
}

} // namespace

void TerrainPrefabManager::SetGroupPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex,
                                              std::string prefabPath)
{
    Grow(Grow(mGroups[groupID], index), subTypeIndex) = std::move(prefabPath);
}

const std::string& TerrainPrefabManager::GetGroupPrefabByID(int32_t groupID, int32_t index, int32_t subTypeIndex) const
{
    static const std::string none;
    const Paths* group = mGroups.Find(groupID);
    if (!group || index < 0 || static_cast<size_t>(index) >= group->size()) {
        return none;
    }
    const std::vector<std::string>& subTypes = (*group)[static_cast<size_t>(index)];
    return subTypeIndex < 0 || static_cast<size_t>(subTypeIndex) >= subTypes.size()
               ? none
               : subTypes[static_cast<size_t>(subTypeIndex)];
}

VaryingTileSizeTerrainPrefabManager::Entry& VaryingTileSizeTerrainPrefabManager::At(int32_t groupID, int32_t index)
{
    return Grow(mGroups[groupID], index);
}

void VaryingTileSizeTerrainPrefabManager::SetGroupPrefabByID(int32_t groupID, int32_t index, std::string prefabPath)
{
    At(groupID, index).prefabPath = std::move(prefabPath);
}

void VaryingTileSizeTerrainPrefabManager::SetGroupPrefabSizeByID(int32_t groupID, int32_t index, Vector2Int size)
{
    At(groupID, index).size = size;
}

const VaryingTileSizeTerrainPrefabManager::Entry* VaryingTileSizeTerrainPrefabManager::Get(int32_t groupID,
                                                                                           int32_t index) const
{
    const std::vector<Entry>* group = mGroups.Find(groupID);
    return group && index >= 0 && static_cast<size_t>(index) < group->size() ? &(*group)[static_cast<size_t>(index)]
                                                                             : nullptr;
}

} // namespace QEL::Map
