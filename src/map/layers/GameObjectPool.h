#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class Map;

/// Hidden scene objects kept per asset path, so that showing a thing again reuses an instance. The last released is
/// handed out first. Objects that were destroyed meanwhile are skipped. Main thread.
class GameObjectPool
{
public:
    using CreateFunc = std::function<Ref<Node>(const std::string& path)>;

    explicit GameObjectPool(CreateFunc createModel) : mCreateFunc(std::move(createModel)) {}

    /// The pool of a map's view, which its layers and models share; none without a map or a view.
    static GameObjectPool* Of(const Ref<Map>& map);

    /// An active object of the path, or none when none can be made.
    Ref<Node> Require(const std::string& path);
    /// The same, placed: local position and scale, world rotation.
    Ref<Node> Require(const std::string& path, Vector3 position, Vector3 scale, Quaternion rotation);
    /// Keeps it inactive and without parent; ignores none.
    void Release(const std::string& path, const Ref<Node>& model, const Ref<Map>& map = nullptr);
    bool HasCache(const std::string& prefabPath) const;
    /// Destroys the path's kept objects.
    void Clear(const std::string& prefabPath);
    void Clear();
    void OnDestroy() { Clear(); }

    size_t cachedCount() const;

private:
    CreateFunc mCreateFunc;
    std::unordered_map<std::string, std::vector<Ref<Node>>> mObjects;
};

} // namespace QEL::Map
