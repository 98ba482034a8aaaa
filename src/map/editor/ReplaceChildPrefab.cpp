/*
 * Holds the source and target templates as two parallel lists, which must be resized together to
 * keep the pairs matched.
 */
#include "map/editor/ReplaceChildPrefab.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace QEL::Map {

void ReplaceChildPrefab::RegisterType()
{
    Reflect<ReplaceChildPrefab, Component>("ReplaceChildPrefab")
        .Field("mSourcePrefabs", &ReplaceChildPrefab::mSourcePrefabs)
        .Field("mTargetPrefabs", &ReplaceChildPrefab::mTargetPrefabs);
}

void ReplaceChildPrefab::SetPrefabCount(int count)
{
    // A negative count becomes 0; cast directly, it would turn into a huge size.
    const auto size = static_cast<size_t>(std::max(count, 0));
    mSourcePrefabs.resize(size);
    mTargetPrefabs.resize(size);
}

} // namespace QEL::Map
