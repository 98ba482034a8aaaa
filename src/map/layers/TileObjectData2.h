#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/data/TileObjectType.h"
#include "map/layers/IMapObjectData.h"
#include "map/layers/PrefabInitInfo.h"
#include "map/objects/BaseObject.h"
#include "map/objects/MapObjectPool.h"

#include <functional>
#include <string>
#include <vector>

namespace QEL::Map {

class TileObjectData2;

/// What a decoration layer hears of one of its live objects: its state or its scale changed.
using TileObjectData2Callback = std::function<void(TileObjectData2& object)>;

/// The values a live decoration object is made from; one shared record serves every creation.
struct TileObject2Setting
{
    int32_t id = 0;
    Ref<Map> map;
    std::string prefabPath;
    /// In the layer's own, unturned space.
    Rect worldBounds;
    Vector3 position;
    Vector3 scaling = Vector3::One;
    Quaternion rotation = Quaternion::Identity;
    int32_t tileIndex = 0;
    int32_t lod = 0;
    int32_t viewID = 0;
    int32_t meshGroupIndex = -1;
    int32_t meshShadowGroupIndex = -1;
    float baseScale = 0;
    PrefabInitInfo2 prefabInfo;
    TileObjectData2Callback onObjectScaleChangeCallback;
    bool useCullManager = false;
    TileObjectType tileObjectType = TileObjectType::NoneScaleDecorationObject;
};

/// A decoration object while its big tile is in view at its level: a map object under its id, shown by the layer's
/// view as a scene object or as an instance of a mesh group. Main thread.
class TileObjectData2 final : public BaseObject, public IMapObjectData
{
public:
    TileObjectData2(int32_t id, const Ref<Map>& map, uint32_t flag) : BaseObject(id, map, flag) {}

    /// Every field of the setting, the id too; inactive.
    void Set(const TileObject2Setting& setting);

    void OnDestroy() override { mIsActive = false; }
    int32_t GetEntityID() const override { return mID; }
    std::string GetAssetPath(int32_t /*lod*/) const override { return mPrefabPath; }
    Rect GetWorldBounds() const override { return worldBounds; }
    Vector3 GetPosition() const override { return mPosition; }
    Vector3 GetScale() const override { return mScale; }
    Quaternion GetRotation() const override { return mRotation; }
    /// Tells nobody.
    void SetScale(Vector3 scale) override { mScale = scale; }
    /// The same scale on every axis, which the layer's view then applies.
    void SetScale(float scale);
    bool IsObjActive() const override { return mIsActive; }
    bool SetObjActive(bool active) override;
    bool HasFlag(uint32_t flag) const override { return HasObjectFlag(flag); }

    int32_t tileIndex() const { return mTileIndex; }
    TileObjectType objectType() const { return mObjectType; }
    int32_t lod() const { return mLOD; }
    float baseScale() const { return mBaseScale; }
    int64_t cullObjectID() const { return mCullObjectID; }
    void SetCullObjectID(int64_t id) { mCullObjectID = id; }
    int32_t viewID() const { return mViewID; }
    bool useCullManager() const { return mUseCullManager; }
    int32_t meshGroupIndex() const { return mMeshGroupIndex; }
    int32_t meshShadowGroupIndex() const { return mMeshShadowGroupIndex; }
    const PrefabInitInfo2& prefabInfo() const { return mPrefabInfo; }
    const std::string& prefabPath() const { return mPrefabPath; }
    /// The asset of another material state, which the view then shows.
    void SetPrefabPath(std::string path) { mPrefabPath = std::move(path); }

    /// In the layer's own, unturned space.
    Rect worldBounds;

private:
    int32_t mTileIndex = 0;
    int32_t mLOD = 0;
    int32_t mViewID = 0;
    int32_t mMeshGroupIndex = -1;
    int32_t mMeshShadowGroupIndex = -1;
    float mBaseScale = 0;
    Vector3 mPosition;
    Vector3 mScale = Vector3::One;
    Quaternion mRotation = Quaternion::Identity;
    PrefabInitInfo2 mPrefabInfo;
    int64_t mCullObjectID = 0;
    std::string mPrefabPath;
    TileObjectData2Callback mOnObjectScaleChangeCallback;
    bool mIsActive = false;
    bool mUseCullManager = false;
    TileObjectType mObjectType = TileObjectType::NoneScaleDecorationObject;
};

/// The released live objects of a decoration layer, the last released handed out first. A released object keeps its
/// fields, so that its releaser may still read them. Main thread.
class TileObjectDataPool2 : public MapObjectPool<TileObjectData2, TileObject2Setting>
{
public:
    size_t count() const { return mObjects.size(); }
};

} // namespace QEL::Map
