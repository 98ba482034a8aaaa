#include "map/layers/TileObjectData2.h"

#include "map/core/Map.h"

namespace QEL::Map {

void TileObjectData2::Set(const TileObject2Setting& setting)
{
    mID = setting.id;
    mMap = setting.map;
    mPrefabPath = setting.prefabPath;
    worldBounds = setting.worldBounds;
    mPosition = setting.position;
    mScale = setting.scaling;
    mRotation = setting.rotation;
    mTileIndex = setting.tileIndex;
    mLOD = setting.lod;
    mViewID = setting.viewID;
    mMeshGroupIndex = setting.meshGroupIndex;
    mMeshShadowGroupIndex = setting.meshShadowGroupIndex;
    mBaseScale = setting.baseScale;
    mPrefabInfo = setting.prefabInfo;
    mOnObjectScaleChangeCallback = setting.onObjectScaleChangeCallback;
    mUseCullManager = setting.useCullManager;
    mObjectType = setting.tileObjectType;
    mCullObjectID = 0;
    mIsActive = false;
}

void TileObjectData2::SetScale(float scale)
{
    mScale = {scale, scale, scale};
    if (mOnObjectScaleChangeCallback) {
        mOnObjectScaleChangeCallback(*this);
    }
}

bool TileObjectData2::SetObjActive(bool active)
{
    const bool changed = mIsActive != active;
    mIsActive = active;
    return changed;
}

Ptr<TileObjectData2> TileObjectDataPool2::Require(const TileObject2Setting& setting)
{
    Ptr<TileObjectData2> object;
    if (mObjects.empty()) {
        object = New<TileObjectData2>(setting.id, setting.map, kNone);
    } else {
        object = std::move(mObjects.back());
        mObjects.pop_back();
    }
    BaseObject::RemoveObject(setting.map, setting.id);
    object->Set(setting);
    BaseObject::AddObject(Ptr<BaseObject>(object));
    return object;
}

void TileObjectDataPool2::Release(const Ptr<TileObjectData2>& object)
{
    if (!object) {
        return;
    }
    mObjects.push_back(object);
    object->OnDestroy();
    // Only when the map still holds this object under its id, not a newer one.
    if (object->map() && object->map()->FindObject(object->id()) == Ptr<BaseObject>(object)) {
        BaseObject::RemoveObject(Ptr<BaseObject>(object));
    }
}

} // namespace QEL::Map
