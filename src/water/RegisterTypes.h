#pragma once

#include "water/Fwd.h"

namespace HVN {

/// Registers the water's components with the type registry.
void RegisterTypes();

} // namespace HVN
