#pragma once

namespace engine {

/// Vectors, rotations, colours, rectangles, bounds, matrices, curves and gradients.
void RegisterMathTypes();

} // namespace engine
