/*
 * Keeps a map's objects in a table by id and splits their destruction into two steps. The static
 * helpers of `BaseObject` reach the registry through the object's own map. `DestroyObject` only
 * marks and queues; until `Update` flushes the queue the object keeps its table entry, but lookups
 * no longer give it.
 */
#include "map/objects/MapObjectManager.h"

#include "core/log/D.h"
#include "map/core/Map.h"

namespace QEL::Map {

BaseObject::BaseObject(int32_t id, const Ref<Map>& map, uint32_t flag) : mMap(map), mID(id), mFlag(flag)
{
    if ((flag & kAddToObjectList) != 0 && map) {
        map->AddObject(Ptr<BaseObject>(this));
    }
}

void BaseObject::AddObject(const Ptr<BaseObject>& obj)
{
    if (obj && obj->mMap) {
        obj->mMap->AddObject(obj);
    }
}

void BaseObject::RemoveObject(const Ptr<BaseObject>& obj)
{
    if (obj && obj->mMap) {
        obj->mMap->RemoveObject(obj);
    }
}

void BaseObject::RemoveOwnObject(const Ptr<BaseObject>& obj)
{
    // If a newer object B holds id 5, releasing the older A with id 5 finds B here and leaves it
    // registered.
    if (obj && obj->mMap && obj->mMap->FindObject(obj->id()) == obj) {
        obj->mMap->RemoveObject(obj);
    }
}

void BaseObject::RemoveObject(const Ref<Map>& map, int32_t id)
{
    if (map) {
        map->RemoveObject(id);
    }
}

void MapObjectManager::AddObject(const Ptr<BaseObject>& obj)
{
    if (obj) {
        mAllObjects[obj->id()] = obj;
    }
}

void MapObjectManager::RemoveObject(const Ptr<BaseObject>& obj)
{
    if (obj) {
        RemoveObject(obj->id());
    }
}

void MapObjectManager::RemoveObject(int32_t id)
{
    // Erases whichever object holds the id, even when the caller passed another one with the same
    // id.
    mAllObjects.erase(id);
}

Ptr<BaseObject> MapObjectManager::FindObject(int32_t id) const
{
    if (id == 0) {
        return nullptr;
    }
    const auto found = mAllObjects.find(id);
    if (found == mAllObjects.end() || found->second->HasObjectFlag(kObjectDestroyed)) {
        return nullptr;
    }
    return found->second;
}

void MapObjectManager::DestroyObject(int32_t id)
{
    DestroyObject(FindObject(id));
}

void MapObjectManager::DestroyObject(const Ptr<BaseObject>& obj)
{
    // The mark doubles as the guard against queueing twice, so a repeated call does not run
    // `OnDestroy` again.
    if (!obj || obj->HasObjectFlag(kObjectDestroyed)) {
        return;
    }
    obj->AddObjectFlag(kObjectDestroyed);
    mDestroyedObjects.push_back(obj);
}

void MapObjectManager::Update()
{
    while (!mDestroyedObjects.empty()) {
        std::vector<Ptr<BaseObject>> batch;
        // `OnDestroy` may queue further objects. Swapping the list out first keeps this iteration
        // valid, and the outer loop then takes the new ones.
        batch.swap(mDestroyedObjects);
        for (const Ptr<BaseObject>& obj : batch) {
            try {
                obj->OnDestroy();
            } catch (...) {
                // A throwing object is logged, then still leaves the table, and the rest of the
                // batch goes on.
                D::Exception("while destroying a map object");
            }
            // The entry goes only with its own object: flushing a replaced one took the id from its successor.
            const auto found = mAllObjects.find(obj->id());
            if (found != mAllObjects.end() && found->second == obj) {
                mAllObjects.erase(found);
            }
        }
    }
}

} // namespace QEL::Map
