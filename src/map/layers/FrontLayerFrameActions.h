#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/layers/FrameAction.h"
#include "map/layers/TileObjectData.h"

#include <cstdint>
#include <string>

namespace QEL::Map {

class IMapObjectData;
class MapObjectLayerData;
class TileGridObjectLayerData;

/// The front layer's work, cut into small pooled steps. `Require` takes an instance from its class's pool and
/// fills it; destroying it gives it back. Main thread.

/// Moves the layer from the view and zoom it last applied to new ones: the tiles that leave and enter become its
/// children.
class FrameActionUpdateFrontLayerViewport final : public FrameAction
{
public:
    static Ptr<FrameActionUpdateFrontLayerViewport> Require(TileGridObjectLayerData& layerData, int32_t timeStamp,
                                                            const Rect& oldViewport, float oldZoom,
                                                            const Rect& newViewport, float newZoom);
    static int64_t MakeActionKey(int32_t layerID, int32_t timeStamp);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::UpdateFrontLayerViewport; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    Rect mOldViewport;
    float mOldZoom = 0;
    Rect mNewViewport;
    float mNewZoom = 0;
    int64_t mKey = 0;
};

/// Shows a tile at its new level or hides it at its old one; its object actions become its children, or, in the
/// instant pass, run at once.
class FrameActionSetFrontTileVisibility final : public FrameAction
{
public:
    static Ptr<FrameActionSetFrontTileVisibility> Require(TileGridObjectLayerData& layerData, int32_t oldLOD,
                                                          int32_t newLOD, bool visible, FrameActionType type,
                                                          bool instant, bool changeLODInCurrentFrameForThisTile,
                                                          int32_t x, int32_t y);
    static int64_t MakeActionKey(int32_t tileIndex, int32_t lod, FrameActionType type);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return mType; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    bool mVisible = false;
    int64_t mKey = 0;
    int32_t mOldLOD = 0;
    int32_t mNewLOD = 0;
    FrameActionType mType = FrameActionType::ShowFrontTile;
    bool mInstant = false;
    bool mChangeLODInCurrentFrameForThisTile = false;
    int32_t mTileX = 0;
    int32_t mTileY = 0;
};

/// Makes one runtime object, active when it is to be seen at the time of the step.
class FrameActionAddTileObject final : public FrameAction
{
public:
    static Ptr<FrameActionAddTileObject> Require(TileGridObjectLayerData& layerData, Vector3 tilePos,
                                                 const IRuntimeChildPrefabTransform& prefabTransform,
                                                 std::string prefabPath, int32_t objectDataID, int32_t localIndex,
                                                 int32_t lod, int32_t objectIndex,
                                                 ObjectScaleChangeCallback onObjectScaleChangeCallback);
    static int64_t MakeActionKey(int32_t objectDataID);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::AddTileObject; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    const IRuntimeChildPrefabTransform* mChildPrefabTransform = nullptr;
    Vector3 mBigTilePos;
    int32_t mObjectDataID = 0;
    int32_t mLocalIndex = 0;
    int32_t mLOD = 0;
    int32_t mObjectIndex = -1;
    int64_t mKey = 0;
    std::string mPrefabPath;
    ObjectScaleChangeCallback mOnObjectScaleChangeCallback;
};

/// Hides and releases one runtime object.
class FrameActionRemoveTileObject final : public FrameAction
{
public:
    /// With a parent, the action becomes its child.
    static Ptr<FrameActionRemoveTileObject> Require(FrameAction* parent, TileGridObjectLayerData& layerData,
                                                    const Ptr<TileObjectData>& tileObject);
    static int64_t MakeActionKey(int32_t objectID);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::RemoveTileObject; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    Ptr<TileObjectData> mTileObject;
    int64_t mKey = 0;
};

/// Re-tests, one per step and one round per frame, the objects of a tile that the grid cull does not follow.
class FrameActionUpdateTileObjects final : public FrameAction
{
public:
    static Ptr<FrameActionUpdateTileObjects>
    Require(TileGridObjectLayerData& layerData, const IOptimizedTileData& tileData, int32_t lod, int32_t x, int32_t y);
    static int64_t MakeActionKey(int32_t tileIndex, int32_t lod);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::UpdateTileObjects; }
    bool keepAlive() const override { return true; }

protected:
    void DoImpl() override {}
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    int32_t mLOD = 0;
    int32_t mTileIndex = 0;
    int64_t mKey = 0;
};

/// Re-tests one object against the view, shared edges not counting.
class FrameActionUpdateTileObject final : public FrameAction
{
public:
    static Ptr<FrameActionUpdateTileObject> Require(TileGridObjectLayerData& layerData, int32_t tileObjectID);
    static int64_t MakeActionKey(int32_t tileObjectID);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::UpdateTileObject; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    int32_t mTileObjectID = 0;
    int64_t mKey = 0;
};

/// Hands the layer's grid cull the view once per frame, for the life of the layer.
class FrameActionUpdateTileObjectCull final : public FrameAction
{
public:
    static Ptr<FrameActionUpdateTileObjectCull> Require(TileGridObjectLayerData& layerData);
    static int64_t MakeActionKey(int32_t layerID);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::UpdateTileObjectCull; }
    bool keepAlive() const override { return true; }
    const Rect& viewport() const { return mViewport; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<TileGridObjectLayerData> mLayerData;
    int64_t mKey = 0;
    Rect mViewport;
};

/// Switches one object of an object layer.
class FrameActionSetObjectActive final : public FrameAction
{
public:
    static Ptr<FrameActionSetObjectActive> Require(MapObjectLayerData& layerData, IMapObjectData& objectData,
                                                   bool visible);
    static int64_t MakeActionKey(int32_t entityID);
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return FrameActionType::SetObjectActive; }

protected:
    void DoImpl() override;
    void OnDestroyImpl() override;

private:
    Ref<MapObjectLayerData> mLayerData;
    IMapObjectData* mObjectData = nullptr;
    int32_t mObjectID = 0;
    bool mVisible = false;
    int64_t mKey = 0;
};

} // namespace QEL::Map
