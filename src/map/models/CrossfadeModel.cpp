/*
 * Blends a map model from one level of detail to another as the camera height moves through a
 * band. Require takes a model from a shared pool, and Init hangs the pooled objects of one or both
 * levels under a placeholder node. A model whose two levels differ joins the active list, which
 * UpdateAll walks to set the alphas. Release hands the objects back to the map's pool and the
 * model to its own, so a model must not be used after it.
 */
#include "map/models/CrossfadeModel.h"

#include "base/object/Immortal.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/HideLastLOD.h"
#include "map/templates/ModelTemplate.h"
#include "map/utils/ObjectPool.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr const char* kDummy = "_Dummy";

struct FadeState
{
    LockedObjectPool<Ptr<CrossfadeModel>> pool{1000, [] { return New<CrossfadeModel>(); }};
    std::vector<Ptr<CrossfadeModel>> activeModels;
    float lastUpdateCameraHeight = 0;
};

FadeState& State()
{
    return Immortal<FadeState>();
}

/// The renderers of the object and of its active descendants.
std::vector<Ref<Renderer>> RenderersOf(const Ref<Node>& object)
{
    return object ? object->GetComponentsInChildren<Renderer>(false) : std::vector<Ref<Renderer>>{};
}

// The object is taken with a neutral pose and attached without keeping its world pose, so it
// stands where the root stands. Returns null when the map has no pool.
Ref<Node> TakeChild(GameObjectPool* pool, const std::string& path, const Ref<Node>& root)
{
    if (!pool) {
        return nullptr;
    }
    Ref<Node> object = pool->Require(path, Vector3::Zero, Vector3::One, Quaternion::Identity);
    if (object && root) {
        object->SetParent(root, false);
    }
    return object;
}

void SetAlpha(const std::vector<Ref<Renderer>>& renderers, float alpha)
{
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer) {
            continue;
        }
        for (const Ptr<Material>& material : renderer->SharedMaterials()) {
            if (material) {
                material->SetFloat("_Alpha", alpha);
            }
        }
    }
}

} // namespace

Ptr<CrossfadeModel> CrossfadeModel::Require(const Ref<Map>& map, int32_t modelTemplateID, int32_t curLOD,
                                            int32_t newLOD, float lowerHeight, float upperHeight, bool keepOldLOD,
                                            Vector3 position, Vector3 scale, Quaternion rotation)
{
    const Ptr<ModelTemplate> modelTemplate = map->FindObject(modelTemplateID).As<ModelTemplate>();
    // A negative current level counts as level 0. With -1 and a new level of 0 the two become
    // equal, so Init sets up no fade.
    curLOD = std::max(curLOD, 0);
    Ptr<CrossfadeModel> model = State().pool.Require();
    model->Init(map, modelTemplate->GetLODPrefabPath(curLOD), modelTemplate->GetLODPrefabPath(newLOD), curLOD, newLOD,
                lowerHeight, upperHeight, keepOldLOD, position, scale, rotation);
    return model;
}

void CrossfadeModel::Init(const Ref<Map>& map, std::string curLODPrefabPath, std::string newLODPrefabPath,
                          int32_t curLOD, int32_t newLOD, float lowerHeight, float upperHeight, bool keepOldLOD,
                          Vector3 position, Vector3 scale, Quaternion rotation)
{
    mKeepOldLOD = keepOldLOD;
    mOldHidden = false;
    mMap = map;
    GameObjectPool* pool = GameObjectPool::Of(map);
    mGameObject = pool ? pool->Require(kDummy, position, scale, rotation) : nullptr;
    mNewLOD = curLOD;
    mNewLODPrefabPath.clear();
    mHideLastLOD = nullptr;
    if (curLOD != newLOD) {
        mNewLOD = newLOD;
        mNewLODPrefabPath = std::move(newLODPrefabPath);
        mNewLODObject = TakeChild(pool, mNewLODPrefabPath, mGameObject);
        mNewLODRenderers = RenderersOf(mNewLODObject);
        // Only fading models are listed; one with equal levels keeps whatever alpha its materials
        // have.
        State().activeModels.push_back(Ptr<CrossfadeModel>(this));
        if (mNewLODObject) {
            if (const Ref<HideLastLOD> marker = mNewLODObject->GetComponentInChildren<HideLastLOD>(true)) {
                mHideLastLOD = marker->GetNode();
            }
        }
    }
    mCurrentLOD = curLOD;
    mLowerHeight = lowerHeight;
    mUpperHeight = upperHeight;
    // Without keepOldLOD the old level's object and renderers stay empty, as OnDestroy left them
    // before the model was pooled, and only the new level is faded.
    if (keepOldLOD) {
        mCurrentLODPrefabPath = std::move(curLODPrefabPath);
        mCurrentLODObject = TakeChild(pool, mCurrentLODPrefabPath, mGameObject);
        mCurrentLODRenderers = RenderersOf(mCurrentLODObject);
    }
}

void CrossfadeModel::UpdateAll(float cameraHeight)
{
    FadeState& state = State();
    // The stored height moves only when an update goes through, so slow drift adds up. From height
    // 0, a step of 0.00006 is skipped, but a second one reaches 0.00012 and updates.
    if (std::abs(cameraHeight - state.lastUpdateCameraHeight) <= 0.0001f) {
        return;
    }
    state.lastUpdateCameraHeight = cameraHeight;
    // Walking a copy keeps the loop valid if the active list changes meanwhile. A model released
    // during the loop has both levels set to 0, so the check below skips it.
    const std::vector<Ptr<CrossfadeModel>> models = state.activeModels;
    for (const Ptr<CrossfadeModel>& model : models) {
        if (model->mCurrentLOD != model->mNewLOD) {
            model->UpdateAlpha(cameraHeight);
        }
    }
}

void CrossfadeModel::UpdateAlpha(float cameraHeight)
{
    const float band = mUpperHeight - mLowerHeight;
    // A band without width switches at its height.
    float t = band == 0 ? (cameraHeight >= mUpperHeight ? 1.0f : 0.0f) : (cameraHeight - mLowerHeight) / band;
    // Compares before the clamp and acts only on a crossing, so the marked part of the new level's
    // object is switched once each way. With a band from 100 to 200, a camera at 125 gives t =
    // 0.25: the old level gets alpha 0.75 and the new one 0.25. At 200 the marked part goes off,
    // and below 200 it comes back.
    if (t >= 1 && !mOldHidden) {
        mOldHidden = true;
        if (mHideLastLOD) {
            mHideLastLOD->SetActive(false);
        }
    } else if (t < 1 && mOldHidden) {
        mOldHidden = false;
        if (mHideLastLOD) {
            mHideLastLOD->SetActive(true);
        }
    }
    t = std::clamp(t, 0.0f, 1.0f);
    SetAlpha(mCurrentLODRenderers, 1 - t);
    SetAlpha(mNewLODRenderers, t);
}

// Only forgets the models: their objects are not returned to any pool here. Releasing such a model
// later still works, as there is simply nothing to erase from the list.
void CrossfadeModel::Clear()
{
    State().activeModels.clear();
}

void CrossfadeModel::Clear(const Map* map)
{
    // Models whose map reference is already empty are dropped along with those of the given map.
    std::erase_if(State().activeModels,
                  [map](const Ptr<CrossfadeModel>& model) { return model->mMap.Get() == map || !model->mMap; });
}

size_t CrossfadeModel::activeCount()
{
    return State().activeModels.size();
}

void CrossfadeModel::Release()
{
    const bool fading = mCurrentLOD != mNewLOD;
    // Holds a reference of its own, because erasing the list's entry could otherwise drop the last
    // one while this method is still running.
    const Ptr<CrossfadeModel> self(this);
    // Has to come before the model returns to the pool: Init does not reset the old level's object
    // and renderers, so the next user would inherit them.
    OnDestroy();
    if (fading) {
        std::erase(State().activeModels, self);
    }
    mCurrentLOD = mNewLOD = 0;
    State().pool.Release(self);
}

void CrossfadeModel::OnDestroy()
{
    // The part that the fade switched off goes back to the pool switched on, as its next user expects it.
    if (mOldHidden && mHideLastLOD) {
        mHideLastLOD->SetActive(true);
    }
    mOldHidden = false;
    mHideLastLOD = nullptr;
    GameObjectPool* pool = GameObjectPool::Of(mMap);
    if (pool) {
        if (mCurrentLODObject) {
            // Each object goes back under the path it was taken with, which is why Init stores the
            // paths. If the map has no pool, the references are just dropped.
            pool->Release(mCurrentLODPrefabPath, mCurrentLODObject, mMap);
        }
        if (mNewLODObject) {
            pool->Release(mNewLODPrefabPath, mNewLODObject, mMap);
        }
        if (mGameObject) {
            pool->Release(kDummy, mGameObject, mMap);
        }
    }
    mCurrentLODObject = nullptr;
    mNewLODObject = nullptr;
    mGameObject = nullptr;
    mCurrentLODRenderers.clear();
    mNewLODRenderers.clear();
}

} // namespace QEL::Map
