#pragma once

#include "base/object/Ptr.h"
#include "engine/Fwd.h"

namespace engine {

/// Copies the registered fields of an object that is not a node or a component (for those, see `Instantiate`).
/// Objects that it owns are copied too; assets that it refers to are shared.
Ptr<Object> CloneObject(const Object& original);

template <class T>
Ptr<T> Clone(const T& original)
{
    const Ptr<Object> copy = CloneObject(original);
    return Ptr<T>(static_cast<T*>(copy.Get()));
}

} // namespace engine
