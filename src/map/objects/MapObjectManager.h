#pragma once

#include "map/Fwd.h"
#include "map/objects/BaseObject.h"

#include <unordered_map>
#include <vector>

namespace QEL::Map {

/// The objects of one map by id, and those destroyed this frame, which `Update` flushes. A destroyed object is no
/// longer found but lives until the flush has run its `OnDestroy`. Main thread, or the loading thread while its map
/// is being built.
class MapObjectManager
{
public:
    /// Replaces any object of the same id in the table.
    void AddObject(const Ptr<BaseObject>& obj);
    void RemoveObject(const Ptr<BaseObject>& obj);
    void RemoveObject(int32_t id);
    /// None for 0, for unknown ids and for objects marked destroyed.
    Ptr<BaseObject> FindObject(int32_t id) const;
    template <class T>
    Ptr<T> FindObject(int32_t id) const
    {
        return FindObject(id).template As<T>();
    }
    void DestroyObject(int32_t id);
    /// Marks and queues it once; nothing for none.
    void DestroyObject(const Ptr<BaseObject>& obj);

    /// Flushes the destroyed objects, those destroyed by a flushed one's `OnDestroy` too.
    void Update();
    void OnDestroy() { Update(); }

    size_t objectCount() const { return mAllObjects.size(); }
    size_t pendingDestroyCount() const { return mDestroyedObjects.size(); }

private:
    std::unordered_map<int32_t, Ptr<BaseObject>> mAllObjects;
    std::vector<Ptr<BaseObject>> mDestroyedObjects;
};

} // namespace QEL::Map
