#pragma once

#include "engine/render/RenderState.h"

namespace engine {

/// Sets all of the fixed-function state that a RenderState describes, in the current context.
void SetGlState(const RenderState& state);

} // namespace engine
