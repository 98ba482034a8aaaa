/*
 * Gives a model of a detail-level group its engine object, or only a placement when the leader
 * stands in for it. Require resolves the level's asset path and passes it to Init, which borrows
 * the object from the map view's pool. OnDestroy returns the object under the path and map that
 * Init stored, and Release then pools the model itself.
 */
#include "map/models/GroupLODModel.h"

#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/layers/GameObjectPool.h"
#include "map/models/ModelLODGroup.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/ObjectPool.h"

namespace QEL::Map {
namespace {

LockedObjectPool<Ptr<GroupLODModel>>& Pool()
{
    static auto* const pool = new LockedObjectPool<Ptr<GroupLODModel>>(1000, [] { return New<GroupLODModel>(); });
    return *pool;
}

} // namespace

Ptr<GroupLODModel> GroupLODModel::Require(const Ref<Map>& map, int32_t modelTemplateID, int32_t lod,
                                          const Ptr<ModelLODGroup>& group, bool isLeader, Vector3 position,
                                          Vector3 scale, Quaternion rotation)
{
    const Ptr<ModelTemplate> modelTemplate = map->FindObject(modelTemplateID).As<ModelTemplate>();
    Ptr<GroupLODModel> model = Pool().Require();
    model->Init(map, modelTemplate->GetLODPrefabPath(lod), lod, group, isLeader, position, scale, rotation);
    return model;
}

void GroupLODModel::Init(const Ref<Map>& map, std::string prefabPath, int32_t lod, const Ptr<ModelLODGroup>& group,
                         bool isLeader, Vector3 position, Vector3 scale, Quaternion rotation)
{
    mMap = map;
    mPrefabPath = std::move(prefabPath);
    mIsGroupLeader = isLeader;
    mGameObject = nullptr;
    // With a combining group set to level 2, a member requested at 2 takes no object, while one
    // requested at 1, or the leader at 2, does.
    const bool combinedIntoLeader = group && group->combineModels() && lod == group->lod() && !isLeader;
    if (!combinedIntoLeader && map && map->view()) {
        mGameObject = map->view()->reusableGameObjectPool().Require(mPrefabPath, position, scale, rotation);
    }
    if (!mGameObject) {
        mPosition = position;
        mRotation = rotation;
        mScaling = scale;
    }
}

Vector3 GroupLODModel::scaling() const
{
    return mGameObject ? mGameObject->LocalScale() : mScaling;
}

void GroupLODModel::OnDestroy()
{
    if (mGameObject && mMap && mMap->view()) {
        mMap->view()->reusableGameObjectPool().Release(mPrefabPath, mGameObject, mMap);
    }
    mGameObject = nullptr;
}

void GroupLODModel::Release()
{
    // Init clears the object field without returning the object, so this has to happen before the
    // model can be handed out again.
    OnDestroy();
    Pool().Release(Ptr<GroupLODModel>(this));
}

} // namespace QEL::Map
