#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/data/TileObjectType.h"
#include "map/layers/IMapObjectData.h"
#include "map/layers/PrefabInitInfo.h"
#include "map/objects/BaseObject.h"
#include "map/objects/MapObjectPool.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QEL::Map {

class TileGridObjectLayerData;

using PrefabInfoTable = std::vector<PrefabInitInfo1>;

/// How one object of a big tile is read: its placement relative to the tile's corner, its footprint and its groups.
/// The table is the layer's templates; the index is the object's in the layer's flat table, or -1.
class IRuntimeChildPrefabTransform
{
public:
    virtual ~IRuntimeChildPrefabTransform() = default;
    virtual Vector3 GetPosition(const PrefabInfoTable& table, int32_t objectIndex) const = 0;
    virtual Vector3 GetScale(const PrefabInfoTable& table, int32_t objectIndex) const = 0;
    virtual Quaternion GetRotation(const PrefabInfoTable& table, int32_t objectIndex) const = 0;
    virtual Rect GetLocalBoundsInPrefab(const PrefabInfoTable& table, int32_t objectIndex) const = 0;
    virtual int32_t GetMeshGroupIndex(const PrefabInfoTable& table, int32_t objectIndex) const = 0;
    virtual int32_t GetMeshShadowGroupIndex(const PrefabInfoTable& table, int32_t objectIndex) const = 0;
    virtual uint16_t GetPrefabInitInfoIndex(int32_t objectIndex) const = 0;
    virtual TileObjectType GetObjectType(int32_t objectIndex) const = 0;
};

/// One object stored in its tile, as the older file form keeps them.
class ChildPrefabTransform2 final : public IRuntimeChildPrefabTransform
{
public:
    ChildPrefabTransform2() = default;
    ChildPrefabTransform2(float posX, float posZ, uint16_t prefabInfoIndex, TileObjectType type)
        : posX(posX), posZ(posZ), prefabInfoIndex(prefabInfoIndex), type(type)
    {}

    Vector3 GetPosition(const PrefabInfoTable& table, int32_t objectIndex) const override;
    Vector3 GetScale(const PrefabInfoTable& table, int32_t objectIndex) const override;
    Quaternion GetRotation(const PrefabInfoTable& table, int32_t objectIndex) const override;
    Rect GetLocalBoundsInPrefab(const PrefabInfoTable& table, int32_t objectIndex) const override;
    int32_t GetMeshGroupIndex(const PrefabInfoTable& table, int32_t objectIndex) const override;
    int32_t GetMeshShadowGroupIndex(const PrefabInfoTable& table, int32_t objectIndex) const override;
    uint16_t GetPrefabInitInfoIndex(int32_t) const override { return prefabInfoIndex; }
    TileObjectType GetObjectType(int32_t) const override { return type; }

    float posX = 0;
    float posZ = 0;
    uint16_t prefabInfoIndex = 0;
    TileObjectType type = TileObjectType::NoneScaleDecorationObject;

private:
    const PrefabInitInfo1& Template(const PrefabInfoTable& table) const { return table.at(prefabInfoIndex); }
};

/// Answers for every object of the layer's flat table by its index; one per layer.
class ChildPrefabTransformProxy final : public IRuntimeChildPrefabTransform
{
public:
    explicit ChildPrefabTransformProxy(const TileGridObjectLayerData& layerData) : mLayerData(layerData) {}

    Vector3 GetPosition(const PrefabInfoTable& table, int32_t objectIndex) const override;
    Vector3 GetScale(const PrefabInfoTable& table, int32_t objectIndex) const override;
    Quaternion GetRotation(const PrefabInfoTable& table, int32_t objectIndex) const override;
    Rect GetLocalBoundsInPrefab(const PrefabInfoTable& table, int32_t objectIndex) const override;
    int32_t GetMeshGroupIndex(const PrefabInfoTable& table, int32_t objectIndex) const override;
    int32_t GetMeshShadowGroupIndex(const PrefabInfoTable& table, int32_t objectIndex) const override;
    uint16_t GetPrefabInitInfoIndex(int32_t objectIndex) const override;
    TileObjectType GetObjectType(int32_t objectIndex) const override;

private:
    const TileGridObjectLayerData& mLayerData;
};

/// The objects of one big tile, a list per detail level, level 0 first.
class IOptimizedTileData
{
public:
    virtual ~IOptimizedTileData() = default;
    virtual int32_t GetChildObjectCount(int32_t lod) const = 0;
    /// The object's reader; `objectIndex` is its index in the flat table, or -1.
    virtual const IRuntimeChildPrefabTransform& GetChildObject(int32_t lod, int32_t index,
                                                               int32_t& objectIndex) const = 0;
    virtual int32_t lodCount() const = 0;
};

/// A tile of the older file form, which keeps its objects in place.
class OptimizedTileData final : public Object, public IOptimizedTileData
{
public:
    struct LOD
    {
        std::string originalPrefabPath;
        std::vector<ChildPrefabTransform2> childPrefabs;
    };

    int32_t GetChildObjectCount(int32_t lod) const override;
    const IRuntimeChildPrefabTransform& GetChildObject(int32_t lod, int32_t index, int32_t& objectIndex) const override;
    int32_t lodCount() const override { return static_cast<int32_t>(objectsOfEachLOD.size()); }

    int32_t id = 0;
    std::vector<LOD> objectsOfEachLOD;
};

/// A tile of the newer file form, which lists indices into the layer's flat table.
class OptimizedTileData2 final : public Object, public IOptimizedTileData
{
public:
    struct LOD
    {
        std::string originalPrefabPath;
        std::vector<int32_t> childPrefabIndices;
    };

    int32_t GetChildObjectCount(int32_t lod) const override;
    const IRuntimeChildPrefabTransform& GetChildObject(int32_t lod, int32_t index, int32_t& objectIndex) const override;
    int32_t lodCount() const override { return static_cast<int32_t>(objectsOfEachLOD.size()); }
    /// The reader of the flat table that the indices point into.
    void SetProxy(const IRuntimeChildPrefabTransform* proxy) { mProxy = proxy; }

    int32_t id = 0;
    std::vector<LOD> objectsOfEachLOD;

private:
    const IRuntimeChildPrefabTransform* mProxy = nullptr;
};

class TileObjectData;
using ObjectScaleChangeCallback = std::function<void(TileObjectData& object)>;

/// What a runtime object is filled from; the add action keeps one for all.
struct TileObjectSetting
{
    int32_t id = 0;
    Ref<Map> map;
    const IRuntimeChildPrefabTransform* prefabTransform = nullptr;
    std::string prefabPath;
    Rect worldBounds;
    Vector3 position;
    Vector3 scaling = Vector3::One;
    Quaternion rotation = Quaternion::Identity;
    int32_t localIndex = 0;
    int32_t tileIndex = 0;
    int32_t objectIndex = -1;
    int32_t lod = 0;
    int32_t meshGroupIndex = -1;
    int32_t meshShadowGroupIndex = -1;
    float baseScale = 1;
    ObjectScaleChangeCallback onObjectScaleChangeCallback;
    TileObjectType objectType = TileObjectType::NoneScaleDecorationObject;
    bool useCullManager = false;
    bool maskResult = true;
};

/// One object of the front layer while its tile is in view at its level: registered in the map under its id, active
/// while it is to be seen. Pooled by its layer. Main thread.
class TileObjectData final : public BaseObject, public IMapObjectData
{
public:
    TileObjectData(int32_t id, const Ref<Map>& map, uint32_t flag = kNone) : BaseObject(id, map, flag) {}

    /// Copies every field, the id too, and leaves the object inactive.
    void Set(const TileObjectSetting& setting);

    void OnDestroy() override { mIsActive = false; }

    int32_t GetEntityID() const override { return mID; }
    std::string GetAssetPath(int32_t /*lod*/) const override { return mPrefabPath; }
    Rect GetWorldBounds() const override { return mWorldBounds; }
    Vector3 GetPosition() const override { return mPosition; }
    Vector3 GetScale() const override { return mScale; }
    Quaternion GetRotation() const override { return mRotation; }
    void SetScale(Vector3 scale) override { mScale = scale; }
    bool IsObjActive() const override { return mIsActive; }
    bool SetObjActive(bool active) override;
    bool HasFlag(uint32_t flag) const override { return HasObjectFlag(flag); }

    /// A uniform scale, which the view hears of.
    void SetUniformScale(float s);

    int32_t tileIndex() const { return mTileIndex; }
    int32_t localIndex() const { return mLocalIndex; }
    int32_t objectIndex() const { return mObjectIndex; }
    TileObjectType objectType() const { return mObjectType; }
    int32_t lod() const { return mLOD; }
    float baseScale() const { return mBaseScale; }
    int64_t cullObjectID() const { return mCullObjectID; }
    void SetCullObjectID(int64_t id) { mCullObjectID = id; }
    uint16_t prefabInfoIndex() const { return mTransform ? mTransform->GetPrefabInitInfoIndex(mObjectIndex) : 0; }
    int32_t meshGroupIndex() const { return mMeshGroupIndex; }
    int32_t meshShadowGroupIndex() const { return mMeshShadowGroupIndex; }
    bool useCullManager() const { return mUseCullManager; }
    bool maskResult() const { return mMaskResult; }

private:
    const IRuntimeChildPrefabTransform* mTransform = nullptr;
    Rect mWorldBounds;
    int32_t mLocalIndex = 0;
    int32_t mTileIndex = 0;
    int32_t mLOD = 0;
    int32_t mObjectIndex = -1;
    int32_t mMeshGroupIndex = -1;
    int32_t mMeshShadowGroupIndex = -1;
    float mBaseScale = 1;
    int64_t mCullObjectID = 0;
    Vector3 mPosition;
    Vector3 mScale = Vector3::One;
    Quaternion mRotation = Quaternion::Identity;
    ObjectScaleChangeCallback mOnObjectScaleChangeCallback;
    std::string mPrefabPath;
    bool mIsActive = false;
    bool mUseCullManager = false;
    bool mMaskResult = true;
    TileObjectType mObjectType = TileObjectType::NoneScaleDecorationObject;
};

/// The released runtime objects of one layer, the last released handed out first.
class TileObjectDataPool : public MapObjectPool<TileObjectData, TileObjectSetting>
{
public:
    TileObjectDataPool() { mObjects.reserve(10000); }

    size_t freeCount() const { return mObjects.size(); }
};

} // namespace QEL::Map
