/*
 * Hands out three kinds of pooled model: a bare placement, an asset object with one user, and an
 * asset object shared by count. The last two get their object through TakeObject and give it back
 * through GiveObjectBack, using either the caller's functions or the map view's pool. Each model
 * stores the path, map and release function it was made with, because the return needs them. The
 * engine object goes back first, and the model follows it into the pool for its type.
 */
#include "map/models/PooledModels.h"

#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/layers/GameObjectPool.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/ObjectPool.h"

namespace QEL::Map {
namespace {

// Each model type gets its own pool, built on the first call. Later calls ignore the capacity, so
// every call for one type passes the same number.
template <class T>
LockedObjectPool<Ptr<T>>& PoolOf(size_t capacity)
{
    static auto* const pool = new LockedObjectPool<Ptr<T>>(capacity, [] { return New<T>(); });
    return *pool;
}

Ref<Node> TakeObject(const Ref<Map>& map, const std::string& prefabPath, int32_t lod, Vector3 position, Vector3 scale,
                     Quaternion rotation, const ModelRequireFunc& requireFunc)
{
    // The caller's function wins even when the map has a view, and a null result from it is not
    // retried with the view's pool.
    if (requireFunc) {
        return requireFunc(prefabPath, lod, position, scale, rotation);
    }
    if (map && map->view()) {
        return map->view()->reusableGameObjectPool().Require(prefabPath, position, scale, rotation);
    }
    return nullptr;
}

// An object made by a caller's function needs the matching release function; without one it goes
// to the view's pool.
void GiveObjectBack(const Ref<Map>& map, const std::string& prefabPath, const Ref<Node>& object,
                    const ModelReleaseFunc& releaseFunc)
{
    if (!object) {
        return;
    }
    if (releaseFunc) {
        releaseFunc(prefabPath, object, map);
    } else if (map && map->view()) {
        map->view()->reusableGameObjectPool().Release(prefabPath, object, map);
    }
}

} // namespace

Ptr<ModelPlaceholder> ModelPlaceholder::Require(Vector3 position, Vector3 scale, Quaternion rotation)
{
    Ptr<ModelPlaceholder> model = PoolOf<ModelPlaceholder>(1000).Require();
    model->Init(position, scale, rotation);
    return model;
}

void ModelPlaceholder::Init(Vector3 position, Vector3 scale, Quaternion rotation)
{
    mPosition = position;
    mScaling = scale;
    mRotation = rotation;
}

void ModelPlaceholder::Release()
{
    ModelBase::OnDestroy();
    PoolOf<ModelPlaceholder>(1000).Release(Ptr<ModelPlaceholder>(this));
}

Ptr<ReusableModel> ReusableModel::Require(const Ref<Map>& map, int32_t modelTemplateID, int32_t lod, Vector3 position,
                                          Vector3 scale, Quaternion rotation)
{
    const Ptr<ModelTemplate> modelTemplate = map->FindObject(modelTemplateID).As<ModelTemplate>();
    return Require(map, modelTemplate->GetLODPrefabPath(lod), lod, position, scale, rotation, nullptr, nullptr);
}

Ptr<ReusableModel> ReusableModel::Require(const Ref<Map>& map, const std::string& prefabPath, int32_t lod,
                                          Vector3 position, Vector3 scale, Quaternion rotation,
                                          const ModelRequireFunc& requireFunc, ModelReleaseFunc releaseFunc)
{
    Ptr<ReusableModel> model = PoolOf<ReusableModel>(1000).Require();
    model->mMap = map;
    model->mPrefabPath = prefabPath;
    model->mReleaseObjectFunc = std::move(releaseFunc);
    model->mGameObject = TakeObject(map, prefabPath, lod, position, scale, rotation, requireFunc);
    return model;
}

void ReusableModel::OnDestroy()
{
    GiveObjectBack(mMap, mPrefabPath, mGameObject, mReleaseObjectFunc);
    mGameObject = nullptr;
}

void ReusableModel::Release()
{
    OnDestroy();
    // Cleared only after OnDestroy has used it, so that an idle pooled model does not keep alive
    // what the function captured.
    mReleaseObjectFunc = nullptr;
    PoolOf<ReusableModel>(1000).Release(Ptr<ReusableModel>(this));
}

Ptr<SharedModel> SharedModel::Require(const Ref<Map>& map, const std::string& prefabPath, int32_t lod, Vector3 position,
                                      Vector3 scale, Quaternion rotation,
                                      std::function<void(const Ptr<SharedModel>&)> onRefCountBeZero,
                                      const ModelRequireFunc& requireFunc, ModelReleaseFunc releaseFunc)
{
    Ptr<SharedModel> model = PoolOf<SharedModel>(20).Require();
    model->mMap = map;
    model->mPrefabPath = prefabPath;
    model->mRefCount = 0;
    model->mOnRefCountBeZero = std::move(onRefCountBeZero);
    model->mReleaseObjectFunc = std::move(releaseFunc);
    model->mGameObject = TakeObject(map, prefabPath, lod, position, scale, rotation, requireFunc);
    return model;
}

void SharedModel::DecRef()
{
    // A model that no user was added to, or that was already given back, stays at 0 here and is
    // not pooled a second time.
    if (mRefCount <= 0) {
        return;
    }
    if (--mRefCount > 0) {
        return;
    }
    // Keeps a reference through the callback, in which the owner may drop its own.
    const Ptr<SharedModel> self(this);
    if (mOnRefCountBeZero) {
        // Runs before OnDestroy, so the owner still sees the object and its path. Calling IncRef
        // in here does not stop the return to the pool.
        mOnRefCountBeZero(self);
    }
    OnDestroy();
    mOnRefCountBeZero = nullptr;
    mReleaseObjectFunc = nullptr;
    PoolOf<SharedModel>(20).Release(self);
}

void SharedModel::OnDestroy()
{
    GiveObjectBack(mMap, mPrefabPath, mGameObject, mReleaseObjectFunc);
    mGameObject = nullptr;
}

} // namespace QEL::Map
