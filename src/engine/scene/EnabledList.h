#pragma once

#include "base/object/Immortal.h"

#include <vector>

namespace engine {

/// The enabled components of one kind, in the order of their enabling. The class adds itself in `OnEnable` and removes
/// itself in `OnDisable`.
template <class T>
std::vector<T*>& EnabledList()
{
    return base::Immortal<std::vector<T*>>();
}

} // namespace engine
