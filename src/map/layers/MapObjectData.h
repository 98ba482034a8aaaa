#pragma once

#include "map/layers/IMapObjectData.h"
#include "map/layers/QuadTree.h"
#include "map/objects/BaseObject.h"

namespace QEL::Map {

/// An object placed on an object layer; a map object under its own id when it is added to the map's list.
class MapObjectData : public BaseObject, public IMapObjectData
{
public:
    MapObjectData(int32_t id, const Ref<Map>& map, bool addToObjectList)
        : BaseObject(id, map, addToObjectList ? kAddToObjectList : kNone)
    {}

    void OnDestroy() override {}
    int32_t GetEntityID() const override { return mID; }
    bool HasFlag(uint32_t flag) const override { return HasObjectFlag(flag); }
};

/// An object shown by a model of a template, filed in its layer's quad tree by its bounds on the ground.
class ModelData : public MapObjectData, public IQuadTreeObject
{
public:
    /// With `calculateWorldBounds`, the world bounds are the local ones placed, turned and scaled.
    ModelData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
              Ptr<ModelTemplate> modelTemplate, bool calculateWorldBounds, const Rect& localBounds,
              bool addToObjectList);

    int32_t GetEntityID() const override { return mID; }
    Ptr<ModelTemplate> GetModelTemplate() const override { return mModelTemplate; }
    void SetModelTemplate(Ptr<ModelTemplate> modelTemplate) { mModelTemplate = std::move(modelTemplate); }
    int32_t GetModelTemplateID() const override;
    std::string GetAssetPath(int32_t lod) const override;
    Rect GetWorldBounds() const override { return mWorldBounds; }
    const Rect& localBounds() const { return mLocalBounds; }
    Vector3 GetPosition() const override { return mPosition; }
    Vector3 GetScale() const override { return mScale; }
    Quaternion GetRotation() const override { return mRotation; }
    /// The world bounds stay as they are.
    void SetScale(Vector3 scale) override { mScale = scale; }
    bool IsObjActive() const override { return mIsActive; }
    bool SetObjActive(bool active) override;

protected:
    Ptr<ModelTemplate> mModelTemplate;
    Rect mWorldBounds;
    Rect mLocalBounds;
    Vector3 mPosition;
    Vector3 mScale;
    Quaternion mRotation;
    bool mIsActive = false;
};

} // namespace QEL::Map
