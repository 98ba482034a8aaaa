#pragma once

#include "map/Fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace QEL::Map {

class Map;

/// Engine objects by model template and detail level: one inactive template object per key, cloned on demand, and
/// two free lists per key, for objects placed with height and without. Main thread.
class OptimizedGameObjectPool
{
public:
    using CreateFunc = std::function<Ref<Node>(int32_t modelTemplateID, int32_t lod)>;

    OptimizedGameObjectPool(const Ref<Map>& map, CreateFunc createFunc, bool setParent, bool hideObject,
                            bool alwaysUseLOD0Model);
    OptimizedGameObjectPool(const OptimizedGameObjectPool&) = delete;
    ~OptimizedGameObjectPool() { Clear(); }

    Ref<Node> Require(int32_t modelTemplateID, int32_t lod, bool hasHeight);
    /// The key must have been required before; none is ignored.
    void Release(int32_t modelTemplateID, int32_t lod, const Ref<Node>& model, bool hasHeight);
    /// Destroys the free objects and the templates; objects in use are not touched.
    void Clear();
    void OnDestroy() { Clear(); }

    size_t keyCount() const { return mPools.size(); }

private:
    struct Pool
    {
        Ref<Node> modelTemplate;
        std::vector<Ref<Node>> withHeight;
        std::vector<Ref<Node>> withoutHeight;
    };

    Ref<Map> mMap;
    CreateFunc mCreateFunc;
    bool mSetParent = false;
    bool mHideObject = true;
    bool mAlwaysUseLOD0Model = false;
    std::map<std::pair<int32_t, int32_t>, Pool> mPools;
};

} // namespace QEL::Map
