#pragma once

#include "base/math/Color.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "map/Fwd.h"
#include "map/data/MapDataEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {
class PropertyDatas;
} // namespace QEL::Map

/// The records that one imported map data file becomes. They hold what the file says, with defaults for what it does
/// not say, and are only read once built. Built on any thread, read by whoever builds the map from them.
namespace QEL::Map::config {

/// Anything of the file with an id. Layers and the objects on them have ids from the file, which are positive.
class BaseObject : public Object
{
public:
    BaseObject() = default;
    explicit BaseObject(int32_t id) : mID(id) {}

    int32_t id() const { return mID; }
    void SetID(int32_t id) { mID = id; }

    int32_t mID = 0;
};

class NamedObject : public BaseObject
{
public:
    NamedObject() = default;
    NamedObject(int32_t id, std::string name) : BaseObject(id), name(std::move(name)) {}

    std::string name;
};

/// An object placed on a layer.
class MapObjectData : public NamedObject
{
public:
    int32_t flag = 0;
    Vector3 position;
    Vector3 scale = Vector3::One;
    Quaternion rotation = Quaternion::Identity;
};

class GridMapObjectData : public MapObjectData
{
public:
    bool isDefaultPosition = false;
};

/// A model in a cell of a model grid.
class GridModelData final : public GridMapObjectData
{
public:
    int32_t modelTemplateID = 0;
};

/// A model placed freely, by the id of its template.
class ModelData : public MapObjectData
{
public:
    int32_t modelTemplateID = 0;
};

class CircleBorderData final : public ModelData
{
public:
    bool isAlwaysVisibleAtHigherLODs = false;
};

/// A piece of a railway. The pieces of one group are shown by its leader at the group's detail level.
class RailObjectData final : public ModelData
{
public:
    RailObjectType type = RailObjectType::Rail;
    int32_t groupID = 0;
    bool isGroupLeader = false;
    int32_t railIndex = 0;
    int32_t segmentIndex = -1;
};

class RiverData final : public MapObjectData
{
public:
    int32_t modelTemplateID = 0;
    /// The detail level from which the river is hidden; -1 for none.
    int32_t hideLOD = -1;
};

/// A plain shape with typed properties, which game code finds by position.
class ShapeData : public MapObjectData
{
public:
    int32_t customID = 0;
    int32_t customType = 0;
    int32_t gameObjectSiblingIndex = -1;
    Color color;
    Ptr<PropertyDatas> properties;
    std::optional<std::vector<Vector2>> randomPoints;
};

class CircleShapeData final : public ShapeData
{
public:
    float radius = 0;
};

class RectangleShapeData final : public ShapeData
{
public:
    Vector3 size;
};

class PolygonShapeData final : public ShapeData
{
public:
    std::vector<Vector3> vertices;
};

/// Models that are combined into their leader's at one detail level.
class ModelLODGroup final : public BaseObject
{
public:
    int32_t lod = -1;
    bool combineModels = false;
    int32_t leaderObjectID = 0;
};

class ModelLODGroupManager final : public Object
{
public:
    std::vector<Ptr<ModelLODGroup>> groups;
};

} // namespace QEL::Map::config
