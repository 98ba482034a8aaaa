#pragma once

#include "map/objects/BaseObject.h"

#include <utility>
#include <vector>

namespace QEL::Map {

/// A stack of released objects of one kind, for the layers that make and drop many of them as the view moves. A
/// required object is filled anew from its setting and registered in the map under its id, in place of whatever the
/// map held under it; a released one is made inactive and leaves the registry, unless a newer object has taken its
/// id meanwhile. No bound. Main thread only.
///
/// `Object` is made from an id, a map and flags, and has `Set(const Setting&)`; `Setting` has `id` and `map`.
template <class Object, class Setting>
class MapObjectPool
{
public:
    Ptr<Object> Require(const Setting& setting)
    {
        Ptr<Object> object;
        if (mObjects.empty()) {
            object = New<Object>(setting.id, setting.map, kNone);
        } else {
            object = std::move(mObjects.back());
            mObjects.pop_back();
        }
        BaseObject::RemoveObject(setting.map, setting.id);
        object->Set(setting);
        BaseObject::AddObject(Ptr<BaseObject>(object));
        return object;
    }

    /// None is ignored.
    void Release(const Ptr<Object>& object)
    {
        if (!object) {
            return;
        }
        mObjects.push_back(object);
        object->OnDestroy();
        BaseObject::RemoveOwnObject(Ptr<BaseObject>(object));
    }

    void Clear() { mObjects.clear(); }
    void OnDestroy() { Clear(); }

protected:
    std::vector<Ptr<Object>> mObjects;
};

} // namespace QEL::Map
