#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <vector>

namespace QEL::Map {

/// Pairs of templates, kept while assets are prepared: each source template's children are to become the target
/// template at the same index. The two lists always have one length. Main thread.
class ReplaceChildPrefab : public Component
{
public:
    static void RegisterType();

    const std::vector<Ref<Node>>& sourcePrefabs() const { return mSourcePrefabs; }
    const std::vector<Ref<Node>>& targetPrefabs() const { return mTargetPrefabs; }

    int prefabCount() const { return static_cast<int>(mSourcePrefabs.size()); }
    /// Keeps the first pairs, as many as fit, and adds empty ones.
    void SetPrefabCount(int count);

    std::vector<Ref<Node>> mSourcePrefabs;
    std::vector<Ref<Node>> mTargetPrefabs;
};

} // namespace QEL::Map
