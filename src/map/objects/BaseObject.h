#pragma once

#include "map/Fwd.h"

#include <cstdint>

namespace QEL::Map {

class Map;

enum ObjectFlag : uint32_t
{
    kNone = 0,
    kObjectDestroyed = 1,
    kAddToObjectList = 2,
    kUseRenderTextureModel = 4,
    kShapeCreatedFromPrefabs = 8,
};

/// A data object of a map that others find by id: templates, detail-level groups, layer data, tiles and objects.
/// Made with `New`, it registers itself with its map's object manager, which then owns it; destruction is deferred to
/// the map's next update. An id may be taken over by a newer object while the older one lives, so hold ids, not
/// pointers. Main thread, or the loading thread while its map is being built.
class BaseObject : public Object
{
public:
    BaseObject(int32_t id, const Ref<Map>& map, uint32_t flag = kAddToObjectList);

    /// Runs once, when the map flushes the destruction.
    virtual void OnDestroy() = 0;

    void AddObjectFlag(uint32_t flag) { mFlag |= flag; }
    bool HasObjectFlag(uint32_t flag) const { return (mFlag & flag) != 0; }

    int32_t id() const { return mID; }
    /// Does not register the object again under the new id.
    void SetId(int32_t id) { mID = id; }
    const Ref<Map>& map() const { return mMap; }

    static void AddObject(const Ptr<BaseObject>& obj);
    static void RemoveObject(const Ptr<BaseObject>& obj);
    static void RemoveObject(const Ref<Map>& map, int32_t id);
    /// Takes the object out of its map's registry only where the registry holds it under its id: a newer object that
    /// has taken the id keeps it.
    static void RemoveOwnObject(const Ptr<BaseObject>& obj);

protected:
    Ref<Map> mMap;
    int32_t mID = 0;
    uint32_t mFlag = kNone;
};

} // namespace QEL::Map
