#pragma once

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "map/data/ObjectData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::Map::config {

/// The children of one group of a tile template, as parallel arrays with one element per child.
class ModelTemplateChildrenPrefabInfo final : public Object
{
public:
    /// Indices into the string table.
    std::vector<int16_t> childrenPrefabPathIndices;
    std::vector<uint8_t> childrenPrefabTileObjectType;
    std::vector<Rect> childrenPrefabBounds;
    std::vector<Vector3> childrenPrefabPosition;
    /// Indices into the transform table's scalings and rotations.
    std::vector<int16_t> childrenPrefabScalingIndex;
    std::vector<int16_t> childrenPrefabRotationIndex;
};

/// The detail levels that a template has, and the asset of each, as an index into the string table.
struct ModelTemplateLODInfo
{
    std::vector<int32_t> existedLODs;
    std::vector<int32_t> lodPrefabPathIndices;
};

/// Scales and rotations that the children of tile templates share by index.
struct TransformTable
{
    std::vector<Vector3> scalings;
    std::vector<Quaternion> rotations;
};

/// What the objects of the layers refer to by id: an asset with its bounds and detail levels.
class ModelTemplate final : public NamedObject
{
public:
    std::string prefabPath;
    Bounds bounds;
    bool isTileModelTemplate = false;
    bool generated = false;
    /// Tile templates only.
    std::vector<Ptr<ModelTemplateChildrenPrefabInfo>> childrenPrefabs;
    ModelTemplateLODInfo lodInfo;
    bool preload = false;
};

class ModelTemplates final : public Object
{
public:
    /// The asset paths that the templates address by index.
    std::vector<std::string> stringTables;
    std::optional<TransformTable> transformTable;
    std::vector<Ptr<ModelTemplate>> modelTemplates;
};

/// One entry of a group of ground tiles: its asset and the alternatives to it.
class PrefabSubGroup final : public Object
{
public:
    std::string prefabPath;
    std::vector<std::string> subGroupPrefabPaths;
    std::vector<std::string> decorationPrefabGuids;
    Vector2Int size{1, 1};
    int32_t id = 0;
};

class PrefabGroup final : public Object
{
public:
    int32_t id = -1;
    std::string name;
    Color32 color;
    bool addPrefabSet = true;
    std::vector<Ptr<PrefabSubGroup>> prefabPaths;
};

/// The groups of assets of the ground tiles.
class PrefabManager final : public Object
{
public:
    std::vector<Ptr<PrefabGroup>> groups;
};

} // namespace QEL::Map::config
