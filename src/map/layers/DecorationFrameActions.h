#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2Int.h"
#include "map/layers/FrameAction.h"
#include "map/layers/TileObjectData2.h"
#include "map/utils/ObjectPool.h"

#include <cstdint>

namespace QEL::Map {

class TileGridObjectLayerData2;
struct ComplexGridBigTileData3;

/// What every decoration frame action shares: a pool of its own class, from which `Require` takes an instance and to
/// which its destruction gives it back, and a key of id (high 32 bits), level or time stamp (bits 16 to 31) and type
/// (low 16 bits). Main thread.
template <class Derived, FrameActionType Type, size_t PoolCapacity>
class DecorationFrameAction : public FrameAction
{
public:
    int64_t key() const override { return mKey; }
    FrameActionType type() const override { return Type; }

    static int64_t MakeKey(int32_t id, int32_t middle, FrameActionType type = Type)
    {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) |
                                    ((static_cast<uint64_t>(static_cast<uint32_t>(middle)) & 0xFFFF) << 16) |
                                    (static_cast<uint64_t>(static_cast<int32_t>(type)) & 0xFFFF));
    }

protected:
    static ObjectPool<Ptr<Derived>>& Pool()
    {
        static ObjectPool<Ptr<Derived>> pool(PoolCapacity, [] { return New<Derived>(); });
        return pool;
    }
    static Ptr<Derived> Take()
    {
        Ptr<Derived> action = Pool().Require();
        action->InitAction();
        return action;
    }
    void OnDestroyImpl() override
    {
        static_cast<Derived*>(this)->Reset();
        Pool().Release(Ptr<Derived>(static_cast<Derived*>(this)));
    }

    Ptr<TileGridObjectLayerData2> mLayerData;
    int64_t mKey = 0;
};

/// Turns one entry of the layer's object table into a live object, visible when it overlaps the view.
class FrameActionAddTileObject2 final
    : public DecorationFrameAction<FrameActionAddTileObject2, FrameActionType::AddTileObject2, 30000>
{
public:
    static Ptr<FrameActionAddTileObject2> Require(const Ptr<TileGridObjectLayerData2>& layerData, int32_t objectIndex,
                                                  Vector2Int tileCoord, int32_t objectID, int32_t lod,
                                                  TileObjectData2Callback onObjectScaleChangeCallback);
    static int64_t MakeActionKey(int32_t objectID) { return MakeKey(objectID, 0); }
    void Reset();

protected:
    void DoImpl() override;

private:
    int32_t mObjectDataID = 0;
    int32_t mLOD = 0;
    int32_t mObjectIndex = 0;
    Vector2Int mTileCoord;
    TileObjectData2Callback mOnObjectScaleChangeCallback;
};

/// Hides a live object and gives it back to the layer's pool.
class FrameActionRemoveTileObject2 final
    : public DecorationFrameAction<FrameActionRemoveTileObject2, FrameActionType::RemoveTileObject2, 30000>
{
public:
    /// Becomes a child of the parent, when one is given.
    static Ptr<FrameActionRemoveTileObject2> Require(FrameAction* parent,
                                                     const Ptr<TileGridObjectLayerData2>& layerData,
                                                     const Ptr<TileObjectData2>& tileObject);
    static int64_t MakeActionKey(int32_t objectID) { return MakeKey(objectID, 0); }
    void Reset();

protected:
    void DoImpl() override;

private:
    Ptr<TileObjectData2> mTileObject;
};

/// Shows a big tile's objects at the new level, or removes those at the old one.
class FrameActionSetFrontTileVisibility2 final
    : public DecorationFrameAction<FrameActionSetFrontTileVisibility2, FrameActionType::ShowFrontTile2, 3000>
{
public:
    static Ptr<FrameActionSetFrontTileVisibility2>
    Require(const Ptr<TileGridObjectLayerData2>& layerData, int32_t oldLOD, int32_t newLOD, bool visible,
            FrameActionType type, bool instant, bool changeLODInCurrentFrameForThisTile, int32_t x, int32_t y);
    static int64_t MakeActionKey(int32_t tileIndex, int32_t lod, FrameActionType type)
    {
        return MakeKey(tileIndex, lod, type);
    }
    FrameActionType type() const override { return mType; }
    void Reset();

protected:
    void DoImpl() override;

private:
    bool mVisible = false;
    int32_t mOldLOD = 0;
    int32_t mNewLOD = 0;
    FrameActionType mType = FrameActionType::ShowFrontTile2;
    bool mInstant = false;
    bool mChangeLODInCurrentFrameForThisTile = false;
    int32_t mTileX = 0;
    int32_t mTileY = 0;
};

/// Carries the layer from the last applied view and zoom to new ones; its tiles' work becomes its children.
class FrameActionUpdateFrontLayerViewport2 final
    : public DecorationFrameAction<FrameActionUpdateFrontLayerViewport2, FrameActionType::UpdateFrontLayerViewport2,
                                   1000>
{
public:
    static Ptr<FrameActionUpdateFrontLayerViewport2> Require(const Ptr<TileGridObjectLayerData2>& layerData,
                                                             int32_t timeStamp, const Rect& oldViewport, float oldZoom,
                                                             const Rect& newViewport, float newZoom);
    static int64_t MakeActionKey(int32_t layerID, int32_t timeStamp) { return MakeKey(layerID, timeStamp); }
    void Reset();

protected:
    void DoImpl() override;

private:
    Rect mOldViewport;
    float mOldZoom = 0;
    Rect mNewViewport;
    float mNewZoom = 0;
};

/// Tests one object larger than a cull cell against the view and shows or hides it.
class FrameActionUpdateTileObject2 final
    : public DecorationFrameAction<FrameActionUpdateTileObject2, FrameActionType::UpdateTileObject2, 1000>
{
public:
    static Ptr<FrameActionUpdateTileObject2> Require(const Ptr<TileGridObjectLayerData2>& layerData,
                                                     int32_t tileObjectID);
    static int64_t MakeActionKey(int32_t objectID) { return MakeKey(objectID, 0); }
    void Reset();

protected:
    void DoImpl() override;

private:
    int32_t mTileObjectID = 0;
};

/// Runs the layer's grid culling once a frame, for as long as the layer lives.
class FrameActionUpdateTileObjectCull2 final
    : public DecorationFrameAction<FrameActionUpdateTileObjectCull2, FrameActionType::UpdateTileObjectCull2, 1>
{
public:
    static Ptr<FrameActionUpdateTileObjectCull2> Require(const Ptr<TileGridObjectLayerData2>& layerData);
    static int64_t MakeActionKey(int32_t layerID) { return MakeKey(layerID, 0); }
    bool keepAlive() const override { return true; }
    void Reset();

protected:
    void DoImpl() override;
};

/// Keeps the large objects of one shown tile tested, one per step, again each frame, until the tile hides.
class FrameActionUpdateTileObjects2 final
    : public DecorationFrameAction<FrameActionUpdateTileObjects2, FrameActionType::UpdateTileObjects2, 1000>
{
public:
    static Ptr<FrameActionUpdateTileObjects2> Require(const Ptr<TileGridObjectLayerData2>& layerData,
                                                      const ComplexGridBigTileData3* bigTileData, int32_t lod,
                                                      int32_t tileX, int32_t tileY);
    static int64_t MakeActionKey(int32_t tileIndex, int32_t lod) { return MakeKey(tileIndex, lod); }
    bool keepAlive() const override { return true; }
    void Reset();

protected:
    void DoImpl() override {}

private:
    const ComplexGridBigTileData3* mBigTileData = nullptr;
    int32_t mLOD = 0;
    int32_t mTileIndex = 0;
};

} // namespace QEL::Map
