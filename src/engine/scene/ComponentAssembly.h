#pragma once

#include "engine/Fwd.h"

#include <vector>

namespace engine {

struct TypeInfo;

/// Gives a node that is being loaded or copied one component for each of `types`, and returns them in that order.
/// A component that an earlier one has brought along is used rather than doubled. Throws `DataError` for a type that is
/// not a concrete component.
std::vector<Ptr<Component>> AssembleComponents(Node& node, const std::vector<const TypeInfo*>& types);

} // namespace engine
