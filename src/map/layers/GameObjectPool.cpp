/*
 * Lends scene nodes by asset path and takes them back for reuse. `Require` prefers a kept node and
 * calls the create function only when no live one is left; `Release` hides the node, detaches it
 * and puts it at the end of its path's list. Each node must come back under the path it was
 * required with, and once per loan, since the list is not searched for duplicates.
 */
#include "map/layers/GameObjectPool.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"

namespace QEL::Map {

GameObjectPool* GameObjectPool::Of(const Ref<Map>& map)
{
    return map && map->view() ? &map->view()->reusableGameObjectPool() : nullptr;
}

Ref<Node> GameObjectPool::Require(const std::string& path)
{
    std::vector<Ref<Node>>& list = mObjects[path];
    while (!list.empty()) {
        Ref<Node> object = std::move(list.back());
        // Removed before the test below, so dead entries leave the list as they are met.
        list.pop_back();
        // One that a caller destroyed after releasing it is passed over, where it was handed out as a dead node.
        if (object) {
            object->SetActive(true);
            return object;
        }
    }
    // Without a create function an empty pool yields null, which callers must expect.
    Ref<Node> created = mCreateFunc ? mCreateFunc(path) : nullptr;
    if (created) {
        created->SetActive(true);
    }
    return created;
}

Ref<Node> GameObjectPool::Require(const std::string& path, Vector3 position, Vector3 scale, Quaternion rotation)
{
    Ref<Node> object = Require(path);
    if (object) {
        object->SetLocalPosition(position);
        object->SetLocalScale(scale);
        object->SetRotation(rotation);
        object->SetActive(true);
    }
    return object;
}

void GameObjectPool::Release(const std::string& path, const Ref<Node>& model, const Ref<Map>&)
{
    if (!model) {
        return;
    }
    mObjects[path].push_back(model);
    model->SetActive(false);
    model->SetParent(nullptr, false);
}

bool GameObjectPool::HasCache(const std::string& prefabPath) const
{
    // Uses `find`, as indexing would add an empty list for each path asked about.
    const auto found = mObjects.find(prefabPath);
    return found != mObjects.end() &&
           std::any_of(found->second.begin(), found->second.end(), [](const Ref<Node>& node) { return bool(node); });
}

void GameObjectPool::Clear(const std::string& prefabPath)
{
    const auto found = mObjects.find(prefabPath);
    if (found == mObjects.end()) {
        return;
    }
    for (const Ref<Node>& object : found->second) {
        Destroy(object);
    }
    mObjects.erase(found);
}

void GameObjectPool::Clear()
{
    for (const auto& [path, list] : mObjects) {
        for (const Ref<Node>& object : list) {
            Destroy(object);
        }
    }
    mObjects.clear();
}

size_t GameObjectPool::cachedCount() const
{
    // Counts live nodes only, so the result can be below the number of stored entries.
    size_t count = 0;
    for (const auto& [path, list] : mObjects) {
        count +=
            static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Ref<Node>& n) { return bool(n); }));
    }
    return count;
}

} // namespace QEL::Map
