/*
 * Fills a decoration object from a setting record and keeps its scale and active flag, reporting a
 * uniform scale change through a callback and an active change through a return value.
 */
#include "map/layers/TileObjectData2.h"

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
    // The setting carries neither of these, so a reused object would otherwise keep its former
    // values.
    mCullObjectID = 0;
    mIsActive = false;
}

void TileObjectData2::SetScale(float scale)
{
    // Stored first, so that the callback already reads the new scale.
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

} // namespace QEL::Map
