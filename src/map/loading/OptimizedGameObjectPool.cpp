/*
 * Lends out scene nodes and takes them back, so that a model shown again need not be cloned again.
 * Require creates the entry for a key and is the one place that does; Release looks up that same
 * entry, so an object must come back under the template id and level it was required with. Clear
 * drops the entries, and an object returned after that is destroyed with an error unless its key
 * has been required again.
 */
#include "map/loading/OptimizedGameObjectPool.h"

#include "core/log/D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

OptimizedGameObjectPool::OptimizedGameObjectPool(const Ref<Map>& map, CreateFunc createFunc, bool setParent,
                                                 bool hideObject, bool alwaysUseLOD0Model)
    : mMap(map),
      mCreateFunc(std::move(createFunc)),
      mSetParent(setParent),
      mHideObject(hideObject),
      mAlwaysUseLOD0Model(alwaysUseLOD0Model)
{}

Ref<Node> OptimizedGameObjectPool::Require(int32_t modelTemplateID, int32_t lod, bool hasHeight)
{
    // The key keeps the requested level even when the level 0 model is used for it, so each level
    // then has its own copy of that template.
    const auto key = std::make_pair(modelTemplateID, lod);
    auto found = mPools.find(key);
    if (found == mPools.end()) {
        Pool pool;
        pool.modelTemplate = mCreateFunc ? mCreateFunc(modelTemplateID, mAlwaysUseLOD0Model ? 0 : lod) : nullptr;
        if (pool.modelTemplate) {
            pool.modelTemplate->SetActive(false);
        }
        // A failed creation is stored too: later requests for the key give null without calling
        // the create function again, until Clear.
        found = mPools.emplace(key, std::move(pool)).first;
    }
    Pool& pool = found->second;
    std::vector<Ref<Node>>& free = hasHeight ? pool.withHeight : pool.withoutHeight;
    Ref<Node> result;
    // References that test false are dropped on the way, and a clone is made just when the list
    // yields nothing.
    while (!free.empty() && !result) {
        result = std::move(free.back());
        free.pop_back();
    }
    if (!result && pool.modelTemplate) {
        result = Instantiate(pool.modelTemplate);
    }
    if (result) {
        result->SetActive(true);
    }
    return result;
}

void OptimizedGameObjectPool::Release(int32_t modelTemplateID, int32_t lod, const Ref<Node>& model, bool hasHeight)
{
    if (!model) {
        return;
    }
    const auto found = mPools.find(std::make_pair(modelTemplateID, lod));
    if (found == mPools.end()) {
        D::Error("an object of template {0} at level {1} came back to a pool that never gave it", modelTemplateID, lod);
        Destroy(model);
        return;
    }
    (hasHeight ? found->second.withHeight : found->second.withoutHeight).push_back(model);
    model->SetActive(false);
}

void OptimizedGameObjectPool::Clear()
{
    for (auto& [key, pool] : mPools) {
        for (const Ref<Node>& object : pool.withHeight) {
            Destroy(object);
        }
        for (const Ref<Node>& object : pool.withoutHeight) {
            Destroy(object);
        }
        Destroy(pool.modelTemplate);
    }
    mPools.clear();
}

} // namespace QEL::Map
