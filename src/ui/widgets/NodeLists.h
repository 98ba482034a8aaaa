#pragma once

#include "core/Fwd.h"

#include <vector>

namespace QEL::UI {

/// Shows or hides those nodes of a list that still exist. The list is a copy, as waking a node may change it.
void SetAllActive(std::vector<Ref<Node>> nodes, bool active);

} // namespace QEL::UI
