/*
 * Works out a placed model's world bounds once, at construction and only on request, and answers
 * its template id and asset path from the template, or 0 and an empty path without one.
 */
#include "map/layers/MapObjectData.h"

#include "map/templates/ModelTemplate.h"
#include "map/utils/Utils.h"

namespace QEL::Map {

ModelData::ModelData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
                     Ptr<ModelTemplate> modelTemplate, bool calculateWorldBounds, const Rect& localBounds,
                     bool addToObjectList)
    : MapObjectData(id, map, addToObjectList),
      mModelTemplate(std::move(modelTemplate)),
      mLocalBounds(localBounds),
      mPosition(position),
      mScale(scale),
      mRotation(rotation)
{
    if (calculateWorldBounds) {
        mWorldBounds = Utils::TransformRect(localBounds, position, scale, rotation);
    }
}

int32_t ModelData::GetModelTemplateID() const
{
    return mModelTemplate ? mModelTemplate->id() : 0;
}

std::string ModelData::GetAssetPath(int32_t lod) const
{
    return mModelTemplate ? mModelTemplate->GetLODPrefabPath(lod) : std::string();
}

bool ModelData::SetObjActive(bool active)
{
    // The result reports a change, not the state: a repeated call returns false, and
    // MapObjectLayerData then leaves its visible set alone and calls no callback.
    if (mIsActive == active) {
        return false;
    }
    mIsActive = active;
    return true;
}

} // namespace QEL::Map
